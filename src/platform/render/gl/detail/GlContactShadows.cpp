#include "platform/render/gl/detail/GlContactShadows.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshRenderer.h"

namespace Engine::GlDetail {
namespace {

// How dark the floor gets right under an object standing on it.
constexpr float kStrength = 0.55f;
// Long, thin footprints (walls, skirting boards) leave a lighter line along their base, so a
// corner where two of them overlap, or a cabinet against a wall, does not go black.
constexpr float kLineStrength = 0.3f;
constexpr float kLineAspect = 0.1f;
// How far (m) the darkening reaches past the footprint for an object on the floor, and how much
// further it spreads per metre of height.
constexpr float kSoftness = 0.3f;
constexpr float kSpreadPerMetre = 0.6f;
// Objects this high above the floor (m) leave nothing on it.
constexpr float kFadeHeight = 1.2f;
// Renderers thinner than this vertically are floors and rugs: they receive, they do not cast.
constexpr float kFlat = 0.01f;
// A floor may be built of slabs (boards on a subfloor): wide renderers lying wholly within this
// height (m) above the lowest point in view make the floor, and its top is the ground the
// shadows lie on. Skirting boards (narrow) and plinths (taller) are not floor.
constexpr float kFloorDepth = 0.07f;
constexpr float kSlabWidth = 0.25f;
// Lifts the shadow off the floor against depth fighting.
constexpr float kLift = 0.002f;

const char* const kVertexSource = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aShape;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vShape;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The distance outside the footprint's rectangle, eased from full strength a little inside
// the edge to nothing at the softness: a contact shadow without a hard border.
const char* const kFragmentSource = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vShape;
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - vHalf;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    float softness = vShape.x;
    float fade = 1.0 - smoothstep(-0.4 * softness, softness, outside);
    fragColor = vec4(0.0, 0.0, 0.0, vShape.y * fade * fade);
}
)";

// A unit direction on the floor, or none for a vertical axis.
glm::vec2 FloorDirection(const glm::vec3& axis, float& length) {
    const glm::vec2 flat(axis.x, axis.z);
    length = glm::length(flat);
    return length > 1e-5f ? flat / length : glm::vec2(0.0f);
}

}  // namespace

std::string GlContactShadows::Build() {
    if (std::string error = program.Build(kVertexSource, kFragmentSource); !error.empty()) {
        return error;
    }
    viewProjectionAt = program.Uniform("uViewProjection");
    quads.Bind();
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const struct {
        GLint size;
        std::size_t offset;
    } attributes[] = {{3, offsetof(Vertex, x)},
                      {2, offsetof(Vertex, localX)},
                      {2, offsetof(Vertex, halfX)},
                      {2, offsetof(Vertex, softness)}};
    for (GLuint index = 0; index < 4; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, attributes[index].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(attributes[index].offset));
    }
    glBindVertexArray(0);
    return {};
}

void GlContactShadows::Draw(const std::vector<MeshRenderer*>& renderers,
                            const glm::mat4& viewProjection) {
    if (renderers.empty()) {
        return;
    }
    // World bounds are derived from the transforms: once per renderer and frame.
    worldBounds.clear();
    // What casts no shadow is no ground either: the AR camera's picture, a quad far behind the
    // furniture, would otherwise put the ground far below it.
    float lowest = std::numeric_limits<float>::max();
    for (const MeshRenderer* renderer : renderers) {
        worldBounds.push_back(renderer->GetBounds());
        if (renderer->castShadows) {
            lowest = std::min(lowest, worldBounds.back().Min().y);
        }
    }
    const auto isFloor = [lowest](const Bounds& bounds) {
        const glm::vec3 size = bounds.Size();
        return bounds.Max().y <= lowest + kFloorDepth && std::min(size.x, size.z) >= kSlabWidth;
    };
    float ground = lowest;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (renderers[i]->castShadows && isFloor(worldBounds[i])) {
            ground = std::max(ground, worldBounds[i].Max().y);
        }
    }
    vertices.clear();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (renderers[i]->castShadows && !isFloor(worldBounds[i])) {
            AddFootprint(*renderers[i], worldBounds[i], ground);
        }
    }
    if (vertices.empty()) {
        return;
    }
    program.Use();
    glUniformMatrix4fv(viewProjectionAt, 1, GL_FALSE, glm::value_ptr(viewProjection));
    quads.Upload(vertices.data(), vertices.size() * sizeof(Vertex), vertices.size() / 4);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Darkens what is there and leaves the picture's alpha alone.
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    quads.Draw(0, vertices.size() / 4);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void GlContactShadows::AddFootprint(const MeshRenderer& renderer, const Bounds& world,
                                    float ground) {
    const Mesh* mesh = renderer.GetMesh();
    if (mesh == nullptr) {
        return;
    }
    const float height = world.Min().y - ground;
    if (world.Size().y < kFlat || height >= kFadeHeight) {
        return;
    }
    const Bounds& local = mesh->GetBounds();
    const glm::mat4 model = renderer.GetTransform().GetLocalToWorldMatrix();
    float lengthX = 0;
    float lengthZ = 0;
    glm::vec2 axisX = FloorDirection(glm::vec3(model[0]), lengthX);
    glm::vec2 axisZ = FloorDirection(glm::vec3(model[2]), lengthZ);
    if (lengthX <= 0 && lengthZ <= 0) {
        return;
    }
    // An axis standing upright (a tilted object) takes the floor direction across the other.
    if (lengthX <= 1e-5f) {
        axisX = {axisZ.y, -axisZ.x};
    } else if (lengthZ <= 1e-5f) {
        axisZ = {-axisX.y, axisX.x};
    }
    const glm::vec3 centre = glm::vec3(model * glm::vec4(local.center, 1.0f));
    const float halfX = local.extents.x * lengthX;
    const float halfZ = local.extents.z * lengthZ;
    const float softness = kSoftness + kSpreadPerMetre * std::max(height, 0.0f);
    const bool line = std::min(halfX, halfZ) < kLineAspect * std::max(halfX, halfZ);
    const float strength =
        (line ? kLineStrength : kStrength) * (1.0f - std::max(height, 0.0f) / kFadeHeight);
    const float reachX = halfX + softness;
    const float reachZ = halfZ + softness;
    const glm::vec2 middle(centre.x, centre.z);
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec2 at = middle + axisX * (corner.x * reachX) + axisZ * (corner.y * reachZ);
        vertices.push_back({at.x, ground + kLift, at.y, corner.x * reachX, corner.y * reachZ, halfX,
                            halfZ, softness, strength});
    }
}

}  // namespace Engine::GlDetail
