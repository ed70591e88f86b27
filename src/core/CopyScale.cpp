/*
 * Each frame writes the target's local scale onto this object's own transform; without a target
 * the scale is left alone.
 */
#include "core/CopyScale.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace StandardConfigurator {

void CopyScale::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("target", target);
}

void CopyScale::OnFrame() {
    if (target)
        GetTransform().SetLocalScale(target->transform.localScale);
}

}  // namespace StandardConfigurator
