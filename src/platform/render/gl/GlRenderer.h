#pragma once
// The OpenGL ES 3.0 backend: for each camera the lit scene pass, the soft contact shadows and
// the UI roots drawn through it, into its target or into an off-screen screen picture,
// multisampled, with read-back. Runs headless through EGL or on a window's context; only
// GLES 3.0 features, so the same passes serve WebGL2 later.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace Engine {

class GlRenderer final : public Renderer {
public:
    struct CreateResult;

    // Samples per pixel for edge smoothing, capped by what the driver offers; 0 for none.
    [[nodiscard]] static CreateResult Create(int samples = 4);
    // On a context someone else owns (a window's), current on this thread now. `makeCurrent`
    // makes it current again before GL work, as another renderer's context may have taken over;
    // false when it cannot.
    [[nodiscard]] static CreateResult CreateOnCurrentContext(std::function<bool()> makeCurrent,
                                                             int samples = 4);

    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const Camera& camera) override;
    void BeginFrame() override;
    void EndFrame() override;
    bool ReadPixels(const RenderTarget* source, int x, int y, Image& picture) override;
    void Release(const RenderTarget& target) override;
    [[nodiscard]] std::string_view GetName() const override { return "OpenGL ES 3.0"; }

    // The GL renderer, version and vendor strings.
    [[nodiscard]] const std::string& GetDescription() const;

    // Soft darkening on the floor under renderers that cast shadows; on by default.
    void SetContactShadows(bool on);
    [[nodiscard]] bool HasContactShadows() const;

    // Copies the screen picture into the current context's default framebuffer of that size
    // (a window's back buffer), scaled when the sizes differ. False when the screen holds no
    // picture yet.
    bool PresentScreen(int width, int height);

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);
    [[nodiscard]] static CreateResult Finish(std::unique_ptr<State> state, int samples);
    [[nodiscard]] bool MakeCurrent() const;

    std::unique_ptr<State> state;
};

struct GlRenderer::CreateResult {
    std::unique_ptr<GlRenderer> renderer;
    // Set when there is no renderer: why EGL or GL refused.
    std::string error;

    explicit operator bool() const { return renderer != nullptr; }
};

}  // namespace Engine
