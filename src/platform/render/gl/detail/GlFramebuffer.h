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

    // (Re)creates the buffers when the size, depth, sample count or lender differ; the reason
    // when GL refuses. With a `lender` of the same format (multisampled, drawing buffers of its
    // own), only the resolved picture is this one's: drawing goes into the lender's multisampled
    // buffers, which at 1280 x 720 and 4 samples are 30 MB the software renderer keeps in memory.
    [[nodiscard]] std::string Prepare(int width, int height, int depthBits, int samples,
                                      GlFramebuffer* lender = nullptr);
    void BindForDrawing();
    // Copies the multisampled picture into the one read-backs read.
    void Resolve() const;
    void BindForReading() const;

    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] bool HasPicture() const { return drawn; }
    void MarkDrawn() { drawn = true; }

    // Whether this one has multisampled drawing buffers of its own in this format to lend.
    [[nodiscard]] bool CanLend(int width, int height, int depthBits, int samples) const;
    // Whether `borrower` drew last into this one's drawing buffers, so they still hold its
    // picture.
    [[nodiscard]] bool HoldsPictureOf(const GlFramebuffer& borrower) const {
        return drawUser == &borrower;
    }
    [[nodiscard]] bool BorrowsFrom(const GlFramebuffer& other) const { return lender == &other; }

private:
    void Free();
    [[nodiscard]] GLuint DrawFramebuffer() const {
        return lender ? lender->drawFramebuffer : drawFramebuffer;
    }

    int width = 0;
    int height = 0;
    int depthBits = -1;
    int samples = 0;
    bool drawn = false;
    GlFramebuffer* lender = nullptr;
    // Who drew last into the drawing buffers this one owns (itself or a borrower).
    const GlFramebuffer* drawUser = nullptr;
    GLuint drawFramebuffer = 0;
    GLuint drawColor = 0;
    GLuint drawDepth = 0;
    GLuint resolveFramebuffer = 0;
    GLuint resolveColor = 0;
};

}  // namespace Engine::GlDetail
