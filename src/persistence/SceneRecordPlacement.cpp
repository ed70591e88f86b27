#include "persistence/SceneRecordPlacement.h"

#include <algorithm>

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

namespace SceneRecordPlacement {

std::optional<int> SnapPointId(SnapPoint& point) {
    // Will be KorvanSnapPoint::id (none for other points); until then a point's place in its
    // product's point list stands in for it.
    if (!point.product)
        return std::nullopt;
    const auto& points = point.product->snapPoints();
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&point](const auto& each) { return each.Get() == &point; });
    if (found == points.end())
        return std::nullopt;
    return static_cast<int>(found - points.begin());
}

DraggableSnap* AttachableSnap(Product& product) {
    // Will require a KorvanDraggableSnap.
    return dynamic_cast<DraggableSnap*>(product.draggable());
}

void CheckGrounded(Product&) {
    // Will call KorvanDraggableSurfaceObject::CheckGrounded() on the product's draggable.
}

int VisualToggleIndex(Product&) {
    // Will read visualToggles.index of the product's VisualToggle.
    return 0;
}

void SetVisualToggleIndex(Product&, int) {
    // Will call VisualToggle::SetIndex(index) on the product's visual toggles.
}

void RestoreAccessoryGroups(Product&, Engine::World&) {
    // Will walk the product's accessoryButtons and fill the free points of every group in use.
}

int DriverCount() {
    // Will read KorvanProductOverview::driverCountOffset.
    return 0;
}

int FaderCount() {
    // Will read KorvanProductOverview::faderCountOffset.
    return 0;
}

void SetDriverCount(int) {
    // Will set KorvanProductOverview::driverCountOffset.
}

void SetFaderCount(int) {
    // Will set KorvanProductOverview::faderCountOffset (limited by the driver count).
}

}  // namespace SceneRecordPlacement
