#include "platform/render/gl/GlContext.h"

// In the browser every GL context belongs to a canvas (the page's window); there is no
// off-screen context of its own, so headless rendering is a desktop matter.
namespace Engine {

GlContext::CreateResult GlContext::Create() {
    CreateResult result;
    result.error =
        "GlContext::Create(): a web page has no headless GL context; draw on the page's canvas";
    return result;
}

GlContext::~GlContext() = default;

bool GlContext::MakeCurrent() const {
    // Never reached: no context is ever created here.
    return display != nullptr && context != nullptr;
}

}  // namespace Engine
