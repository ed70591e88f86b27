/*
 * Picks one surface for a ray, or null when the ray meets no surface's plane. Hits are scored by
 * distance along the ray and misses by distance within the plane, so foundInBounds keeps the two
 * kinds apart.
 */
#include "core/SurfaceExtensions.h"

#include <glm/geometric.hpp>
#include <limits>

#include "core/Surface.h"

namespace StandardConfigurator {

Surface* SurfaceExtensions::GetBestMatch(const std::vector<Surface*>& surfaces,
                                         const Engine::Ray& ray) {
    Surface* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    bool foundInBounds = false;
    for (Surface* surface : surfaces) {
        SurfaceHit hit;
        if (surface == nullptr || !surface->Raycast(ray, hit)) {
            continue;
        }
        if (hit.inBounds) {
            // The first hit replaces a miss whatever its score; later hits must be nearer.
            if (!foundInBounds || bestScore > hit.enter) {
                best = surface;
                bestScore = hit.enter;
                foundInBounds = true;
            }
        } else if (!foundInBounds) {
            const float score = glm::distance(hit.pointClamped, hit.pointUnclamped);
            if (bestScore > score) {
                best = surface;
                bestScore = score;
            }
        }
    }
    return best;
}

}  // namespace StandardConfigurator
