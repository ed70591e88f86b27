#pragma once
// Triangle geometry in an object's local space: vertex streams, one index list per sub-mesh
// (each drawn with its own material slot) and the local bounds. Authored primitives (boxes,
// cylinders, floor planes, wall quads) come from the factories below.
//
// Front faces are wound clockwise as seen from the side their normal points to, so for every
// triangle (a, b, c) cross(b - a, c - a) points along the normals (left-handed world).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/math/Bounds.h"
#include "platform/reflect/Asset.h"

namespace Engine {

// How a cylinder splits into sub-meshes: all in one, or the side first and both caps second.
enum class CylinderSubMeshes { One, SideAndCaps };

// One sub-mesh: a triangle list into the mesh's vertices.
struct SubMesh {
    std::vector<int> indices;

    void VisitFields(FieldVisitor& visitor);
    bool operator==(const SubMesh&) const = default;
};

class Mesh final : public Asset {
    KORVAN_OBJECT(Mesh, Asset)
public:
    Mesh() = default;

    // positions, normals, uvs, tangents, subMeshes.
    void VisitFields(FieldVisitor& visitor) override;

    // Centred on the origin, 24 vertices (four per face, so each face has its own normals and
    // uvs), one sub-mesh.
    [[nodiscard]] static std::unique_ptr<Mesh> Box(const glm::vec3& size);
    // Axis Y, centred on the origin, with both caps; the side's uvs wrap once around.
    [[nodiscard]] static std::unique_ptr<Mesh> Cylinder(
        float radius, float height, int segments,
        CylinderSubMeshes layout = CylinderSubMeshes::One);
    // A floor: the XZ plane facing +Y, size.x by size.y, centred on the origin.
    [[nodiscard]] static std::unique_ptr<Mesh> Plane(const glm::vec2& size);
    // A wall: the XY plane facing -Z (towards a camera in front of it), centred on the origin.
    [[nodiscard]] static std::unique_ptr<Mesh> Quad(const glm::vec2& size);

    [[nodiscard]] int GetVertexCount() const { return static_cast<int>(positions.size()); }
    [[nodiscard]] const std::vector<glm::vec3>& GetPositions() const { return positions; }
    [[nodiscard]] const std::vector<glm::vec3>& GetNormals() const { return normals; }
    [[nodiscard]] const std::vector<glm::vec2>& GetUvs() const { return uvs; }
    // xyz along increasing u; w = +1 or -1 so that cross(normal, xyz) * w runs along increasing v.
    [[nodiscard]] const std::vector<glm::vec4>& GetTangents() const { return tangents; }
    void SetPositions(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetUvs(std::vector<glm::vec2> values);
    void SetTangents(std::vector<glm::vec4> values);
    // Counts every change of the geometry, so GPU copies know when to upload again.
    [[nodiscard]] int GetRevision() const { return revision; }

    [[nodiscard]] int GetSubMeshCount() const { return static_cast<int>(subMeshes.size()); }
    [[nodiscard]] const std::vector<int>& GetIndices(int subMesh) const;
    void SetSubMeshCount(int count);
    void SetIndices(int subMesh, std::vector<int> indices);

    // Tangents from positions, normals and uvs, for normal maps on generated geometry.
    void RecalculateTangents();

    // The box around every vertex; empty (zero size at the origin) without vertices.
    [[nodiscard]] const Bounds& GetBounds() const;

    // What is wrong with the data (stream lengths, index lists), or nothing.
    [[nodiscard]] std::optional<std::string> Validate() const;

private:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> tangents;
    std::vector<SubMesh> subMeshes;
    // Loading writes the streams through VisitFields, so the bounds are derived on demand.
    mutable std::optional<Bounds> bounds;
    int revision = 0;
};

}  // namespace Engine
