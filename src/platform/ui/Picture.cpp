/*
 * Supplies a widget's draw item with a texture and the uvRect part of it, and can size the widget
 * to match that part. Without a texture it contributes no draw data.
 */
#include "platform/ui/Picture.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiDrawList.h"

namespace Engine {

void Picture::VisitFields(FieldVisitor& visitor) {
    Widget::VisitFields(visitor);
    visitor("texture", texture);
    visitor("uvRect", uvRect);
}

Texture* Picture::GetMainTexture() const {
    return texture.Get();
}

void Picture::SetMainTexture(Texture* value) {
    texture = value;
}

void Picture::MakePixelPerfect() {
    if (texture && texture->GetWidth() > 0) {
        // A 200 by 100 texture with a uvRect 0.5 wide and 1 high gives a 100 by 100 widget.
        width = static_cast<float>(texture->GetWidth()) * uvRect.width;
        height = static_cast<float>(texture->GetHeight()) * uvRect.height;
    }
}

bool Picture::AppendDrawData(UiDrawItem& item) const {
    if (!texture) {
        return false;
    }
    item.kind = UiDrawKind::Picture;
    item.texture = texture.Get();
    item.uvRect = uvRect;
    return true;
}

}  // namespace Engine
