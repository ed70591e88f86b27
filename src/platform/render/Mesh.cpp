/*
 * Stores vertex streams and sub-mesh index lists, and derives tangents and bounds from them.
 * Setters replace one stream at a time without checking it against the others, so the data may
 * disagree until all are set; Validate then tells whether it fits together. Each change raises the
 * revision, and changes that can move vertices also drop the cached bounds, which GetBounds
 * rebuilds on the next call.
 */
#include "platform/render/Mesh.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine {
namespace {

// GetIndices returns a reference, so its failure case needs a list that outlives the call.
const std::vector<int>& NoIndices() {
    static const std::vector<int> none;
    return none;
}

// Any unit vector at right angles to `normal`, for triangles whose uvs give no direction.
glm::vec3 AnyPerpendicular(const glm::vec3& normal) {
    // The axis must not be parallel to the normal, or the cross product is zero and can't be
    // normalized. The normal (1, 0, 0) therefore takes the Y axis and gives (0, 0, -1).
    const glm::vec3 axis = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(axis, normal));
}

std::optional<std::string> StreamLengthProblem(const char* stream, std::size_t count,
                                               std::size_t vertexCount) {
    // An empty stream counts as left out, which is allowed; otherwise it needs one value per
    // position.
    if (count == 0 || count == vertexCount) {
        return std::nullopt;
    }
    return "has " + std::to_string(count) + " " + stream + " for " + std::to_string(vertexCount) +
           " vertices";
}

}  // namespace

void SubMesh::VisitFields(FieldVisitor& visitor) {
    visitor("indices", indices);
}

void Mesh::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("positions", positions);
    visitor("normals", normals);
    visitor("uvs", uvs);
    visitor("tangents", tangents);
    visitor("subMeshes", subMeshes);
    // The visitor may have written new streams, so every visit drops the cached box and counts as
    // a change.
    bounds.reset();
    ++revision;
}

void Mesh::SetPositions(std::vector<glm::vec3> values) {
    positions = std::move(values);
    bounds.reset();
    ++revision;
}

void Mesh::SetNormals(std::vector<glm::vec3> values) {
    normals = std::move(values);
    ++revision;
}

void Mesh::SetUvs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    ++revision;
}

void Mesh::SetTangents(std::vector<glm::vec4> values) {
    tangents = std::move(values);
    ++revision;
}

const std::vector<int>& Mesh::GetIndices(int subMesh) const {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        Log::Error("Mesh::GetIndices(): sub-mesh " + std::to_string(subMesh) +
                       " does not exist; the mesh has " + std::to_string(GetSubMeshCount()),
                   this);
        return NoIndices();
    }
    return subMeshes[static_cast<std::size_t>(subMesh)].indices;
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) {
        Log::Error("Mesh::SetSubMeshCount(): the count " + std::to_string(count) +
                       " is negative; give 0 or more",
                   this);
        return;
    }
    // Sub-meshes below the new count keep their indices, those above it are lost, and added ones
    // start empty.
    subMeshes.resize(static_cast<std::size_t>(count));
    ++revision;
}

void Mesh::SetIndices(int subMesh, std::vector<int> indices) {
    if (subMesh < 0 || subMesh >= GetSubMeshCount()) {
        Log::Error("Mesh::SetIndices(): sub-mesh " + std::to_string(subMesh) +
                       " does not exist; call SetSubMeshCount() first",
                   this);
        return;
    }
    subMeshes[static_cast<std::size_t>(subMesh)].indices = std::move(indices);
    ++revision;
}

