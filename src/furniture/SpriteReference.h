#pragma once
// A picture named by atlas and sprite name, as product icons are authored.

#include <string>

#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/Ref.h"
#include "platform/ui/Atlas.h"

namespace Furniture {

struct SpriteReference {
    Engine::Ref<Engine::Atlas> atlas;
    std::string spriteName;

    // Both parts are set.
    [[nodiscard]] bool IsSet() const { return atlas && !spriteName.empty(); }

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("atlas", atlas);
        visitor("spriteName", spriteName);
    }
};

}  // namespace Furniture
