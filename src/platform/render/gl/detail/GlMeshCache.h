#pragma once
// GPU copies of meshes: one vertex array per mesh, uploaded on first use and again when the
// mesh's revision changes; copies of destroyed meshes are freed. Backend-internal.

#include <unordered_map>
#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/render/gl/detail/GlApi.h"

namespace Engine {
class Mesh;
}

namespace Engine::GlDetail {

struct GlMesh {
    struct Range {
        GLsizei first = 0;
        GLsizei count = 0;
    };
    RefBase source;
    int revision = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::vector<Range> subMeshes;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // None for a mesh whose data is unusable (logged once per revision).
    [[nodiscard]] const GlMesh* Get(const Mesh& mesh);
    // Frees the copies of meshes that are gone.
    void Collect();

private:
    std::unordered_map<const Mesh*, GlMesh> entries;
};

}  // namespace Engine::GlDetail
