#pragma once
// Marks an object and its descendants as one moving body: their colliders form one compound
// shape, and overlaps with it are notified every physics step. There are no dynamics.

#include "platform/scene/Component.h"

namespace Engine {

class Rigidbody final : public Component {
    KORVAN_OBJECT(Rigidbody, Component)
public:
    // enabled, isKinematic.
    void VisitFields(FieldVisitor& visitor) override;

    // Kept for authored data that distinguishes moved-by-code bodies; nothing simulates either
    // kind, so it changes no query or notification.
    bool isKinematic = false;

protected:
    // The colliders below join or leave the body: the physics world looks at them again.
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Engine
