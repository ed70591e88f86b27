#pragma once
// An attachment pose on a product: accepts a list of allowed templates and holds at most one
// occupying module. Its transform is the pose; a negative scale on one axis mirrors the module.

#include <vector>

#include "core/Fwd.h"
// The allowed-product list visits references to products, which needs the complete type.
#include "core/Product.h"
#include "core/TypedVariable.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/SlotList.h"

namespace StandardConfigurator {

class SnapPoint : public Engine::Component {
    KORVAN_OBJECT(SnapPoint, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Every snap point that exists, in creation order.
    [[nodiscard]] static const std::vector<SnapPoint*>& All();

    // The product on this object or its parents, set when created.
    Engine::Ref<Product> product;
    ProductArrayReference allowedProducts;
    // Test the attached module's colliders for obstruction before offering this point.
    bool collisionCheck = true;
    // Hide while another visible point with disableDoubles lies closer than `range`.
    bool disableDoubles = false;
    float range = 0.01f;
    // A module created here on the point's first frame, and whether it is fixed to its parent.
    Engine::Ref<DraggableSnap> startProduct;
    bool startProductLocked = false;
    // Blocked while any of these is occupied.
    std::vector<Engine::Ref<SnapPoint>> blockedBy;
    std::vector<Engine::Ref<SnapPointProxy>> proxies;
    // Invoked after every assignment of the occupier, also of the same value.
    Engine::Event<> onOccupierChanged;
    // Maintained every frame from IsDouble() and IsBlocked().
    bool _hidden = false;

    [[nodiscard]] virtual DraggableSnap* GetOccupier() const;
    virtual void SetOccupier(DraggableSnap* module);
    [[nodiscard]] bool occupied() const { return GetOccupier() != nullptr; }
    // The product whose module holds the point; none while the point is free.
    [[nodiscard]] Product* GetOccupant() const;
    // Disabled, inactive, `_hidden`, or a proxy occupied or blocked.
    [[nodiscard]] bool Hidden() const;

    [[nodiscard]] virtual bool IsProductAllowed(const Product* candidate) const;
    [[nodiscard]] virtual bool IsDouble() const;
    [[nodiscard]] virtual bool IsBlocked() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    // Creates the start product's copy with its source template set, unless the owner creates
    // none; the module is not placed yet.
    [[nodiscard]] DraggableSnap* InstantiateStartProduct();
    void OnDestroy() override;
    void OnFrame() override;

private:
    friend class SnapPointIndex;

    // A destroyed point empties its slot; All() closes the gaps once, so clearing a room of
    // thousands of points stays linear in whatever order they go.
    static Engine::SlotList<SnapPoint> all;
    std::size_t allIndex = 0;
    std::size_t indexSlot = 0;
    Engine::Ref<DraggableSnap> occupier;
};

}  // namespace StandardConfigurator
