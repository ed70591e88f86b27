#pragma once
// The series logos shipped with the application, by series id: a sprite and a small sprite each.

#include <string>
#include <vector>

#include "platform/reflect/Asset.h"
#include "server/Series.h"

namespace Server {

// A sprite of an atlas, by names; empty when it names none.
struct LogoSprite {
    std::string atlas;
    std::string sprite;

    [[nodiscard]] bool IsEmpty() const { return atlas.empty() && sprite.empty(); }
    friend bool operator==(const LogoSprite&, const LogoSprite&) = default;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("atlas", atlas);
        visitor("sprite", sprite);
    }
};

struct LogoResource {
    Series id = Series::Lorba;
    LogoSprite sprite;
    LogoSprite smallSprite;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("id", id);
        visitor("sprite", sprite);
        visitor("smallSprite", smallSprite);
    }
};

class LogoResources final : public Engine::Asset {
    KORVAN_OBJECT(LogoResources, Engine::Asset)
public:
    std::vector<LogoResource> logos;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    [[nodiscard]] bool HasLogo(Series id) const;
    // The first entry's sprite; without one the warning "Warning: Requested logo key '<id>' but
    // none found" and an empty sprite.
    [[nodiscard]] LogoSprite GetLogo(Series id) const;
    // As GetLogo, with "Warning: Requested small logo key '<id>' but none found".
    [[nodiscard]] LogoSprite GetSmallLogo(Series id) const;

private:
    [[nodiscard]] const LogoResource* Find(Series id) const;
};

}  // namespace Server
