#include "core/Draggable.h"

#include <algorithm>
#include <vector>

#include "core/Product.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace StandardConfigurator {

Engine::Ref<Draggable> Draggable::current;

Product* Draggable::product() {
    if (!cachedProduct)
        cachedProduct = GetComponent<Product>();
    return cachedProduct.Get();
}

void Draggable::OnPress(bool isDown) {
    if (isDown || !dragging)
        return;
    current = nullptr;
    dragging = false;
    OnDragEnd();
    spawning = false;
}

void Draggable::OnDrag() {
    if (dragging)
        return;
    dragging = true;
    current = this;
    OnDragStart();
}

void Draggable::OnCreate() {
    // Overlaps are only reported for moving bodies, and a product moved by hand is one whether
    // or not its template says so. The product's own object holds the body, so that the
    // colliders of all its parts are one shape and a product nested in another is its own.
    if (GetComponent<Engine::Rigidbody>() == nullptr) {
        GetObject().AddComponent<Engine::Rigidbody>().isKinematic = true;
    }
}

void Draggable::OnPhysicsStep() {
    isColliding = false;
}

void Draggable::OnOverlap(Engine::Collider& other) {
    if (isColliding)
        return;
    // What rests on this product and what it rests on touch it by design; anything else
    // (another product, a wall) is an obstruction.
    std::vector<Product*> harmless;
    if (Product* own = product()) {
        own->AddSupportedProducts(harmless, true);
        own->AddSupportProducts(harmless);
    }
    const Product* touched = other.GetObject().GetComponentInParent<Product>(true);
    if (touched == nullptr ||
        std::find(harmless.begin(), harmless.end(), touched) == harmless.end()) {
        isColliding = true;
    }
}

}  // namespace StandardConfigurator
