/*
 * Creates and owns an OpenGL ES 3 context that needs no window or surface, for headless rendering
 * through EGL. Create() takes EGL's steps in order, stops at the first failure and returns either
 * a context or an error text. On success the context is already current on the calling thread;
 * MakeCurrent() brings it back after another has taken its place.
 */
#include "platform/render/gl/GlContext.h"

#include <string_view>

#include "platform/log/Log.h"
#include "platform/render/gl/detail/GlApi.h"

namespace Engine {
namespace {

std::string EglErrorName(EGLint code) {
    switch (code) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS:
            return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        default:
            // Unlisted codes appear in decimal, whereas EGL's headers give them in hexadecimal:
            // EGL_CONTEXT_LOST, 0x300E, shows as 12302.
            return "EGL error " + std::to_string(code);
    }
}

// eglGetError() reports on the thread's latest EGL call and resets the error, so call this right
// after the failed step, before any other EGL call.
std::string Failure(const std::string& step) {
    return "GlContext::Create(): " + step + " failed (" + EglErrorName(eglGetError()) +
           "); headless rendering needs Mesa's EGL with the surfaceless platform "
           "(libegl-mesa0, libgl1-mesa-dri)";
}

bool HasExtension(const char* list, std::string_view name) {
    // eglQueryString() gives null when the query fails, as it does for EGL_NO_DISPLAY where client
    // extensions are not supported.
    if (list == nullptr) {
        return false;
    }
    std::string_view rest(list);
    while (!rest.empty()) {
        const std::size_t end = rest.find(' ');
        // Whole words are compared, since a substring search would also accept a longer name
        // containing this one. For the last word end is npos, and substr() takes all that remains.
        if (rest.substr(0, end) == name) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return false;
}

EGLConfig ChooseConfig(EGLDisplay display) {
    // The picture lives in framebuffer objects, so any ES 3 config will do; a pbuffer-capable
    // one first because some drivers only list those.
    const EGLint withPbuffer[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT, EGL_NONE};
    // The 0 is spelled out because leaving out EGL_SURFACE_TYPE means EGL_WINDOW_BIT, which would
    // rule out configs without window support.
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                 EGL_NONE};
    for (const EGLint* attributes : {withPbuffer, anySurface}) {
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig() succeeds even when nothing matches, so count has to be checked as
        // well.
        if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0) {
            return config;
        }
    }
    return nullptr;
}

}  // namespace

GlContext::CreateResult GlContext::Create() {
    CreateResult result;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        result.error =
            "GlContext::Create(): EGL does not offer EGL_MESA_platform_surfaceless; headless "
            "rendering needs Mesa's EGL (libegl-mesa0, libgl1-mesa-dri)";
        return result;
    }
    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        result.error = Failure("eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA)");
        return result;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        result.error = Failure("eglInitialize()");
        return result;
    }
    // This extension lets eglMakeCurrent() below take EGL_NO_SURFACE for both surfaces. The
    // display's own list can be queried only after eglInitialize().
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        result.error = "GlContext::Create(): the EGL display lacks EGL_KHR_surfaceless_context";
        return result;
    }
    // eglCreateContext() makes a context for the API bound on this thread, so the binding must
    // come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        result.error = Failure("eglBindAPI(EGL_OPENGL_ES_API)");
        return result;
    }
    EGLConfig config = ChooseConfig(display);
    if (config == nullptr) {
        result.error = "GlContext::Create(): no EGL config renders OpenGL ES 3 (" +
                       EglErrorName(eglGetError()) + ")";
        return result;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        result.error = Failure("eglCreateContext(OpenGL ES 3.0)");
        return result;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        // The error is read before eglDestroyContext(), which would replace it with its own
        // result.
        result.error = Failure("eglMakeCurrent() without a surface");
        eglDestroyContext(display, context);
        return result;
    }
    auto created = std::unique_ptr<GlContext>(new GlContext());
    created->display = display;
    created->context = context;
    result.context = std::move(created);
    return result;
}

GlContext::~GlContext() {
    // EGL puts off destroying a context while it is current, so it is unbound first; a different
    // context current on this thread is left alone.
    if (eglGetCurrentContext() == context) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, context);
    // No eglTerminate: the display is shared by every context of the process, and terminating
    // it would take the other renderers' contexts with it.
}

bool GlContext::MakeCurrent() const {
    if (eglGetCurrentContext() == context) {
        return true;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        Log::Error("GlContext::MakeCurrent(): eglMakeCurrent() failed (" +
                   EglErrorName(eglGetError()) +
                   "); the GL context is lost, create a new renderer");
        return false;
    }
    return true;
}

}  // namespace Engine
