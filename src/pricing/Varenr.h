#pragma once
// Base of the item-number rules authored on a product's object: each answers the item number for
// a finish list, or passes the question on to the next rule.

#include <optional>
#include <string>

#include "furniture/KorvanProduct.h"
#include "platform/scene/Component.h"

namespace Pricing {

class Varenr : public Engine::Component, public Furniture::KorvanProduct::VarenrRule {
    KORVAN_OBJECT(Varenr, Engine::Component)
public:
    using Materials = Furniture::KorvanProduct::Materials;
    // The answer of a product that is not priced.
    static constexpr const char* kNotPriced = "n/a";

    int GetBundleAmount() override { return 1; }

    // Logs the answer for the product's current finishes.
    void DebugVarenr();

protected:
    Varenr() = default;

    [[nodiscard]] Furniture::KorvanProduct* product() const {
        return GetComponent<Furniture::KorvanProduct>();
    }
    // Rules read the finish of material group 0 only; none for an empty list or entry.
    [[nodiscard]] static Furniture::KorvanMaterial* FirstFinish(const Materials& hMaterials);
    // Prefix by price group 1 to 4, then the finish id, then the unique part.
    [[nodiscard]] static std::optional<std::string> Compose(const std::string* prefixes,
                                                            const Furniture::KorvanMaterial& finish,
                                                            const std::string& unique);
};

}  // namespace Pricing
