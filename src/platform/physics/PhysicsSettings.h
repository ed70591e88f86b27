#pragma once
// The project's physics settings asset: the names of the 32 layers and the layer pairs that do
// not collide, authored by name:
//
//     "layerNames": ["Default", "", "Products", "Walls"],
//     "ignoredCollisions": [{"layerA": "Products", "layerB": "Walls"}]

#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Asset.h"

namespace Engine {

class LayerCollisionTable;

struct IgnoredLayerPair {
    std::string layerA;
    std::string layerB;

    void VisitFields(FieldVisitor& visitor);
};

struct PhysicsSettingsResult {
    // Names the asset and the field path; empty on success.
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

class PhysicsSettings final : public Asset {
    KORVAN_OBJECT(PhysicsSettings, Asset)
public:
    // layerNames, ignoredCollisions.
    void VisitFields(FieldVisitor& visitor) override;

    // Index = layer; an empty name leaves the layer unnamed. At most 32.
    std::vector<std::string> layerNames;
    // Every other pair collides.
    std::vector<IgnoredLayerPair> ignoredCollisions;

    // The layer called `name`, or -1; this is how data files name layers.
    [[nodiscard]] int FindLayer(std::string_view name) const;
    // Fills `table` from these settings, or leaves it untouched and says what is wrong.
    [[nodiscard]] PhysicsSettingsResult BuildCollisionTable(LayerCollisionTable& table) const;

private:
    [[nodiscard]] std::string Describe() const;
    [[nodiscard]] std::string CheckLayerNames() const;
};

}  // namespace Engine
