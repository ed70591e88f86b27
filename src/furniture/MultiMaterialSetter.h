#pragma once
// Sets one material through several material setters; meant to be bound to events in authored
// data.

#include <vector>

#include "furniture/MaterialSetter.h"

namespace Furniture {

class MultiMaterialSetter : public Engine::Component {
    KORVAN_OBJECT(MultiMaterialSetter, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Engine::Ref<MaterialSetter>> materialSetters;

    void SetMaterials(Engine::Material* mat);
};

}  // namespace Furniture
