#pragma once
// The leg set that carries a product: surface placement presses the product against the lower
// edge of its surface with a gap of this height.

#include "platform/scene/Component.h"

namespace Furniture {

class Legs : public Engine::Component {
    KORVAN_OBJECT(Legs, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Metres.
    float height = 0;
};

}  // namespace Furniture
