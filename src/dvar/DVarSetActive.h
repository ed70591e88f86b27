#pragma once
// Switches a scene object on or off by a dynamic variable; a missing or unreadable value keeps
// its state. A binding that switches its own object off still follows new data.

#include "dvar/DVarBinding.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/SceneObject.h"

namespace Dvar {

class DVarSetActive final : public DVarBinding {
    KORVAN_OBJECT(DVarSetActive, DVarBinding)
public:
    // Never defaulted.
    Engine::Ref<Engine::SceneObject> target;

    // enabled, key, target.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The target's own active flag = the variable, with its current flag as fallback.
    void UpdateActive();
    void Refresh() override { UpdateActive(); }

protected:
    [[nodiscard]] bool HasTarget() const override { return static_cast<bool>(target); }
    [[nodiscard]] const char* MissingTargetWarning() const override {
        return "No Target found on ";
    }
};

}  // namespace Dvar
