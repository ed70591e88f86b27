#pragma once
// A vertex array for streams of quads (four vertices each, drawn as two triangles) rebuilt
// every frame, with the index pattern shared by all of them grown as needed. The pass that
// owns it declares the vertex layout. Backend-internal.

#include <cstddef>

#include "platform/render/gl/detail/GlApi.h"

namespace Engine::GlDetail {

class GlQuadBuffer {
public:
    GlQuadBuffer();
    ~GlQuadBuffer();
    GlQuadBuffer(const GlQuadBuffer&) = delete;
    GlQuadBuffer& operator=(const GlQuadBuffer&) = delete;

    // Binds the vertex array and the vertex buffer, for declaring attributes and for drawing.
    void Bind() const;
    // Replaces the vertices (bound first) with `quads` quads of `bytes` in all.
    void Upload(const void* data, std::size_t bytes, std::size_t quads);
    void Draw(std::size_t firstQuad, std::size_t quadCount) const;

private:
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::size_t indexedQuads = 0;
};

}  // namespace Engine::GlDetail
