/*
 * Turns a drag that starts on a menu entry into a drag of a newly created product. A press re-arms
 * the entry, and the first drag frame away from the UI instantiates the template. The copy then
 * receives a simulated press while the menu's scrolling is switched off, so the order of press,
 * drag and spawn matters.
 */
#include "core/ProductSpawner.h"

#include <vector>

#include "core/ClickManager.h"
#include "core/Draggable.h"
#include "core/Product.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"

namespace StandardConfigurator {

namespace {

// The copy of `original` in `copy`, the instantiated copy of original's object.
[[nodiscard]] Draggable* CopyOf(const Draggable& original, const Engine::SceneObject& copy) {
    // Matched by component position, since an object may carry more than one draggable: the
    // component at index 3 of the source corresponds to index 3 of the copy. The plain lookup at
    // the end serves only when no index matches.
    const Engine::SceneObject& source = original.GetObject();
    for (std::size_t i = 0; i < source.GetComponentCount() && i < copy.GetComponentCount(); ++i) {
        if (&source.GetComponentAt(i) == &original)
            return dynamic_cast<Draggable*>(&copy.GetComponentAt(i));
    }
    return copy.GetComponent<Draggable>();
}

}  // namespace

void ProductSpawner::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("draggable", draggable);
    visitor("notifyChildren", notifyChildren);
}

void ProductSpawner::OnCreate() {
    scrollViewDragger = GetComponent<Engine::DragScrollView>();
}

void ProductSpawner::OnPress(bool isDown) {
    (void)isDown;
    // Runs for press and release alike, so either one allows the next spawn.
    spawned = false;
    // A new press on the entry scrolls the menu again until a product leaves it.
    if (scrollViewDragger)
        scrollViewDragger->SetEnabled(true);
}

void ProductSpawner::OnDrag() {
    if (spawned || ClickManager::IsHoveringUI(*GetWorld()))
        return;
    // Set before spawning, so an entry without a template logs its error once per press and not on
    // every drag frame.
    spawned = true;
    Spawn();
}

Draggable* ProductSpawner::Spawn() {
    if (!draggable) {
        Engine::Log::Error("ProductSpawner::Spawn(): the entry " + GetObject().name +
                               " has no draggable template; set its draggable field",
                           this);
        return nullptr;
    }
    Engine::World& world = *GetWorld();
    Engine::SceneObject& copy = world.Instantiate(draggable->GetObject());
    Draggable* spawnedDraggable = CopyOf(*draggable, copy);
    // Assigned before the press is handed over, so the receivers already find the template in
    // place.
    if (Product* product = copy.GetComponent<Product>())
        product->sourceTemplate = draggable->GetObject().GetComponent<Product>();
    TakeOverPress(copy, spawnedDraggable);
    return spawnedDraggable;
}

void ProductSpawner::TakeOverPress(Engine::SceneObject& spawnedObject,
                                   Draggable* spawnedDraggable) {
    // Hidden until the first drag frame that finds a place for it.
    spawnedObject.SetActive(false);
    // Must precede the simulated press and any later drop, because Revert destroys a product that
    // is still spawning but moves any other back.
    if (spawnedDraggable)
        spawnedDraggable->spawning = true;

    std::vector<IClickable*> receivers;
    if (notifyChildren) {
        // The object has just been deactivated, so the search has to include inactive parts.
        receivers = spawnedObject.GetComponentsInChildren<IClickable>(true);
    } else if (spawnedDraggable) {
        receivers.push_back(spawnedDraggable);
    }
    if (ClickManager::instance) {
        ClickManager::instance->SimulateClick(receivers);
    } else {
        Engine::Log::Error(
            "ProductSpawner::Spawn(): there is no ClickManager in the scene, so the new product " +
                spawnedObject.name + " cannot take over the press; add a ClickManager",
            this);
    }
    // The rest of the gesture drags the product, not the menu.
    if (scrollViewDragger)
        scrollViewDragger->SetEnabled(false);
}

}  // namespace StandardConfigurator
