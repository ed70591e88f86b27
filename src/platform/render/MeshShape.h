#pragma once
// How authored data names a renderer's geometry: a primitive with its parameters, or a mesh
// asset. In data: {"kind": "Box", "size": [0.8, 0.6, 0.36]},
// {"kind": "Cylinder", "radius": 0.02, "height": 0.7}, {"kind": "Mesh", "mesh": "asset:..."}.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "platform/render/Mesh.h"

namespace Engine {

enum class MeshShapeKind { None, Box, Cylinder, Plane, Quad, Mesh };
KORVAN_ENUM_TABLE(MeshShapeKind, {"None", 0}, {"Box", 1}, {"Cylinder", 2}, {"Plane", 3},
                  {"Quad", 4}, {"Mesh", 5})
KORVAN_ENUM_TABLE(CylinderSubMeshes, {"One", 0}, {"SideAndCaps", 1})

struct MeshShape {
    MeshShapeKind kind = MeshShapeKind::None;
    // The extent along each axis: a box uses all three, a plane x and z, a quad x and y.
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    int segments = 24;
    CylinderSubMeshes subMeshes = CylinderSubMeshes::One;
    // Kind Mesh only.
    Ref<Engine::Mesh> mesh;

    [[nodiscard]] static MeshShape Box(const glm::vec3& size);
    [[nodiscard]] static MeshShape Cylinder(float radius, float height, int segments = 24,
                                            CylinderSubMeshes layout = CylinderSubMeshes::One);
    [[nodiscard]] static MeshShape Plane(float width, float depth);
    [[nodiscard]] static MeshShape Quad(float width, float height);
    [[nodiscard]] static MeshShape FromMesh(Engine::Mesh* mesh);

    void VisitFields(FieldVisitor& visitor);

    // What makes the parameters unusable (a negative size, too few segments, a kind Mesh
    // without a mesh), or nothing.
    [[nodiscard]] std::optional<std::string> Validate() const;
    // The primitive's geometry; none for the kinds None and Mesh.
    [[nodiscard]] std::unique_ptr<Engine::Mesh> BuildPrimitive() const;

    bool operator==(const MeshShape& other) const;
};

}  // namespace Engine
