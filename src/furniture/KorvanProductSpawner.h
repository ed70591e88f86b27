#pragma once
// The furniture menu entry: a template with a prepared set creates the whole set, grounded, and
// the first product of it takes over the press; any other template spawns as one product.

#include <functional>
#include <optional>
#include <vector>

#include "core/ProductSpawner.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Furniture {

class KorvanProductSpawner : public StandardConfigurator::ProductSpawner {
    KORVAN_OBJECT(KorvanProductSpawner, StandardConfigurator::ProductSpawner)
public:
    // Creates the prepared set of a template from its saved product records, in record order
    // (an entry stays empty where a record gave nothing); none when the template has no set.
    // The scene reader registers it; without it every template spawns as one product.
    using SetReader = std::function<std::optional<std::vector<StandardConfigurator::Product*>>(
        KorvanProduct& templateProduct, Engine::World& world)>;
    static SetReader setReader;

    StandardConfigurator::Draggable* Spawn() override;

    // Grounds the set's surface products and hands the press to the first product of the set;
    // returns that product's draggable.
    StandardConfigurator::Draggable* TakeOverSet(
        const std::vector<StandardConfigurator::Product*>& spawnedProducts);
};

}  // namespace Furniture
