/*
 * Puts an image into a picture widget, or clears and disables the widget when the image is null.
 */
#include "ui/DealerPicture.h"

#include "dvar/DVarTextureExtensions.h"
#include "platform/render/Texture.h"
#include "platform/ui/Picture.h"

using namespace Dvar;

namespace Ui {

void DealerPicture::Show(const Engine::Ref<Engine::Picture>& picture,
                         const std::shared_ptr<Engine::Texture>& image,
                         const Engine::Ref<Engine::Widget>& box, DVarTextureScaleMode mode) {
    if (!picture) {
        return;
    }
    picture->SetMainTexture(image.get());
    picture->SetEnabled(image != nullptr);
    // The box is optional: without one the image is shown at the widget's present size.
    if (image && box) {
        DVarTextureExtensions::ScaleToFit(picture.Get(), box.Get(), mode);
    }
}

}  // namespace Ui
