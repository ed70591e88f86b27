#pragma once
// A package rule: item numbers matching `pattern` are units that `amount` at a time make one
// package, whose item number `replacement` gives.

#include <memory>
#include <string>
#include <vector>

#include "core/IResource.h"
#include "furniture/SpriteReference.h"
#include "platform/codec/Regex.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Ref.h"

namespace Pricing {

class Kolli : public Engine::Asset, public StandardConfigurator::IResource {
    KORVAN_OBJECT(Kolli, Engine::Asset)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    Furniture::SpriteReference icon;
    std::string pattern;
    // 0 leaves lines as they are; -1 drops the matching units without a package line.
    int amount = 0;
    std::string replacement;
    bool enabled = true;

    // Every package rule the resource lookup knows, fetched on first use and held.
    [[nodiscard]] static const std::vector<Engine::Ref<Kolli>>& all();
    // Lets the next all() fetch again (a new catalogue).
    static void ForgetAll();

    // The pattern matches anywhere in `input`; false for a pattern that does not compile.
    [[nodiscard]] bool Match(const std::string& input);
    // Every match replaced, group references ($1, ${1}) included; `input` as it is for a
    // pattern that does not compile.
    [[nodiscard]] std::string Replace(const std::string& input);
    // "KOLLI_" and the asset's name (its id after the last "/") in upper case.
    [[nodiscard]] std::string GetKey() const override;

private:
    // Compiled again whenever `pattern` changed; a compile error is logged once per pattern.
    [[nodiscard]] const Engine::Regex* Compiled();

    std::shared_ptr<Engine::Regex> regex;
    std::string compiledPattern;
    bool compileTried = false;

    static std::vector<Engine::Ref<Kolli>> cache;
    static bool cacheFilled;
};

}  // namespace Pricing
