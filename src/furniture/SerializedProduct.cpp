#include "furniture/SerializedProduct.h"

namespace Furniture {

// The member order is the stored format's: scenes saved on servers are read back by it. Members
// added later come last, so readers that skip members they do not know still read the rest.

void SerializedPosition::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("x", x);
    visitor("y", y);
}

void SerializedProduct::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("productKey", productKey);
    visitor("materialKey", materialKey);
    visitor("materialKeys", materialKeys);
    visitor("suppProductIndex", suppProductIndex);
    visitor("suppAttachId", suppAttachId);
    visitor("suppAttachIndex", suppAttachIndex);
    visitor("localPos", localPos);
    visitor("flipped", flipped);
    visitor("visualToggleIndex", visualToggleIndex);
    visitor("surfaceIndex", surfaceIndex);
}

}  // namespace Furniture
