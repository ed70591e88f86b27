/*
 * Owns the GL buffers of one off-screen picture and carries it from drawing to reading. Prepare
 * has to succeed first; then BindForDrawing, the draw calls, Resolve and BindForReading follow in
 * that order. With samples above 0 the drawing and reading framebuffers differ, and with 0 one
 * framebuffer serves both. A borrower draws into its lender's buffers and keeps just a resolve
 * buffer of its own, so it must resolve before anyone else draws there, and the lender must
 * outlive it.
 */
#include "platform/render/gl/detail/GlFramebuffer.h"

namespace Engine::GlDetail {
namespace {

// Rounds up to the next depth format: 17 to 24 bits give 24, and more gives 32-bit float.
GLenum DepthFormat(int bits) {
    if (bits <= 16) {
        return GL_DEPTH_COMPONENT16;
    }
    return bits <= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32F;
}

std::string Completeness(GLenum target) {
    const GLenum status = glCheckFramebufferStatus(target);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        return {};
    }
    return "the framebuffer is incomplete (status " + std::to_string(status) + ")";
}

}  // namespace

GlFramebuffer::~GlFramebuffer() {
    Free();
}

// GL ignores the name 0 in deletes, so this also works on a partly built object, and zeroing the
// names lets it run twice.
void GlFramebuffer::Free() {
    // The lender's mark has to go while the pointer is still known, or HoldsPictureOf would go on
    // matching this address.
    if (lender != nullptr && lender->drawUser == this) {
        lender->drawUser = nullptr;
    }
    lender = nullptr;
    drawUser = nullptr;
    glDeleteFramebuffers(1, &drawFramebuffer);
    glDeleteFramebuffers(1, &resolveFramebuffer);
    glDeleteRenderbuffers(1, &drawColor);
    glDeleteRenderbuffers(1, &drawDepth);
    glDeleteRenderbuffers(1, &resolveColor);
    drawFramebuffer = resolveFramebuffer = drawColor = drawDepth = resolveColor = 0;
    drawn = false;
}

// Borrowers are refused, so no chain of lenders forms, and so are single-sampled pictures, whose
// drawing buffer is also the one read.
bool GlFramebuffer::CanLend(int otherWidth, int otherHeight, int otherDepthBits,
                            int otherSamples) const {
    return lender == nullptr && drawFramebuffer != 0 && samples > 0 && otherWidth == width &&
           otherHeight == height && otherDepthBits == depthBits && otherSamples == samples;
}

std::string GlFramebuffer::Prepare(int newWidth, int newHeight, int newDepthBits, int newSamples,
                                   GlFramebuffer* newLender) {
    if (newLender != nullptr &&
        !newLender->CanLend(newWidth, newHeight, newDepthBits, newSamples)) {
        newLender = nullptr;
    }
    // Tests the one framebuffer that must exist in the current mode; a failed Prepare leaves both
    // at 0, so the next call tries again.
    const bool ready = lender != nullptr ? resolveFramebuffer != 0 : drawFramebuffer != 0;
    if (ready && newWidth == width && newHeight == height && newDepthBits == depthBits &&
        newSamples == samples && newLender == lender) {
        return {};
    }
    // Runs before the fields change, since it needs the old lender.
    Free();
    width = newWidth;
    height = newHeight;
    depthBits = newDepthBits;
    samples = newSamples;
    lender = newLender;

    std::string problem;
    if (lender == nullptr) {
        glGenFramebuffers(1, &drawFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
        glGenRenderbuffers(1, &drawColor);
        glBindRenderbuffer(GL_RENDERBUFFER, drawColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &drawDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, drawDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(depthBits),
                                             width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      drawDepth);
        }
        problem = Completeness(GL_FRAMEBUFFER);
    }
    if (problem.empty() && samples > 0) {
        glGenFramebuffers(1, &resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        glGenRenderbuffers(1, &resolveColor);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  resolveColor);
        problem = Completeness(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!problem.empty()) {
        Free();
        width = height = 0;
    }
    return problem;
}

// The mark goes on the owner of the buffers: when B borrows from A and draws, A holds B's picture
// and no longer its own.
void GlFramebuffer::BindForDrawing() {
    (lender ? lender : this)->drawUser = this;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glViewport(0, 0, width, height);
}

void GlFramebuffer::Resolve() const {
    if (resolveFramebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, DrawFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    // GL ES resolves multisampled buffers only between equal rectangles, hence the same size on
    // both sides.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlFramebuffer::BindForReading() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER,
                      resolveFramebuffer != 0 ? resolveFramebuffer : drawFramebuffer);
}

}  // namespace Engine::GlDetail
