#pragma once
// A widget that shows one sprite of an atlas, whole (stretched to the widget) or sliced (its
// border kept at pixel size while the middle stretches).

#include <string>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/ui/Widget.h"

namespace Engine {

class Atlas;
struct AtlasSprite;

enum class SpriteType { Simple, Sliced };
KORVAN_ENUM_TABLE(SpriteType, {"Simple", 0}, {"Sliced", 1})

class Sprite : public Widget {
    KORVAN_OBJECT(Sprite, Widget)
public:
    Ref<Atlas> atlas;
    std::string spriteName;
    SpriteType type = SpriteType::Simple;

    // The widget's fields, then atlas, spriteName, type.
    void VisitFields(FieldVisitor& visitor) override;

    // The named sprite of the atlas; none, with a warning once per name, when it has none.
    [[nodiscard]] const AtlasSprite* GetAtlasSprite() const;
    // Sizes the widget to the sprite's pixels.
    void MakePixelPerfect() override;
    bool AppendDrawData(UiDrawItem& item) const override;

private:
    mutable std::string reportedName;
};

}  // namespace Engine
