#pragma once
// The renderer of unit tests and tools without a GPU: records nothing and draws nothing, so
// read-backs give black pictures of the asked size.

#include "platform/render/Renderer.h"

namespace Engine {

class NullRenderer final : public Renderer {
public:
    void Render(const Camera&) override {}
    bool ReadPixels(const RenderTarget* source, int x, int y, Image& picture) override;
    void Release(const RenderTarget&) override {}
    [[nodiscard]] std::string_view GetName() const override { return "none"; }
};

}  // namespace Engine
