/*
 * Extends the base snap point with a condition on other points, a start product placed on the
 * first frame, and a linked scene object whose active state follows the point's occupancy frame by
 * frame.
 */
#include "furniture/KorvanSnapPoint.h"

#include "core/DraggableSnap.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"

namespace Furniture {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::SnapPoint;

void KorvanSnapPoint::VisitFields(Engine::FieldVisitor& visitor) {
    SnapPoint::VisitFields(visitor);
    visitor("id", id);
    visitor("includedSetting", includedSetting);
    visitor("startProductMaterial", startProductMaterial);
    visitor("includeWithSameMaterial", includeWithSameMaterial);
    visitor("activateWhenOccupied", activateWhenOccupied);
    visitor("requiresAny", requiresAny);
}

bool KorvanSnapPoint::IsBlocked() const {
    // An empty list sets no condition. Null entries count as unoccupied, so a list of nothing but
    // nulls keeps the point blocked.
    if (!requiresAny.empty()) {
        bool anyOccupied = false;
        for (const Engine::Ref<SnapPoint>& required : requiresAny)
            anyOccupied = anyOccupied || (required && required->occupied());
        if (!anyOccupied)
            return true;
    }
    return SnapPoint::IsBlocked();
}

void KorvanSnapPoint::OnFirstFrame() {
    PlaceStartProduct();
}

StandardConfigurator::DraggableSnap* KorvanSnapPoint::PlaceStartProduct() {
    DraggableSnap* module = InstantiateStartProduct();
    if (module == nullptr)
        return nullptr;
    // The start finish goes to group 0 only, without the recursive flag. A start product of
    // another type skips this step but is still placed.
    if (auto* created = dynamic_cast<KorvanProduct*>(module->product())) {
        if (startProductMaterial)
            created->ChangeMaterial(startProductMaterial.Get(), 0, false);
        created->autoChangeMaterial = true;
    }
    module->SetPoint(this);
    return module;
}

void KorvanSnapPoint::OnFrame() {
    SnapPoint::OnFrame();
    if (!activateWhenOccupied)
        return;
    const bool shown = occupied();
    // Comparing first means SetActive is called only when occupancy has changed the wanted state.
    if (activateWhenOccupied->IsActiveSelf() != shown)
        activateWhenOccupied->SetActive(shown);
}

}  // namespace Furniture
