#pragma once
// Shows a dynamic variable as the text of a label; a missing variable leaves the authored text.

#include "dvar/DVarBinding.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/ui/Fwd.h"

namespace Dvar {

class DVarLabel final : public DVarBinding {
    KORVAN_OBJECT(DVarLabel, DVarBinding)
public:
    // None when created: the label on this object.
    Engine::Ref<Engine::Label> label;
    // Raised after every refresh that passed Verify().
    Engine::AuthoredEvent<> onTextChanged;

    // enabled, key, label, onTextChanged.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The label's text = the variable, with the current text as fallback.
    void LoadText();
    void Refresh() override { LoadText(); }

protected:
    [[nodiscard]] bool HasTarget() const override { return static_cast<bool>(label); }
    [[nodiscard]] const char* MissingTargetWarning() const override {
        return "No label widget found on ";
    }
    void TakeDefaultTarget() override;
};

}  // namespace Dvar
