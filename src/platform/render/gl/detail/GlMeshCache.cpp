/*
 * Turns meshes into vertex arrays that a draw call can bind, and keeps them keyed by mesh address.
 * Get compares the stored source handle and revision with the mesh, validates and uploads when
 * either differs, and otherwise uses the stored entry. Collect drops entries whose mesh is gone;
 * until then a returned pointer stays valid, as the map doesn't move its elements. The GL context
 * must be current throughout, the destructor included.
 */
#include "platform/render/gl/detail/GlMeshCache.h"

#include <cstddef>

#include "platform/log/Log.h"
#include "platform/render/Mesh.h"

namespace Engine::GlDetail {
namespace {

constexpr int kFloatsPerVertex = 12;

void FreeBuffers(GlMesh& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    entry.vertexArray = entry.vertexBuffer = entry.indexBuffer = 0;
}

// Position, normal, uv, tangent; streams a mesh leaves out get neutral values.
std::vector<float> Interleave(const Mesh& mesh) {
    const auto& positions = mesh.GetPositions();
    const auto& normals = mesh.GetNormals();
    const auto& uvs = mesh.GetUvs();
    const auto& tangents = mesh.GetTangents();
    std::vector<float> data;
    data.reserve(positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0);
        // With a zero tangent the lit shader has no sideways axes to tilt along, so it keeps the
        // mesh's normal.
        const glm::vec4 t = i < tangents.size() ? tangents[i] : glm::vec4(0);
        const float vertex[kFloatsPerVertex] = {positions[i].x,
                                                positions[i].y,
                                                positions[i].z,
                                                n.x,
                                                n.y,
                                                n.z,
                                                uv.x,
                                                uv.y,
                                                t.x,
                                                t.y,
                                                t.z,
                                                t.w};
        data.insert(data.end(), vertex, vertex + kFloatsPerVertex);
    }
    return data;
}

void Upload(const Mesh& mesh, GlMesh& entry) {
    const std::vector<float> vertices = Interleave(mesh);
    std::vector<GLuint> indices;
    entry.subMeshes.clear();
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const std::vector<int>& list = mesh.GetIndices(s);
        // Submeshes share one index buffer, and the first number counts indices, not bytes: lists
        // of 6 and 3 give {0, 6} and {6, 3}. The indices need no shift, since the vertices are
        // shared too.
        entry.subMeshes.push_back(
            {static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(list.size())});
        indices.insert(indices.end(), list.begin(), list.end());
    }
    // A new revision reuses the GL names and just replaces their contents.
    if (entry.vertexArray == 0) {
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // Offsets run 0, 3, 6 and 8 floats, or 0, 12, 24 and 32 bytes in a stride of 48.
    for (GLuint location = 0; location < 4; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[location]);
    }
    // Unbound so that a later index buffer binding elsewhere isn't recorded in this vertex array.
    glBindVertexArray(0);
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : entries) {
        FreeBuffers(entry);
    }
}

const GlMesh* GlMeshCache::Get(const Mesh& mesh) {
    GlMesh& entry = entries[&mesh];
    // A freed mesh's address can come back for a new one; the liveness handle tells them apart.
    if (entry.source.GetObject() != &mesh) {
        // The entry's buffers are kept for the new mesh; revision -1 forces the upload that
        // refills them.
        entry.source.Set(const_cast<Mesh*>(&mesh));
        entry.revision = -1;
    }
    if (entry.revision != mesh.GetRevision()) {
        // Stored before validation, so a bad mesh is reported once and not on every call until its
        // revision changes.
        entry.revision = mesh.GetRevision();
        if (const std::optional<std::string> problem = mesh.Validate()) {
            Log::Error("GlRenderer::Render(): the mesh " + *problem + "; it is not drawn", &mesh);
            entry.subMeshes.clear();
            return nullptr;
        }
        Upload(mesh, entry);
    }
    // Empty ranges for a mesh that has submeshes mean its last validation failed.
    return entry.subMeshes.empty() && mesh.GetSubMeshCount() > 0 ? nullptr : &entry;
}

void GlMeshCache::Collect() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.GetObject() != it->first) {
            FreeBuffers(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine::GlDetail
