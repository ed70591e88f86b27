#include "dvar/DVarTextureExtensions.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/Picture.h"

namespace Dvar {

namespace {

// Takes the box's size on the driving side; the widget's aspect gives the other side.
void Drive(Engine::Picture& target, bool byWidth, const Engine::Widget& anchor) {
    // The box's own size, not scale x picture size: that product can land just under a whole
    // number and lose a pixel to the integer part.
    if (byWidth) {
        target.keepAspectRatio = Engine::AspectRatioSource::BasedOnWidth;
        target.SetWidth(std::trunc(anchor.width));
    } else {
        target.keepAspectRatio = Engine::AspectRatioSource::BasedOnHeight;
        target.SetHeight(std::trunc(anchor.height));
    }
}

}  // namespace

void DVarTextureExtensions::ScaleToFit(Engine::Picture* target, const Engine::Widget* anchor,
                                       DVarTextureScaleMode mode) {
    if (target == nullptr) {
        Engine::Log::Warning(
            "DVarTextureExtensions::ScaleToFit(): no picture widget given; pass the widget that "
            "shows the picture");
        return;
    }
    target->DetachAnchors();
    const Engine::Texture* picture = target->GetMainTexture();
    if (picture == nullptr || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) {
        return;
    }
    if (mode != DVarTextureScaleMode::Fill && mode != DVarTextureScaleMode::Limit) {
        return;
    }
    if (anchor == nullptr) {
        return;
    }
    const double pictureWidth = picture->GetWidth();
    const double pictureHeight = picture->GetHeight();
    target->aspectRatio = static_cast<float>(pictureWidth / pictureHeight);
    // rH = anchor height / H against rW = anchor width / W, cross-multiplied so that equal
    // scales compare equal.
    const double heightScaled = static_cast<double>(anchor->height) * pictureWidth;
    const double widthScaled = static_cast<double>(anchor->width) * pictureHeight;
    if (mode == DVarTextureScaleMode::Fill) {
        Drive(*target, heightScaled <= widthScaled, *anchor);
    } else {
        Drive(*target, !(heightScaled < widthScaled), *anchor);
    }
}

}  // namespace Dvar
