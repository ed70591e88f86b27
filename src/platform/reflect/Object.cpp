/*
 * Points a shared liveness record at the object on construction and clears it on destruction,
 * whoever still holds the record.
 */
#include "platform/reflect/Object.h"

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

Object::Object() : liveness(std::make_shared<detail::Liveness>()) {
    liveness->target = this;
}

Object::~Object() {
    Invalidate();
}

void Object::VisitFields(FieldVisitor&) {}

void Object::Invalidate() {
    if (liveness) {
        liveness->target = nullptr;
    }
}

}  // namespace Engine
