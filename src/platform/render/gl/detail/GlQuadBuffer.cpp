/*
 * Streams quads to GL with one growing index buffer, so callers supply just four vertices per
 * quad. Upload binds the vertex array and Draw relies on it still being bound; if another array
 * was bound in between, Bind has to come first.
 */
#include "platform/render/gl/detail/GlQuadBuffer.h"

#include <algorithm>
#include <vector>

namespace Engine::GlDetail {

GlQuadBuffer::GlQuadBuffer() {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    // The element binding belongs to the vertex array, so it is made once here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBindVertexArray(0);
}

GlQuadBuffer::~GlQuadBuffer() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
}

void GlQuadBuffer::Bind() const {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
}

void GlQuadBuffer::Upload(const void* data, std::size_t bytes, std::size_t quads) {
    Bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    if (quads <= indexedQuads) {
        return;
    }
    // Grows at least twofold, so slowly rising counts rarely rebuild the indices: from 10, a need
    // for 11 gives 20 and one for 50 gives 50.
    indexedQuads = std::max(quads, indexedQuads * 2);
    std::vector<GLuint> indices;
    indices.reserve(indexedQuads * 6);
    for (GLuint quad = 0; quad < indexedQuads; ++quad) {
        const GLuint first = quad * 4;
        // Quad 1 gives 4, 5, 6 and 4, 6, 7, so its corners must come in order around the edge.
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlQuadBuffer::Draw(std::size_t firstQuad, std::size_t quadCount) const {
    // The offset is in bytes: quad 3 starts at index 18, byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstQuad * 6 * sizeof(GLuint)));
}

}  // namespace Engine::GlDetail
