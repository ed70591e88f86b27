#pragma once
// An off-screen picture with a depth buffer: drawn multisampled, then resolved into a plain
// colour buffer that read-backs copy from. Backend-internal.

#include <string>

#include "platform/render/gl/detail/GlApi.h"

namespace Engine::GlDetail {

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)creates the buffers when the size, depth or sample count differ; the reason when GL
    // refuses.
    [[nodiscard]] std::string Prepare(int width, int height, int depthBits, int samples);
    void BindForDrawing() const;
    // Copies the multisampled picture into the one read-backs read.
    void Resolve() const;
    void BindForReading() const;

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] bool HasPicture() const { return drawn; }
    void MarkDrawn() { drawn = true; }

private:
    void Free();

    int width = 0;
    int height = 0;
    int depthBits = -1;
    int samples = 0;
    bool drawn = false;
    GLuint drawFramebuffer = 0;
    GLuint drawColor = 0;
    GLuint drawDepth = 0;
    GLuint resolveFramebuffer = 0;
    GLuint resolveColor = 0;
};

}  // namespace Engine::GlDetail
