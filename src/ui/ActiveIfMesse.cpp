/*
 * Compares the current series with none on every frame and sets the target's state from that, so
 * nobody has to report a change.
 */
#include "ui/ActiveIfMesse.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "server/DealerData.h"

using namespace Server;

namespace Ui {

void ActiveIfMesse::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("target", target);
}

void ActiveIfMesse::OnFrame() {
    if (target)
        target->SetActive(DealerData::Series::GetCurrent() == nullptr);
}

}  // namespace Ui
