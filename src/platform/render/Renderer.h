#pragma once
// What turns cameras into pictures. Backends: none (tests), OpenGL ES 3.0 through EGL
// (headless), later a window and WebGL2; code above the engine sees only this interface.

#include <string_view>

namespace Engine {

class Camera;
class Image;
class RenderTarget;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Draws what the camera sees into its target texture, or into the screen when it has none
    // (a window, or an off-screen picture of the camera's pixel size when headless).
    virtual void Render(const Camera& camera) = 0;

    // Bracket a frame's cameras (WorldRendering), so a renderer knows when the screen's
    // picture is complete and what it drew for it may serve other pictures until the next one.
    virtual void BeginFrame() {}
    virtual void EndFrame() {}

    // Copies the rectangle of `picture`'s size whose bottom-left corner is (x, y) of `source`
    // (none: the screen) into `picture`, top row first. `picture` has 3 or 4 channels. False,
    // with an error logged, when nothing has been drawn there or the rectangle does not fit.
    virtual bool ReadPixels(const RenderTarget* source, int x, int y, Image& picture) = 0;

    // Frees the GPU buffers kept for `target`; drawing into it again makes new ones.
    virtual void Release(const RenderTarget& target) = 0;

    [[nodiscard]] virtual std::string_view GetName() const = 0;
};

}  // namespace Engine
