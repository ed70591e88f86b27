#pragma once
// The OpenGL ES 3.0 backend: the lit scene pass for each camera into its target or into an
// off-screen screen picture, multisampled, with read-back. Runs headless through EGL; only
// GLES 3.0 features, so the same pass serves WebGL2 later.

#include <memory>
#include <string>

#include "platform/render/Renderer.h"

namespace Engine {

class GlRenderer final : public Renderer {
public:
    struct CreateResult;

    // Samples per pixel for edge smoothing, capped by what the driver offers; 0 for none.
    [[nodiscard]] static CreateResult Create(int samples = 4);

    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const Camera& camera) override;
    bool ReadPixels(const RenderTarget* source, int x, int y, Image& picture) override;
    void Release(const RenderTarget& target) override;
    [[nodiscard]] std::string_view GetName() const override { return "OpenGL ES 3.0"; }

    // The GL renderer, version and vendor strings.
    [[nodiscard]] const std::string& GetDescription() const;

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

struct GlRenderer::CreateResult {
    std::unique_ptr<GlRenderer> renderer;
    // Set when there is no renderer: why EGL or GL refused.
    std::string error;

    explicit operator bool() const { return renderer != nullptr; }
};

}  // namespace Engine
