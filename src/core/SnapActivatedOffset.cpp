#include "core/SnapActivatedOffset.h"

#include "core/SnapPoint.h"
#include "platform/scene/SceneObject.h"

void SnapActivatedOffset::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("points", points);
    visitor("inactive", inactive);
    visitor("active", active);
}

void SnapActivatedOffset::Evaluate() {
    bool anyOccupied = false;
    for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : points) {
        anyOccupied = anyOccupied || (point && point->occupied());
    }
    GetTransform().localPosition = anyOccupied ? active : inactive;
}

void SnapActivatedOffset::OnFirstFrame() {
    const Engine::Ref<SnapActivatedOffset> self(this);
    for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : points) {
        if (point) {
            const int id = point->onOccupierChanged.AddListener([self] {
                if (self) {
                    self->Evaluate();
                }
            });
            subscriptions.emplace_back(point, id);
        }
    }
    Evaluate();
}

void SnapActivatedOffset::OnDestroy() {
    for (const auto& [point, id] : subscriptions) {
        if (point) {
            point->onOccupierChanged.RemoveListener(id);
        }
    }
    subscriptions.clear();
}
