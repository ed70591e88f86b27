/*
 * Passes the placer's offset, rotation, count and allowed products to a field visitor, after the
 * base component's fields.
 */
#include "core/SnapPointPlacer.h"

namespace StandardConfigurator {

void SnapPointPlacer::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("offset", offset);
    visitor("rotation", rotation);
    visitor("count", count);
    visitor("allowedProducts", allowedProducts);
}

}  // namespace StandardConfigurator
