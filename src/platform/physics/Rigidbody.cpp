#include "platform/physics/Rigidbody.h"

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void Rigidbody::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("isKinematic", isKinematic);
}

}  // namespace Engine
