#pragma once
// An off-screen picture a camera draws into instead of the window (screenshots). The renderer
// keeps the GPU buffers; this holds what it needs to make them.

#include "platform/reflect/Asset.h"

namespace Engine {

class RenderTarget final : public Asset {
    KORVAN_OBJECT(RenderTarget, Asset)
public:
    RenderTarget() = default;
    RenderTarget(int width_, int height_, int depthBits_ = 24)
        : width(width_), height(height_), depthBits(depthBits_) {}

    int width = 1280;
    int height = 720;
    // 0 for no depth buffer.
    int depthBits = 24;

    // width, height, depthBits.
    void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace Engine
