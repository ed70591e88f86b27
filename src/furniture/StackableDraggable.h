#pragma once
// The surface drag of a low product that may stand on top of certain other products on the same
// wall: overlapping one of them, while dragged or when grounded, lifts it onto that product
// instead of pressing it down.

#include <vector>

#include "furniture/KorvanDraggableSurfaceObject.h"
#include "platform/reflect/Ref.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Furniture {

class StackableDraggable : public KorvanDraggableSurfaceObject {
    KORVAN_OBJECT(StackableDraggable, KorvanDraggableSurfaceObject)
public:
    // The gap above a carrier's legs, and above a carrier without legs.
    static constexpr float kGapAboveLegs = 0.001f;
    static constexpr float kGapWithoutLegs = 0.011f;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The products this one may stand on, matched by product key.
    std::vector<Engine::Ref<KorvanProduct>> canStackOn;
    // The product carries legs of its own (never stacked then); set when a drag starts and when
    // the product is grounded.
    bool hasLegs = false;

    void OnDragStart() override;
    // Grounding a product that stands on a carrier (after a load, a duplication or a change of
    // the carrier's base) keeps it there, where pressing it to the floor would only have it moved
    // aside as overlapping.
    void CheckGrounded() override;
    void ForcePush(StandardConfigurator::Direction direction) override;

private:
    [[nodiscard]] bool MayStackOn(const KorvanProduct& carrier) const;
    [[nodiscard]] bool CarriesLegs();
};

}  // namespace Furniture
