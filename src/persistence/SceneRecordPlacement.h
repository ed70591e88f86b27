#pragma once
// The steps of saving and loading that touch the maker's snap points, drag behaviours, visual
// variants, accessory groups and the overview's driver and fader counts, kept in one place.

#include <optional>
#include <string>

#include "core/Fwd.h"

namespace Engine {
class World;
}  // namespace Engine

namespace SceneRecordPlacement {

// The id a saved scene names the point by; none for a point that carries no id.
[[nodiscard]] std::optional<int> SnapPointId(StandardConfigurator::SnapPoint& point);
// The product's drag behaviour when it is one that loading may attach to a snap point.
[[nodiscard]] StandardConfigurator::DraggableSnap* AttachableSnap(
    StandardConfigurator::Product& product);

// The selected visual variant; 0 for a product without any.
[[nodiscard]] int VisualToggleIndex(StandardConfigurator::Product& product);
void SetVisualToggleIndex(StandardConfigurator::Product& product, int index);

// Creates the members of the product's accessory groups in use that the document did not hold.
void RestoreAccessoryGroups(StandardConfigurator::Product& product, Engine::World& world);

// The user's LED driver and fader counts of the product overview.
[[nodiscard]] int DriverCount();
[[nodiscard]] int FaderCount();
void SetDriverCount(int count);
void SetFaderCount(int count);

}  // namespace SceneRecordPlacement
