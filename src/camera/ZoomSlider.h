#pragma once
// Shows the orbit camera's distance on a slider between its zoom limits, and sets the distance
// when the user moves the slider.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"

namespace StandardConfigurator {

class ZoomSlider : public Engine::Component {
    KORVAN_OBJECT(ZoomSlider, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::Slider> slider;

    // The slider's change handler, bound in authored data: distance from the slider's value.
    void OnSliderChanged();

protected:
    void OnFrame() override;
};

}  // namespace StandardConfigurator
