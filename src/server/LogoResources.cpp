/*
 * Looks up series logos in a list and answers a missing one with a logged warning and an empty
 * sprite. The public queries share Find; HasLogo lets a caller ask without causing the warning.
 */
#include "server/LogoResources.h"

#include "platform/log/Log.h"

namespace Server {

namespace {

// The enumeration name, or the number for an id the enumeration does not name.
std::string SeriesText(Series id) {
    const int value = static_cast<int>(id);
    const char* name = EnumTableOf(id).NameOf(value);
    return name != nullptr ? std::string(name) : std::to_string(value);
}

}  // namespace

void LogoResources::VisitFields(Engine::FieldVisitor& visitor) {
    // Visits the base class first; without this call its fields would be left out.
    Asset::VisitFields(visitor);
    visitor("logos", logos);
}

// Searches from the front, so the first of several entries with the same id wins. The pointer
// leads into `logos` and must not be kept across a change to that vector.
const LogoResource* LogoResources::Find(Series id) const {
    for (const LogoResource& logo : logos) {
        if (logo.id == id) {
            return &logo;
        }
    }
    return nullptr;
}

bool LogoResources::HasLogo(Series id) const {
    return Find(id) != nullptr;
}

// Just a missing entry is logged: an entry whose sprite is empty comes back silently.
LogoSprite LogoResources::GetLogo(Series id) const {
    if (const LogoResource* logo = Find(id)) {
        return logo->sprite;
    }
    Engine::Log::Warning("Warning: Requested logo key '" + SeriesText(id) + "' but none found",
                         this);
    return {};
}

LogoSprite LogoResources::GetSmallLogo(Series id) const {
    if (const LogoResource* logo = Find(id)) {
        return logo->smallSprite;
    }
    Engine::Log::Warning(
        "Warning: Requested small logo key '" + SeriesText(id) + "' but none found", this);
    return {};
}

}  // namespace Server
