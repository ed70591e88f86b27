#pragma once
// Sizes a picture widget into a reference box by the aspect of the picture it shows.

#include "dvar/DVarTextureScaleMode.h"
#include "platform/ui/Fwd.h"

namespace Dvar {

class DVarTextureExtensions {
public:
    // Always detaches `target` from its layout anchors. Then, for Fill and Limit with an anchor
    // and a picture of some size: Fill covers the anchor's box (the side with the smaller scale
    // takes the box's size), Limit fits inside it (the side with the larger scale does); the
    // other side follows the picture's aspect. Equal scales let the width drive.
    static void ScaleToFit(Engine::Picture* target, const Engine::Widget* anchor,
                           DVarTextureScaleMode mode);
};

}  // namespace Dvar
