#pragma once
// Turns one scene product into its saved record and a record back into a scene product.

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Fwd.h"
#include "furniture/SerializedProduct.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Persistence {

namespace ProductRecords {

// The resource key a product is saved under; "ignore" for one that is not saved.
[[nodiscard]] std::string KeyOf(StandardConfigurator::Product& product);

// Where each product being saved stands in the list of them: what a record's support index is.
using SavedIndex = std::unordered_map<const StandardConfigurator::Product*, int>;

// The record of `product`, where `indexOf` places the products being saved in their order and
// `roomSurfaces` the active surfaces of the room itself (of no product), in the scene's order.
[[nodiscard]] Furniture::SerializedProduct Serialize(
    StandardConfigurator::Product& product, const SavedIndex& indexOf,
    const std::vector<StandardConfigurator::Surface*>& roomSurfaces);

// Creates the record's product in `world` and places it. `created` holds the products made so
// far from the same list (none where a record failed), which the support index names. Returns
// none when no template is found, the room has no surfaces, or the support cannot be found; a
// product without its support is removed again rather than left unattached in the room.
// A product that slides on surfaces is put at its saved position on the surface its record
// names among those that take it: of its support (a table top) when it names one, else of the
// room; without that (older documents) on the first of them.
// `surfaces` stands for the active surfaces of the scene, in the order a product without support
// tries them; this adds the new product's own, so the scene is not searched once per record.
StandardConfigurator::Product* Deserialize(
    const Furniture::SerializedProduct& record,
    const std::vector<StandardConfigurator::Product*>& created, Engine::World& world,
    std::vector<StandardConfigurator::Surface*>& surfaces);

// The records of `all`, in its order, with support indices into it.
[[nodiscard]] std::vector<Furniture::SerializedProduct> SerializeAll(
    const std::vector<StandardConfigurator::Product*>& all);
// Creates the products of `records` in order, each placed against those created before it; an
// "ignore" record and a record that gives nothing leave an empty entry, so later support
// indices still match.
[[nodiscard]] std::vector<StandardConfigurator::Product*> DeserializeAll(
    std::span<const Furniture::SerializedProduct> records, Engine::World& world,
    std::vector<StandardConfigurator::Surface*>& surfaces);

// Fills the free points of every accessory group of `product` that a loaded part shows to be in
// use (its point holds the product standing for the group): the document stores only the parts
// the user placed. Nothing is recorded for undo.
void RestoreAccessoryGroups(StandardConfigurator::Product& product, Engine::World& world);

// The products a template creates in place of itself when spawned from a menu, read from its
// `spawnInstead` records in order (an entry stays empty where a record gave nothing); none when
// the template has no such records.
[[nodiscard]] std::optional<std::vector<StandardConfigurator::Product*>> DeserializeSpawnSet(
    Furniture::KorvanProduct& templateProduct, Engine::World& world);

// The product's active surfaces, in the order the scene lists them.
[[nodiscard]] std::vector<StandardConfigurator::Surface*> ActiveSurfacesOf(
    StandardConfigurator::Product& product);

}  // namespace ProductRecords

}  // namespace Persistence
