#pragma once
// A product-menu entry that creates its product once the pointer drags out of the menu, and
// hands the ongoing press to the new product so the same gesture drags it.

#include "core/Fwd.h"
#include "core/IClickable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/UiPointerHandler.h"

namespace StandardConfigurator {

class ProductSpawner : public Engine::Component,
                       public IClickable,
                       public Engine::UiPointerHandler {
    KORVAN_OBJECT(ProductSpawner, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The template to create.
    Engine::Ref<Draggable> draggable;
    // The new product's press goes to every clickable in its hierarchy, not just its draggable.
    bool notifyChildren = false;
    // A product has been created during the current press.
    bool spawned = false;
    // The entry's scroll-drag forwarder, fetched when created (may be absent).
    Engine::Ref<Engine::DragScrollView> scrollViewDragger;

    void OnPress(bool isDown) override;
    void OnDrag() override;
    void OnClick() override {}
    // The entry is a widget: the UI toolkit's press and drag of it are its own.
    void OnUiPress(bool isDown) override { OnPress(isDown); }
    void OnUiDrag(glm::vec2) override { OnDrag(); }

    // Creates the product and hands it the press; returns the new product's draggable.
    virtual Draggable* Spawn();

protected:
    void OnCreate() override;
    // Hides the new product, marks its draggable as spawning and hands it the current press, so
    // the rest of the gesture drags it instead of the menu.
    void TakeOverPress(Engine::SceneObject& spawnedObject, Draggable* spawnedDraggable);
};

}  // namespace StandardConfigurator
