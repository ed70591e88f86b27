#pragma once
// Colours a widget with a dynamic variable; a missing or unreadable value keeps its colour.

#include "dvar/DVarBinding.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/ui/Fwd.h"

namespace Dvar {

class DVarColor final : public DVarBinding {
    KORVAN_OBJECT(DVarColor, DVarBinding)
public:
    // None when created: the widget on this object.
    Engine::Ref<Engine::Widget> target;
    // Offered to layouts; recolouring does not raise it.
    Engine::AuthoredEvent<> onColorChanged;

    // enabled, key, target, onColorChanged.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The widget's colour = the variable, with its current colour as fallback.
    void UpdateColor();
    void Refresh() override { UpdateColor(); }

protected:
    [[nodiscard]] bool HasTarget() const override { return static_cast<bool>(target); }
    [[nodiscard]] const char* MissingTargetWarning() const override {
        return "No color target found on ";
    }
    void TakeDefaultTarget() override;
};

}  // namespace Dvar
