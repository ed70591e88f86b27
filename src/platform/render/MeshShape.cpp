/*
 * Describes geometry as one flat record whose kind decides which fields count. The factories set
 * the fields of their kind and leave the rest at defaults, and BuildPrimitive() turns the record
 * into a mesh. Building checks nothing itself, so Validate() has to come first, as in
 * MeshRenderer::GetMesh(), which also relies on the equality operator to know when to rebuild.
 */
#include "platform/render/MeshShape.h"

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

MeshShape MeshShape::Box(const glm::vec3& size) {
    MeshShape shape;
    shape.kind = MeshShapeKind::Box;
    shape.size = size;
    return shape;
}

MeshShape MeshShape::Cylinder(float radius, float height, int segments, CylinderSubMeshes layout) {
    MeshShape shape;
    shape.kind = MeshShapeKind::Cylinder;
    shape.radius = radius;
    shape.height = height;
    shape.segments = segments;
    shape.subMeshes = layout;
    return shape;
}

MeshShape MeshShape::Plane(float width, float depth) {
    MeshShape shape;
    shape.kind = MeshShapeKind::Plane;
    // The unused axis becomes 0 instead of the default 1, and BuildPrimitive() reads back x and z:
    // Plane(4, 2) stores (4, 0, 2) and builds from {4, 2}.
    shape.size = {width, 0.0f, depth};
    return shape;
}

MeshShape MeshShape::Quad(float width, float height) {
    MeshShape shape;
    shape.kind = MeshShapeKind::Quad;
    shape.size = {width, height, 0.0f};
    return shape;
}

MeshShape MeshShape::FromMesh(Engine::Mesh* target) {
    MeshShape shape;
    shape.kind = MeshShapeKind::Mesh;
    shape.mesh = target;
    return shape;
}

void MeshShape::VisitFields(FieldVisitor& visitor) {
    visitor("kind", kind);
    visitor("size", size);
    visitor("radius", radius);
    visitor("height", height);
    visitor("segments", segments);
    visitor("subMeshes", subMeshes);
    visitor("mesh", mesh);
}

std::optional<std::string> MeshShape::Validate() const {
    switch (kind) {
        case MeshShapeKind::Box:
        case MeshShapeKind::Plane:
        case MeshShapeKind::Quad:
            // Zero has to pass, since Plane() and Quad() set their flat axis to 0. Unused axes
            // count too: a plane with a size.y of -1 is refused.
            if (size.x < 0 || size.y < 0 || size.z < 0) {
                return std::string("size has a negative component");
            }
            return std::nullopt;
        case MeshShapeKind::Cylinder:
            if (radius < 0 || height < 0) {
                return std::string("radius and height must not be negative");
            }
            if (segments < 3) {
                return "segments is " + std::to_string(segments) + "; a cylinder needs 3 or more";
            }
            return std::nullopt;
        case MeshShapeKind::Mesh:
            if (!mesh) {
                return std::string("kind Mesh needs a mesh reference");
            }
            return std::nullopt;
        // None is valid yet builds nothing, so GetMesh() returns null for it without logging an
        // error.
        case MeshShapeKind::None:
            return std::nullopt;
    }
    return std::nullopt;
}

std::unique_ptr<Engine::Mesh> MeshShape::BuildPrimitive() const {
    switch (kind) {
        case MeshShapeKind::Box:
            return Engine::Mesh::Box(size);
        case MeshShapeKind::Cylinder:
            return Engine::Mesh::Cylinder(radius, height, segments, subMeshes);
        case MeshShapeKind::Plane:
            return Engine::Mesh::Plane({size.x, size.z});
        case MeshShapeKind::Quad:
            return Engine::Mesh::Quad({size.x, size.y});
        case MeshShapeKind::None:
        case MeshShapeKind::Mesh:
            return nullptr;
    }
    return nullptr;
}

// Fields the kind ignores are compared as well, so changing radius on a Box still makes GetMesh()
// rebuild it. A new shape parameter must be added here, or changing it leaves the old primitive in
// use.
bool MeshShape::operator==(const MeshShape& other) const {
    return kind == other.kind && size == other.size && radius == other.radius &&
           height == other.height && segments == other.segments && subMeshes == other.subMeshes &&
           mesh == other.mesh;
}

}  // namespace Engine
