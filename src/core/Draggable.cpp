#include "core/Draggable.h"

#include <algorithm>
#include <vector>

#include "core/Product.h"
#include "platform/physics/Collider.h"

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
