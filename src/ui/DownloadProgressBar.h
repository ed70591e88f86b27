#pragma once
// The loading screen's progress bar: a fill widget that covers the part of its track (the widget
// on this object) that the downloads have done. It takes no pointer, unlike a slider.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {
class Widget;
}

namespace Ui {

class DownloadProgressBar : public Engine::Component {
    KORVAN_OBJECT(DownloadProgressBar, Engine::Component)
public:
    // Sized here, from the track's left edge; its anchors are turned off.
    Engine::Ref<Engine::Widget> fill;
    // 0..1.
    float value = 0;

    // enabled, fill, value.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    [[nodiscard]] float GetValue() const { return value; }
    // Clamped to 0..1.
    void SetValue(float fraction);
    // Sizes the fill for the value; also when the track was resized by its layout.
    void UpdateFill();

protected:
    void OnEnable() override { UpdateFill(); }
    void OnLateFrame() override { UpdateFill(); }
};

}  // namespace Ui
