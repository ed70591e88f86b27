#pragma once
// Chooses the surface under a pointer ray.

#include <vector>

#include "core/Fwd.h"
#include "platform/math/Ray.h"

namespace StandardConfigurator {

struct SurfaceExtensions {
    // A surface whose rectangle the ray hits beats one it misses; among hits the nearest along
    // the ray wins; among misses the smallest clamped-point distance; ties keep the earlier one.
    [[nodiscard]] static Surface* GetBestMatch(const std::vector<Surface*>& surfaces,
                                               const Engine::Ray& ray);
};

}  // namespace StandardConfigurator
