/*
 * Feeds a boolean variable into SetActive() after Verify(); on a failed read the current flag is
 * simply written back.
 */
#include "dvar/DVarSetActive.h"

#include "dvar/DVar.h"
#include "platform/reflect/FieldVisitor.h"

namespace Dvar {

void DVarSetActive::VisitFields(Engine::FieldVisitor& visitor) {
    DVarBinding::VisitFields(visitor);
    visitor("target", target);
}

void DVarSetActive::UpdateActive() {
    if (!Verify()) {
        return;
    }
    target->SetActive(DVar::GetBool(key, target->IsActiveSelf()));
}

}  // namespace Dvar
