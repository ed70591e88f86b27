/*
 * Turns layer names and name pairs from authored data into a numeric LayerCollisionTable.
 * BuildCollisionTable first has CheckLayerNames reject unusable name lists, then resolves each
 * pair through FindLayer and hands over the finished table only if every step succeeded. Errors
 * come back as text that starts with Describe().
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/physics/LayerCollisionTable.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void IgnoredLayerPair::VisitFields(FieldVisitor& visitor) {
    visitor("layerA", layerA);
    visitor("layerB", layerB);
}

void PhysicsSettings::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("layerNames", layerNames);
    visitor("ignoredCollisions", ignoredCollisions);
}

// Returns the lowest index that matches. An empty name gives -1, so unnamed layers can never be
// looked up.
int PhysicsSettings::FindLayer(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < layerNames.size() && i < kLayerCount; ++i) {
        if (layerNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string PhysicsSettings::Describe() const {
    return id.empty() ? std::string("PhysicsSettings") : "PhysicsSettings \"" + id + "\"";
}

std::string PhysicsSettings::CheckLayerNames() const {
    if (layerNames.size() > static_cast<std::size_t>(kLayerCount)) {
        return Describe() + ": layerNames has " + std::to_string(layerNames.size()) +
               " entries; there are only 32 layers (0..31)";
    }
    // A repeat shows up because FindLayer returns the first match: in "Default", "", "Products",
    // "Default", index 3 finds layer 0, and 0 < 3 is an error. Empty names give -1 and may repeat.
    for (std::size_t i = 0; i < layerNames.size(); ++i) {
        const int first = FindLayer(layerNames[i]);
        if (first >= 0 && static_cast<std::size_t>(first) < i) {
            return Describe() + ": layerNames[" + std::to_string(i) + "]: \"" + layerNames[i] +
                   "\" is already the name of layer " + std::to_string(first);
        }
    }
    return {};
}

PhysicsSettingsResult PhysicsSettings::BuildCollisionTable(LayerCollisionTable& table) const {
    if (std::string error = CheckLayerNames(); !error.empty()) {
        return {std::move(error)};
    }
    // Starts with every pair colliding and stays local, so a bad pair halfway through the list
    // leaves the caller's table as it was.
    LayerCollisionTable built;
    for (std::size_t i = 0; i < ignoredCollisions.size(); ++i) {
        const IgnoredLayerPair& pair = ignoredCollisions[i];
        const int layerA = FindLayer(pair.layerA);
        const int layerB = FindLayer(pair.layerB);
        // An empty name in a pair also ends here. When both names are missing, layerA is the one
        // reported.
        if (layerA < 0 || layerB < 0) {
            const bool firstMissing = layerA < 0;
            return {Describe() + ": ignoredCollisions[" + std::to_string(i) + "]." +
                    (firstMissing ? "layerA" : "layerB") + ": no layer is named \"" +
                    (firstMissing ? pair.layerA : pair.layerB) + "\" in layerNames"};
        }
        built.SetCollision(layerA, layerB, false);
    }
    table = built;
    return {};
}

}  // namespace Engine
