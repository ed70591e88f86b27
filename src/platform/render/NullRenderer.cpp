/*
 * Answers read-backs by zeroing every byte of the given picture, alpha included, and reporting
 * success.
 */
#include "platform/render/NullRenderer.h"

#include <algorithm>

#include "platform/codec/Image.h"

namespace Engine {

bool NullRenderer::ReadPixels(const RenderTarget*, int, int, Image& picture) {
    std::fill(picture.Pixels().begin(), picture.Pixels().end(), std::uint8_t{0});
    return true;
}

}  // namespace Engine
