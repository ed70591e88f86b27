/*
 * Writes the variable's text into the label and then raises onTextChanged, even when the text
 * stayed the same.
 */
#include "dvar/DVarLabel.h"

#include "dvar/DVar.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/Label.h"

namespace Dvar {

void DVarLabel::VisitFields(Engine::FieldVisitor& visitor) {
    DVarBinding::VisitFields(visitor);
    visitor("label", label);
    visitor("onTextChanged", onTextChanged);
}

void DVarLabel::LoadText() {
    if (!Verify()) {
        return;
    }
    label->SetText(DVar::GetString(key, label->GetText()));
    onTextChanged.Invoke();
}

void DVarLabel::TakeDefaultTarget() {
    // A label set by the author wins over the one on this object.
    if (!label) {
        label = GetComponent<Engine::Label>();
    }
}

}  // namespace Dvar
