#pragma once
// A widget that shows a whole texture (a downloaded picture, a rendered preview), or the part of
// it that uvRect selects.

#include "platform/math/Rect.h"
#include "platform/reflect/Ref.h"
#include "platform/ui/Widget.h"

namespace Engine {

class Texture;

class Picture : public Widget {
    KORVAN_OBJECT(Picture, Widget)
public:
    Ref<Texture> texture;
    // Texture coordinates, 0..1 with v up.
    Rect uvRect{0, 0, 1, 1};

    // The widget's fields, then texture, uvRect.
    void VisitFields(FieldVisitor& visitor) override;

    [[nodiscard]] Texture* GetMainTexture() const;
    void SetMainTexture(Texture* value);
    // Sizes the widget to the texture's pixels (the selected part of them).
    void MakePixelPerfect() override;
    bool AppendDrawData(UiDrawItem& item) const override;
};

}  // namespace Engine
