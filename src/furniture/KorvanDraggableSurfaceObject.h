#pragma once
// The maker's surface drag: a product on legs (or marked as grounded) stands on the floor edge of
// its surface, is moved aside when it would overlap another product, and every accepted move or
// creation is recorded for undo.

#include "core/DraggableSurfaceObject.h"

namespace Furniture {

class KorvanDraggableSurfaceObject : public StandardConfigurator::DraggableSurfaceObject {
    KORVAN_OBJECT(KorvanDraggableSurfaceObject, StandardConfigurator::DraggableSurfaceObject)
public:
    // The gap a product without legs keeps to its surface's lower edge when grounded, and to a
    // neighbour it is moved away from.
    static constexpr float kGroundGap = 0.01f;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Stands on the floor even without legs; set when created if the authored push is Down.
    bool alwaysGrounded = false;

    void OnPress(bool isDown) override;
    // Chooses the push from the legs under the product, grounds it and clears any overlap.
    virtual void CheckGrounded();
    // CheckGrounded() on the product's drag when it is this kind (a product created from a menu
    // set, a saved scene or the duplicator); other products are left as they are.
    static void CheckGroundedOf(StandardConfigurator::Product& product);
    // Slides the product to the nearer free place left or right of what it overlaps; stays put
    // when neither side is free.
    void MoveToValidPosition();

protected:
    void OnCreate() override;

private:
    void RecordRelease();
    // Pushes the footprint past whatever it overlaps towards one side; true when it ends valid.
    [[nodiscard]] bool SlideClear(bool towardsLeft);
};

}  // namespace Furniture
