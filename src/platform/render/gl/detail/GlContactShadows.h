#pragma once
// The soft darkening on the floor under furniture, without a shadow map: for each renderer that
// casts shadows, a blurred dark footprint on the ground plane (the top of the lowest slabs the
// camera sees: a floor plane, or boards on a subfloor), fading as the object rises above it. Walls
// standing on the floor leave a soft line where they meet it. Backend-internal.

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math/Bounds.h"
#include "platform/render/gl/detail/GlProgram.h"
#include "platform/render/gl/detail/GlQuadBuffer.h"

namespace Engine {
class MeshRenderer;
}

namespace Engine::GlDetail {

class GlContactShadows {
public:
    [[nodiscard]] std::string Build();

    // After the opaque pass, with its depth buffer bound: shadows stay behind what stands in
    // front of them.
    void Draw(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProjection);

private:
    struct Vertex {
        float x, y, z;
        // Where the corner lies from the footprint's centre, along the footprint's axes (m).
        float localX, localZ;
        float halfX, halfZ;
        float softness, strength;
    };

    void AddFootprint(const MeshRenderer& renderer, const Bounds& world, float ground);

    GlProgram program;
    GLint viewProjectionAt = -1;
    GlQuadBuffer quads;
    std::vector<Vertex> vertices;
    // The frame's renderers' world bounds, in their order.
    std::vector<Bounds> worldBounds;
};

}  // namespace Engine::GlDetail
