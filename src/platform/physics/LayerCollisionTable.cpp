/*
 * Keeps one 32-bit mask per layer and writes every pair into both layers' masks, so a lookup needs
 * just the first layer's row. Methods that take a layer number check it before indexing; a bad one
 * is logged and changes nothing.
 */
#include "platform/physics/LayerCollisionTable.h"

#include <string>

#include "platform/log/Log.h"

namespace Engine {

bool LayerCollisionTable::CheckLayer(int layer, const char* method) {
    if (layer >= 0 && layer < kLayerCount) {
        return true;
    }
    Log::Error(std::string("LayerCollisionTable::") + method + "(): layer " +
               std::to_string(layer) + " is outside 0..31");
    return false;
}

void LayerCollisionTable::SetCollision(int layerA, int layerB, bool collide) {
    if (!CheckLayer(layerA, "SetCollision") || !CheckLayer(layerB, "SetCollision")) {
        return;
    }
    // Both rows must change together or the table stops being symmetric. Turning off 2 and 3
    // clears bit 3 of masks[2] and bit 2 of masks[3].
    if (collide) {
        masks[layerA] |= LayerBit(layerB);
        masks[layerB] |= LayerBit(layerA);
    } else {
        masks[layerA] &= ~LayerBit(layerB);
        masks[layerB] &= ~LayerBit(layerA);
    }
}

bool LayerCollisionTable::Collides(int layerA, int layerB) const {
    if (!CheckLayer(layerA, "Collides") || !CheckLayer(layerB, "Collides")) {
        return false;
    }
    return MaskContains(masks[layerA], layerB);
}

LayerMask LayerCollisionTable::GetCollisionMask(int layer) const {
    if (!CheckLayer(layer, "GetCollisionMask")) {
        return 0;
    }
    return masks[layer];
}

void LayerCollisionTable::Reset() {
    masks = Defaults();
}

}  // namespace Engine
