#pragma once
// What a ray cast found: the nearest collider along the ray and where the ray met it.

#include <glm/vec3.hpp>

namespace Engine {

class Collider;

struct RaycastHit {
    // Valid for as long as the collider lives; hold a Ref<Collider> to keep it past the frame.
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    // Unit surface normal facing the ray; a ray that starts inside the collider gets the reverse
    // of its own direction.
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace Engine
