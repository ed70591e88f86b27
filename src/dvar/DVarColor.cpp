#include "dvar/DVarColor.h"

#include "dvar/DVar.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace Dvar {

void DVarColor::VisitFields(Engine::FieldVisitor& visitor) {
    DVarBinding::VisitFields(visitor);
    visitor("target", target);
    visitor("onColorChanged", onColorChanged);
}

void DVarColor::UpdateColor() {
    if (!Verify()) {
        return;
    }
    const Engine::Color color = DVar::GetColor(key, target->color);
    target->color = color;
    // A button tints its target from a base colour of its own at every state change; without
    // this the next hover would bring the old colour back.
    for (Engine::Button* button : target->GetObject().GetComponents<Engine::Button>()) {
        if (button->GetTarget() == target.Get()) {
            button->SetBaseColor(color);
        }
    }
}

void DVarColor::TakeDefaultTarget() {
    if (!target) {
        target = GetComponent<Engine::Widget>();
    }
}

}  // namespace Dvar
