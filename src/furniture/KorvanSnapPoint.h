#pragma once
// The maker's snap point: numbered within its product, usable only once one of the points it
// requires is taken, showing a part of the model while occupied, and deciding with which
// finishes its start product comes free with the owner.

#include <vector>

#include "core/SnapPoint.h"
#include "furniture/KorvanIDAttribute.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"

namespace Furniture {
class KorvanMaterial;
class KorvanProduct;
}  // namespace Furniture

namespace Furniture {

// Whether, and with which finishes, a point's start product is included in its owner's price.
enum class IncludedSetting { ParentMaterial = 0, OriginalMaterial = 1, Never = 2, Always = 3 };
KORVAN_ENUM_TABLE(IncludedSetting, {"ParentMaterial", 0}, {"OriginalMaterial", 1}, {"Never", 2},
                  {"Always", 3})

class KorvanSnapPoint : public StandardConfigurator::SnapPoint {
    KORVAN_OBJECT(KorvanSnapPoint, StandardConfigurator::SnapPoint)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Saved scenes name the occupied point by this number; -1: the point has none.
    KorvanIDAttribute<int> id = -1;
    IncludedSetting includedSetting = IncludedSetting::ParentMaterial;
    // Given to the start product when it is created.
    Engine::Ref<KorvanMaterial> startProductMaterial;
    // A template included in the owner's price while a product of it carries the owner's
    // finishes after rerouting.
    Engine::Ref<KorvanProduct> includeWithSameMaterial;
    // Shown exactly while the point is occupied.
    Engine::Ref<Engine::SceneObject> activateWhenOccupied;
    // When set, the point is blocked until at least one of these is occupied.
    std::vector<Engine::Ref<StandardConfigurator::SnapPoint>> requiresAny;

    [[nodiscard]] bool IsBlocked() const override;

    // The point's start product, created in its start finish and placed here; none when the
    // point has no start product.
    StandardConfigurator::DraggableSnap* PlaceStartProduct();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace Furniture
