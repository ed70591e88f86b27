#pragma once
// A buildability rule of the catalogue: which check applies to which templates, so a new
// product gets the room's checks by data, not by code.

#include <string>
#include <vector>

#include "core/IResource.h"

#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"

namespace Furniture {

class KorvanProduct;

// NeedsBase: a floor product standing without the start product of its base point (legs or
// plinth). Lighting: LEDs without a driver per `perDriver` of them and a fader per driver.
// HingeClash: a door hinge meeting another. InsideWall: a product past its surface's end or
// overlapping another. PackOnly: a product sold only in packs of `packSize`, placed in a count
// that leaves a pack open.
enum class BuildCheckKind {
    NeedsBase = 0,
    Lighting = 1,
    HingeClash = 2,
    InsideWall = 3,
    PackOnly = 4
};
KORVAN_ENUM_TABLE(BuildCheckKind, {"NeedsBase", 0}, {"Lighting", 1}, {"HingeClash", 2},
                  {"InsideWall", 3}, {"PackOnly", 4})

class BuildCheck : public Engine::Asset, public StandardConfigurator::IResource {
    KORVAN_OBJECT(BuildCheck, Engine::Asset)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;
    // The asset id: the lookup lists the rules for the checks panel.
    [[nodiscard]] std::string GetKey() const override { return id; }

    BuildCheckKind check = BuildCheckKind::NeedsBase;
    std::vector<Engine::Ref<KorvanProduct>> templates;
    // Lighting: LEDs one driver serves.
    int perDriver = 6;
    // PackOnly: units in one pack.
    int packSize = 1;

    // The rule covers products made from `source`.
    [[nodiscard]] bool AppliesTo(const KorvanProduct* source) const;
};

}  // namespace Furniture
