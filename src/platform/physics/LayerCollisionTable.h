#pragma once
// Which pairs of layers collide: a symmetric 32 x 32 table, every pair colliding by default.
// Queries take layer masks; the table decides which pairs are notified of overlaps and gives
// callers the mask of layers a layer collides with.

#include <array>

#include "platform/physics/LayerMask.h"

namespace Engine {

class LayerCollisionTable {
public:
    // Sets the pair both ways.
    void SetCollision(int layerA, int layerB, bool collide);
    [[nodiscard]] bool Collides(int layerA, int layerB) const;
    // Bit i is set when `layer` collides with layer i.
    [[nodiscard]] LayerMask GetCollisionMask(int layer) const;
    // Every pair collides again.
    void Reset();

private:
    [[nodiscard]] static bool CheckLayer(int layer, const char* method);

    std::array<LayerMask, kLayerCount> masks = Defaults();

    static constexpr std::array<LayerMask, kLayerCount> Defaults() {
        std::array<LayerMask, kLayerCount> all{};
        for (LayerMask& mask : all) {
            mask = kAllLayers;
        }
        return all;
    }
};

}  // namespace Engine
