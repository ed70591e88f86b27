// The primitive meshes products and rooms are authored with.

#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"

namespace Engine {
namespace {

// Parallel vertex streams under construction: one index means the same vertex in all three, which
// holds as long as vertices are added through Add.
struct Geometry {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;

    int Add(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
};

// A rectangle seen from outside with `right` and `up` spanning half its width and height, so
// that uv (0, 0) is its bottom left corner there.
void AddFace(Geometry& geometry, std::vector<int>& indices, const glm::vec3& center,
             const glm::vec3& normal, const glm::vec3& right, const glm::vec3& up) {
    // In an empty geometry the corners get indices 0 to 3, giving the triangles (0, 1, 2) and (0,
    // 2, 3), both clockwise from outside. Changing the order of either list would turn the face
    // around.
    const int bottomLeft = geometry.Add(center - right - up, normal, {0, 0});
    const int topLeft = geometry.Add(center - right + up, normal, {0, 1});
    const int topRight = geometry.Add(center + right + up, normal, {1, 1});
    const int bottomRight = geometry.Add(center + right - up, normal, {1, 0});
    indices.insert(indices.end(),
                   {bottomLeft, topLeft, topRight, bottomLeft, topRight, bottomRight});
}

// A face whose outward normal is `normal` and whose "up" as seen from outside is `up`; its
// right is then cross(normal, up) in a left-handed world.
void AddAxisFace(Geometry& geometry, std::vector<int>& indices, const glm::vec3& halfSize,
                 const glm::vec3& normal, const glm::vec3& up) {
    // The order of the operands matters: normal (0, 0, -1) with up (0, 1, 0) gives right (1, 0,
    // 0), and swapping them would mirror the face.
    const glm::vec3 right = glm::cross(normal, up);
    // Multiplying by component picks the half size along each axis, so -Z with half size (1, 2, 3)
    // puts the centre at (0, 0, -3). This works only for vectors along an axis.
    AddFace(geometry, indices, normal * halfSize, normal, right * halfSize, up * halfSize);
}

// Takes over the contents of both arguments. The count must be set before the indices, since
// SetIndices refuses sub-meshes that don't exist, and the tangents come last because they need all
// the other data.
std::unique_ptr<Mesh> MakeMesh(Geometry&& geometry, std::vector<std::vector<int>>&& subMeshes) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetPositions(std::move(geometry.positions));
    mesh->SetNormals(std::move(geometry.normals));
    mesh->SetUvs(std::move(geometry.uvs));
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t i = 0; i < subMeshes.size(); ++i) {
        mesh->SetIndices(static_cast<int>(i), std::move(subMeshes[i]));
    }
    mesh->RecalculateTangents();
    return mesh;
}

// Logs a negative size and returns its magnitude, so -2 becomes 2. Used as it is, a negative size
// would turn faces against their normals.
float NonNegative(float value, const char* method, const char* what) {
    if (value < 0.0f) {
        std::ostringstream text;
        text << method << ": the " << what << " " << value << " is negative; its size is used "
             << "instead";
        Log::Error(text.str());
        return -value;
    }
    return value;
}

void AddCylinderSide(Geometry& geometry, std::vector<int>& indices, float radius, float halfHeight,
                     int segments) {
    // One column more than segments: the seam needs two uvs (0 and 1).
    const int first = static_cast<int>(geometry.positions.size());
    // The last column repeats the first one's positions with u = 1. With 4 segments there are 5
    // columns; without the fifth, the last strip would run from u = 0.75 back to 0.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        // Increasing angle runs to the right as seen from outside.
        const float angle = u * glm::two_pi<float>();
        // The normal has unit length and no Y part, so scaling it by the radius also gives the
        // vertex's place on the circle.
        const glm::vec3 normal(std::cos(angle), 0.0f, std::sin(angle));
        geometry.Add(normal * radius + glm::vec3(0, -halfHeight, 0), normal, {u, 0});
        geometry.Add(normal * radius + glm::vec3(0, halfHeight, 0), normal, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds its bottom vertex and then its top one, so neighbours are 2 apart.
        // With first = 0, the strip for i = 1 is (2, 3, 5) and (2, 5, 4).
        const int bottom = first + 2 * i;
        const int top = bottom + 1;
        const int nextBottom = bottom + 2;
        const int nextTop = bottom + 3;
        indices.insert(indices.end(), {bottom, top, nextTop, bottom, nextTop, nextBottom});
    }
}

// Adds a fan of one centre and its own rim vertices; the side's can't be reused, because their
// normals point outwards and not along Y.
void AddCylinderCap(Geometry& geometry, std::vector<int>& indices, float radius, float halfHeight,
                    int segments, bool top) {
    const glm::vec3 normal(0.0f, top ? 1.0f : -1.0f, 0.0f);
    // Seen from outside, +X is right on the top cap and left on the bottom one.
    const float uSign = top ? 1.0f : -1.0f;
    const int center = geometry.Add(normal * halfHeight, normal, {0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        const float angle =
            static_cast<float>(i) / static_cast<float>(segments) * glm::two_pi<float>();
        const float x = std::cos(angle);
        const float z = std::sin(angle);
        // The uvs map the cap to a circle that just fits the texture. At angle 0 the top cap gets
        // (1, 0.5) and the bottom one (0, 0.5).
        geometry.Add(glm::vec3(x * radius, normal.y * halfHeight, z * radius), normal,
                     {0.5f + 0.5f * x * uSign, 0.5f + 0.5f * z});
    }
    for (int i = 0; i < segments; ++i) {
        const int current = center + 1 + i;
        // The modulo closes the fan: with 8 segments, i = 7 takes the first rim vertex again. No
        // seam vertex is needed, as the uvs there match.
        const int next = center + 1 + (i + 1) % segments;
        // Rim vertices run from +X towards +Z on both caps, which look opposite ways, so the order
        // is reversed on one to keep both facing outwards.
        if (top) {
            indices.insert(indices.end(), {center, next, current});
        } else {
            indices.insert(indices.end(), {center, current, next});
        }
    }
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Box(const glm::vec3& size) {
    const glm::vec3 half(NonNegative(size.x, "Mesh::Box()", "width") * 0.5f,
                         NonNegative(size.y, "Mesh::Box()", "height") * 0.5f,
                         NonNegative(size.z, "Mesh::Box()", "depth") * 0.5f);
    Geometry geometry;
    std::vector<int> indices;
    const glm::vec3 x(1, 0, 0);
    const glm::vec3 y(0, 1, 0);
    const glm::vec3 z(0, 0, 1);
    AddAxisFace(geometry, indices, half, -z, y);
    AddAxisFace(geometry, indices, half, z, y);
    AddAxisFace(geometry, indices, half, -x, y);
    AddAxisFace(geometry, indices, half, x, y);
    // Y can't be "up" on the top and bottom faces, being their normal. With Z and -Z instead, u
    // runs along +X on both.
    AddAxisFace(geometry, indices, half, y, z);
    AddAxisFace(geometry, indices, half, -y, -z);
    return MakeMesh(std::move(geometry), {std::move(indices)});
}

std::unique_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments,
                                     CylinderSubMeshes layout) {
    radius = NonNegative(radius, "Mesh::Cylinder()", "radius");
    height = NonNegative(height, "Mesh::Cylinder()", "height");
    // Fewer than 3 segments enclose no area, and 0 would also divide by zero in the helpers.
    if (segments < 3) {
        Log::Error("Mesh::Cylinder(): " + std::to_string(segments) +
                   " segments cannot close a cylinder; 3 are used, give 3 or more");
        segments = 3;
    }
    Geometry geometry;
    std::vector<int> side;
    std::vector<int> caps;
    // The side and both caps add to the same geometry. With 8 segments that makes 18 side vertices
    // and 9 for each cap, 36 in all.
    AddCylinderSide(geometry, side, radius, height * 0.5f, segments);
    AddCylinderCap(geometry, caps, radius, height * 0.5f, segments, true);
    AddCylinderCap(geometry, caps, radius, height * 0.5f, segments, false);
    if (layout == CylinderSubMeshes::One) {
        // Cap indices already count from the start of the shared geometry, so they can be appended
        // without an offset.
        side.insert(side.end(), caps.begin(), caps.end());
        return MakeMesh(std::move(geometry), {std::move(side)});
    }
    return MakeMesh(std::move(geometry), {std::move(side), std::move(caps)});
}

std::unique_ptr<Mesh> Mesh::Plane(const glm::vec2& size) {
    const glm::vec2 half(NonNegative(size.x, "Mesh::Plane()", "width") * 0.5f,
                         NonNegative(size.y, "Mesh::Plane()", "depth") * 0.5f);
    Geometry geometry;
    std::vector<int> indices;
    // The second size runs along Z, the face's "up": a size of (4, 6) spans x from -2 to 2 and z
    // from -3 to 3.
    AddFace(geometry, indices, glm::vec3(0.0f), {0, 1, 0}, {half.x, 0, 0}, {0, 0, half.y});
    return MakeMesh(std::move(geometry), {std::move(indices)});
}

std::unique_ptr<Mesh> Mesh::Quad(const glm::vec2& size) {
    const glm::vec2 half(NonNegative(size.x, "Mesh::Quad()", "width") * 0.5f,
                         NonNegative(size.y, "Mesh::Quad()", "height") * 0.5f);
    Geometry geometry;
    std::vector<int> indices;
    // Right is +X because cross(normal, up) gives it for -Z and +Y; a wall turned to face +Z would
    // need -X here.
    AddFace(geometry, indices, glm::vec3(0.0f), {0, 0, -1}, {half.x, 0, 0}, {0, half.y, 0});
    return MakeMesh(std::move(geometry), {std::move(indices)});
}

}  // namespace Engine
