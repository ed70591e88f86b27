#pragma once
// An OpenGL ES 3.0 context through EGL on Mesa's surfaceless platform: no display server or
// window is needed, so headless sessions, tests and CI draw the same way, on a GPU or in
// software.

#include <memory>
#include <string>

namespace Engine {

class GlContext {
public:
    struct CreateResult;

    // A context made current on the calling thread, or the reason there is none.
    [[nodiscard]] static CreateResult Create();

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // False, with an error logged, when EGL refuses (a lost context).
    bool MakeCurrent() const;

private:
    GlContext() = default;

    // EGLDisplay and EGLContext, kept opaque so no EGL header leaks out of the backend.
    void* display = nullptr;
    void* context = nullptr;
};

struct GlContext::CreateResult {
    std::unique_ptr<GlContext> context;
    // Set when there is no context: which EGL step failed, its error and what to install.
    std::string error;

    explicit operator bool() const { return context != nullptr; }
};

}  // namespace Engine
