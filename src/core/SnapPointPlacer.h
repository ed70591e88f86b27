#pragma once
// An authoring aid that lays snap points out in a row; it has no behaviour at run time.

#include <glm/vec3.hpp>

#include "core/TypedVariable.h"
// The allowed-product list visits references to products, which needs the complete type.
#include "core/Product.h"
#include "platform/scene/Component.h"

namespace StandardConfigurator {

class SnapPointPlacer : public Engine::Component {
    KORVAN_OBJECT(SnapPointPlacer, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    glm::vec3 offset{0, 0.1f, 0};
    glm::vec3 rotation{0, 0, 0};
    int count = 2;
    StandardConfigurator::ProductArrayReference allowedProducts;
};

}  // namespace StandardConfigurator
