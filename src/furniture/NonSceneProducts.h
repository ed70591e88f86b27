#pragma once
// A list of products kept with authored data outside the scene; nothing reads it at run time.

#include <vector>

#include "furniture/KorvanProduct.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Furniture {

class NonSceneProducts : public Engine::Component {
    KORVAN_OBJECT(NonSceneProducts, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Engine::Ref<KorvanProduct>> products;
};

}  // namespace Furniture
