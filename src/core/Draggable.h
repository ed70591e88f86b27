#pragma once
// The drag behaviour base: tracks the drag of one product and whether, during the last physics
// step, a collider outside the product's support chain overlapped it. The product's object is
// made a moving body when it has none, so that it hears of those overlaps.

#include "core/Fwd.h"
#include "core/IClickable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class Draggable : public Engine::Component, public IClickable {
    KORVAN_OBJECT(Draggable, Engine::Component)
public:
    // The draggable being dragged now, or none.
    static Engine::Ref<Draggable> current;

    bool dragging = false;
    // Created by a spawner and not yet dropped.
    bool spawning = false;
    // A foreign collider overlapped this object during the last physics step.
    bool isColliding = false;

    // The Product on the same object (lazily cached, refetched when gone).
    [[nodiscard]] Product* product();

    void OnPress(bool isDown) override;
    virtual void OnDragStart() {}
    // Starts the drag on its first call; derived classes call this first, then move the product.
    void OnDrag() override;
    virtual void OnDragEnd() {}
    void OnClick() override {}
    [[nodiscard]] virtual bool IsValidPosition() { return !isColliding; }

protected:
    Draggable() = default;
    // Derived classes that override this call it first.
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnOverlap(Engine::Collider& other) override;

private:
    Engine::Ref<Product> cachedProduct;
};

}  // namespace StandardConfigurator