void Mesh::RecalculateTangents() {
    // The loops below index the streams unchecked and rely on this. Old tangents are checked too:
    // after a change of vertex count, clear them first or the call stops here.
    if (const std::optional<std::string> problem = Validate()) {
        Log::Error("Mesh::RecalculateTangents(): the mesh " + *problem, this);
        return;
    }
    // Validate accepts missing normals and uvs, but the calculation reads both for every vertex.
    if (normals.size() != positions.size() || uvs.size() != positions.size()) {
        Log::Error("Mesh::RecalculateTangents(): the mesh needs normals and uvs for every vertex",
                   this);
        return;
    }
    std::vector<glm::vec3> alongU(positions.size(), glm::vec3(0.0f));
    std::vector<glm::vec3> alongV(positions.size(), glm::vec3(0.0f));
    for (const SubMesh& subMesh : subMeshes) {
        for (std::size_t i = 0; i + 2 < subMesh.indices.size(); i += 3) {
            const std::size_t a = static_cast<std::size_t>(subMesh.indices[i]);
            const std::size_t b = static_cast<std::size_t>(subMesh.indices[i + 1]);
            const std::size_t c = static_cast<std::size_t>(subMesh.indices[i + 2]);
            const glm::vec3 e1 = positions[b] - positions[a];
            const glm::vec3 e2 = positions[c] - positions[a];
            const glm::vec2 d1 = uvs[b] - uvs[a];
            const glm::vec2 d2 = uvs[c] - uvs[a];
            // Solves e1 = u * d1.x + v * d1.y and e2 = u * d2.x + v * d2.y for the directions in
            // which each uv coordinate grows. With e1 = (0, 2, 0), d1 = (0, 1), e2 = (2, 2, 0), d2
            // = (1, 1) the determinant is -1, u is (2, 0, 0) and v is (0, 2, 0).
            const float determinant = d1.x * d2.y - d2.x * d1.y;
            // Uvs that fall on a line or a point have no such directions, and dividing would blow
            // up; the triangle adds nothing to its corners.
            if (std::abs(determinant) < 1e-12f) {
                continue;
            }
            const glm::vec3 u = (e1 * d2.y - e2 * d1.y) / determinant;
            const glm::vec3 v = (e2 * d1.x - e1 * d2.x) / determinant;
            for (const std::size_t corner : {a, b, c}) {
                // Vertices shared between triangles, even across sub-meshes, sum their directions
                // and so get a blended tangent.
                alongU[corner] += u;
                alongV[corner] += v;
            }
        }
    }
    tangents.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& n = normals[i];
        // Removes the part along the normal, leaving the tangent at right angles to it; this needs
        // normals of unit length.
        glm::vec3 t = alongU[i] - n * glm::dot(n, alongU[i]);
        t = glm::length(t) > 1e-12f ? glm::normalize(t) : AnyPerpendicular(n);
        // For normal (0, 0, -1) and tangent (1, 0, 0) the cross product is (0, -1, 0); if v grows
        // along +Y, the dot product is negative and w is -1.
        const float w = glm::dot(glm::cross(n, t), alongV[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = glm::vec4(t, w);
    }
    ++revision;
}

const Bounds& Mesh::GetBounds() const {
    if (!bounds) {
        if (positions.empty()) {
            bounds = Bounds();
        } else {
            // Starting from a real vertex rather than zero keeps the origin out of the box of a
            // mesh that lies away from it.
            glm::vec3 min = positions.front();
            glm::vec3 max = positions.front();
            for (const glm::vec3& p : positions) {
                min = glm::min(min, p);
                max = glm::max(max, p);
            }
            bounds = Bounds::FromMinMax(min, max);
        }
    }
    return *bounds;
}

std::optional<std::string> Mesh::Validate() const {
    const std::size_t vertexCount = positions.size();
    if (auto problem = StreamLengthProblem("normals", normals.size(), vertexCount))
        return problem;
    if (auto problem = StreamLengthProblem("uvs", uvs.size(), vertexCount))
        return problem;
    if (auto problem = StreamLengthProblem("tangents", tangents.size(), vertexCount))
        return problem;
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        const std::vector<int>& indices = subMeshes[s].indices;
        if (indices.size() % 3 != 0) {
            return "sub-mesh " + std::to_string(s) + " has " + std::to_string(indices.size()) +
                   " indices, which is not a whole number of triangles";
        }
        for (std::size_t i = 0; i < indices.size(); ++i) {
            if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount) {
                return "sub-mesh " + std::to_string(s) + " index " + std::to_string(i) +
                       " refers to vertex " + std::to_string(indices[i]) + " of " +
                       std::to_string(vertexCount);
            }
        }
    }
    return std::nullopt;
}

}  // namespace Engine
