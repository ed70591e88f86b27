#pragma once
// A variant finish slot: each extra finish replaces the whole material set of the renderer,
// one material per material slot, by editing the renderer's own material instances.

#include <vector>

#include "furniture/ProductMaterialInfo.h"

namespace Furniture {

class ProductMaterialInfoMulti : public ProductMaterialInfo {
    KORVAN_OBJECT(ProductMaterialInfoMulti, ProductMaterialInfo)
public:
    struct Replacement {
        std::vector<Engine::Ref<Engine::Material>> mats;

        void VisitFields(Engine::FieldVisitor& visitor) { visitor("mats", mats); }
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Index-aligned with extraMaterials.
    std::vector<Replacement> replacements;

    void ChangeMaterial(Engine::Material* sharedMaterial) override;
};

}  // namespace Furniture
