/*
 * Places the object at one of two local positions, on the first frame and again after each
 * occupier change of the watched points.
 */
#include "core/SnapActivatedOffset.h"

#include "core/SnapPoint.h"
#include "platform/scene/SceneObject.h"

namespace StandardConfigurator {

void SnapActivatedOffset::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("points", points);
    visitor("inactive", inactive);
    visitor("active", active);
}

void SnapActivatedOffset::Evaluate() {
    const bool anyOccupied = StandardConfigurator::SnapOccupancyWatch::AnyOccupied(points);
    GetTransform().SetLocalPosition(anyOccupied ? active : inactive);
}

void SnapActivatedOffset::OnFirstFrame() {
    watch.Watch(points, Engine::Ref<Engine::Object>(this), [this] { Evaluate(); });
    // Without this call the object would keep its authored position until the first change.
    Evaluate();
}

void SnapActivatedOffset::OnDestroy() {
    watch.Clear();
}

}  // namespace StandardConfigurator
