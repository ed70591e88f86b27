#include "core/SnapActivated.h"

#include "core/SnapPoint.h"
#include "platform/scene/SceneObject.h"

void SnapActivated::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("points", points);
    visitor("inverse", inverse);
}

void SnapActivated::Evaluate() {
    bool anyOccupied = false;
    for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : points) {
        anyOccupied = anyOccupied || (point && point->occupied());
    }
    GetObject().SetActive(inverse ? !anyOccupied : anyOccupied);
}

void SnapActivated::OnFirstFrame() {
    const Engine::Ref<SnapActivated> self(this);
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

void SnapActivated::OnDestroy() {
    for (const auto& [point, id] : subscriptions) {
        if (point) {
            point->onOccupierChanged.RemoveListener(id);
        }
    }
    subscriptions.clear();
}
