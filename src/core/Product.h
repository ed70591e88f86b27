#pragma once
// A placeable product: the registry of every product, its template, and the support tree (which
// product rests on which, through snap points and surfaces).

#include <vector>

#include "core/Fwd.h"
#include "core/IClickable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SlotList.h"

namespace StandardConfigurator {

class Product : public Engine::Component, public IClickable {
    KORVAN_OBJECT(Product, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The template this instance was created from; every code path that instantiates a product
    // sets it at once.
    Engine::Ref<Product> sourceTemplate;
    // Whether the snap points of this product create their start products.
    bool spawnWithStartProducts = true;

    // Every product component that exists, in creation order; deactivated products stay listed.
    [[nodiscard]] static const std::vector<Product*>& All();
    // The products of All() that are a T, in its order.
    template <class T>
    [[nodiscard]] static std::vector<T*> AllOf() {
        std::vector<T*> typed;
        for (Product* product : All()) {
            if (auto* each = dynamic_cast<T*>(product))
                typed.push_back(each);
        }
        return typed;
    }
    [[nodiscard]] int GetID() const;
    // An id outside the list is a caller error: logged, and none is returned.
    [[nodiscard]] static Product* GetFromID(int id);

    // Lazily cached lookups on this object (refetched when the cached one is gone).
    [[nodiscard]] SurfaceCollider* surfaceCollider();
    [[nodiscard]] SurfaceCollider* surfaceObject() { return surfaceCollider(); }
    [[nodiscard]] Draggable* draggable();
    // Every snap point / surface in the product's own hierarchy, fetched once on first read and
    // never refreshed.
    [[nodiscard]] const std::vector<Engine::Ref<SnapPoint>>& snapPoints();
    [[nodiscard]] const std::vector<Engine::Ref<Surface>>& surfaces();
    [[nodiscard]] bool IsSurfaceObject() { return surfaceCollider() != nullptr; }
    [[nodiscard]] bool IsDraggable() { return draggable() != nullptr; }

    // Support tree.
    [[nodiscard]] Product* GetSupportProduct();
    // From the root of the chain down to the direct support product.
    [[nodiscard]] std::vector<Product*> GetSupportProducts();
    void AddSupportProducts(std::vector<Product*>& list);
    [[nodiscard]] Product* GetSupportRoot();
    [[nodiscard]] bool IsRoot() { return GetSupportProduct() == nullptr; }
    [[nodiscard]] std::vector<Product*> GetSupportedProducts(bool recursive);
    void AddSupportedProducts(std::vector<Product*>& list, bool recursive);
    [[nodiscard]] virtual bool HasSupportedProducts();

    // Re-applies the product's placement on its surface or snap point.
    void UpdatePosition();
    // Products resting on this one follow it and show or hide with it.
    void UpdateAttachedPositions(bool recursive);

    [[nodiscard]] virtual bool FitsOn(Product& parent);

    void OnPress(bool isDown) override;
    void OnClick() override;
    void OnDrag() override;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    // Clearing a room of thousands of products would otherwise move the rest of the list for each.
    static Engine::SlotList<Product> all;
    std::size_t allIndex = 0;
    Engine::Ref<SurfaceCollider> cachedSurfaceCollider;
    Engine::Ref<Draggable> cachedDraggable;
    std::vector<Engine::Ref<SnapPoint>> cachedSnapPoints;
    std::vector<Engine::Ref<Surface>> cachedSurfaces;
    bool snapPointsFetched = false;
    bool surfacesFetched = false;
};

}  // namespace StandardConfigurator
