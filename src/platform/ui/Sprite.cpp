/*
 * Looks a sprite up by name in its atlas and turns it into the texture, UV rectangle and border of
 * a draw item. Sizing and drawing both go through GetAtlasSprite, so they agree on which sprite is
 * meant.
 */
#include "platform/ui/Sprite.h"

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/UiDrawList.h"

namespace Engine {

void Sprite::VisitFields(FieldVisitor& visitor) {
    Widget::VisitFields(visitor);
    visitor("atlas", atlas);
    visitor("spriteName", spriteName);
    visitor("type", type);
}

const AtlasSprite* Sprite::GetAtlasSprite() const {
    if (!atlas || spriteName.empty()) {
        return nullptr;
    }
    const AtlasSprite* found = atlas->FindSprite(spriteName);
    // Only the last missing name is remembered: repeated lookups of it stay quiet, while a
    // different missing name warns again.
    if (!found && reportedName != spriteName) {
        reportedName = spriteName;
        Log::Warning("Sprite::GetAtlasSprite(): atlas \"" + atlas->id + "\" has no sprite \"" +
                         spriteName + "\" (asked for by \"" + GetObject().name + "\")",
                     this);
    }
    return found;
}

void Sprite::MakePixelPerfect() {
    if (const AtlasSprite* sprite = GetAtlasSprite()) {
        width = sprite->rect.width;
        height = sprite->rect.height;
    }
}

bool Sprite::AppendDrawData(UiDrawItem& item) const {
    const AtlasSprite* sprite = GetAtlasSprite();
    // Without a sprite the item is left untouched and false is returned.
    if (!sprite) {
        return false;
    }
    item.kind = UiDrawKind::Sprite;
    item.texture = atlas->texture.Get();
    // If the atlas yields no UV rectangle, the whole texture is used.
    item.uvRect = atlas->GetUvRect(*sprite).value_or(Rect{0, 0, 1, 1});
    item.sliced = type == SpriteType::Sliced;
    // One sprite pixel is one virtual pixel.
    item.border = sprite->border * item.pixelScale;
    return true;
}

}  // namespace Engine
