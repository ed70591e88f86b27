#include "persistence/SceneRecordPlacement.h"

#include "core/Product.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/KorvanSnapPoint.h"
#include "pricing/KorvanProductOverview.h"

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

namespace SceneRecordPlacement {

std::optional<int> SnapPointId(SnapPoint& point) {
    if (const auto* numbered = dynamic_cast<const KorvanSnapPoint*>(&point))
        return static_cast<int>(numbered->id);
    return std::nullopt;
}

DraggableSnap* AttachableSnap(Product& product) {
    return dynamic_cast<KorvanDraggableSnap*>(product.draggable());
}

void CheckGrounded(Product& product) {
    if (auto* sliding = dynamic_cast<KorvanDraggableSurfaceObject*>(product.draggable()))
        sliding->CheckGrounded();
}

int VisualToggleIndex(Product& product) {
    const auto* furniture = dynamic_cast<const KorvanProduct*>(&product);
    return furniture != nullptr ? furniture->visualToggles.index : 0;
}

void SetVisualToggleIndex(Product& product, int index) {
    if (auto* furniture = dynamic_cast<KorvanProduct*>(&product))
        furniture->visualToggles.SetIndex(index);
}

void RestoreAccessoryGroups(Product&, Engine::World&) {
    // Will walk the product's accessoryButtons and fill the free points of every group in use.
}

int DriverCount() {
    return KorvanProductOverview::driverCountOffset();
}

int FaderCount() {
    return KorvanProductOverview::faderCountOffset();
}

void SetDriverCount(int count) {
    KorvanProductOverview::SetDriverCountOffset(count);
}

void SetFaderCount(int count) {
    KorvanProductOverview::SetFaderCountOffset(count);
}

}  // namespace SceneRecordPlacement
