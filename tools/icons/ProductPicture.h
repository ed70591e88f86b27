#pragma once
// One product template as its menu picture: the product alone, in its default finishes, on a
// light neutral ground with the renderer's soft contact shadow, seen from a three-quarter view
// that centres it and leaves the same margin round every product.

#include <string>

#include "platform/codec/Image.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Engine {
class Renderer;
class SceneObject;
}  // namespace Engine

class ProductPicture {
public:
    ProductPicture() = delete;

    // The share of the picture's side left free on each side of the product.
    static constexpr float kMargin = 0.08f;

    struct Result {
        // RGB, `size` x `size`; empty on failure.
        Engine::Image picture;
        // Why there is no picture.
        std::string error;

        explicit operator bool() const { return error.empty(); }
    };

    // Creates the template in a world of its own (a prepared set as its records create it, on
    // the surfaces of `room`; none: sets give no picture), lets its first frames apply its
    // finishes and start products, and renders it off-screen.
    [[nodiscard]] static Result Render(Engine::Renderer& renderer,
                                       Furniture::KorvanProduct& productTemplate,
                                       const Engine::SceneObject* room, int size);
};
