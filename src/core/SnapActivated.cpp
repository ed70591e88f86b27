/*
 * Checks the points on the first frame and again after each occupier change, and sets the object's
 * active state from the result.
 */
#include "core/SnapActivated.h"

#include "core/SnapPoint.h"
#include "platform/scene/SceneObject.h"

namespace StandardConfigurator {

void SnapActivated::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("points", points);
    visitor("inverse", inverse);
}

void SnapActivated::Evaluate() {
    const bool anyOccupied = StandardConfigurator::SnapOccupancyWatch::AnyOccupied(points);
    GetObject().SetActive(inverse ? !anyOccupied : anyOccupied);
}

void SnapActivated::OnFirstFrame() {
    watch.Watch(points, Engine::Ref<Engine::Object>(this), [this] { Evaluate(); });
    // The watch reports only later changes, so the starting state is applied here.
    Evaluate();
}

void SnapActivated::OnDestroy() {
    watch.Clear();
}

}  // namespace StandardConfigurator
