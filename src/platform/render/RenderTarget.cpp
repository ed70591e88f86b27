/*
 * Passes the base asset's fields, then the size and depth bits, to a visitor.
 */
#include "platform/render/RenderTarget.h"

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

void RenderTarget::VisitFields(FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("width", width);
    visitor("height", height);
    visitor("depthBits", depthBits);
}

}  // namespace Engine
