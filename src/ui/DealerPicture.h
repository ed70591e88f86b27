#pragma once
// Shows one of the dealer's downloaded pictures (logo, splash picture) in a picture widget,
// sized into its box by the picture's own aspect; a picture that did not arrive hides the
// widget instead of showing an empty frame.

#include <memory>

#include "dvar/DVarTextureScaleMode.h"
#include "platform/reflect/Ref.h"

namespace Engine {
class Picture;
class Texture;
class Widget;
}  // namespace Engine

namespace Ui {

struct DealerPicture {
    static void Show(const Engine::Ref<Engine::Picture>& picture,
                     const std::shared_ptr<Engine::Texture>& image,
                     const Engine::Ref<Engine::Widget>& box, Dvar::DVarTextureScaleMode mode);
};

}  // namespace Ui
