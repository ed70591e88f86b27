#pragma once
// A set of layers for physics queries and cameras: bit i stands for layer i (0..31).

#include <cstdint>

namespace Engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

// The mask holding only `layer`; empty for a layer outside 0..31.
[[nodiscard]] constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

[[nodiscard]] constexpr bool MaskContains(LayerMask mask, int layer) {
    return (mask & LayerBit(layer)) != 0;
}

}  // namespace Engine
