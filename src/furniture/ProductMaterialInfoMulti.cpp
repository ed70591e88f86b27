/*
 * Shows a finish by rewriting the renderer's material instances from a prepared set instead of
 * assigning one shared material. The finish is looked up among the extra finishes, and its
 * position there picks the set; a material without a set goes to the base class.
 */
#include "furniture/ProductMaterialInfoMulti.h"

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Furniture {

void ProductMaterialInfoMulti::VisitFields(Engine::FieldVisitor& visitor) {
    ProductMaterialInfo::VisitFields(visitor);
    visitor("replacements", replacements);
}

void ProductMaterialInfoMulti::ChangeMaterial(Engine::Material* sharedMaterial) {
    Engine::MeshRenderer* target = renderer();
    if (target == nullptr)
        return;
    // The list's size stands for "not found", since no valid index reaches it.
    std::size_t found = extraMaterials.size();
    for (std::size_t i = 0; i < extraMaterials.size(); ++i) {
        if (extraMaterials[i] && extraMaterials[i]->material.Get() == sharedMaterial) {
            found = i;
            break;
        }
    }
    // Falls back also when the set is missing: with three extras and two replacements, the third
    // extra has index 2 and is applied as a plain shared material.
    if (found == extraMaterials.size() || found >= replacements.size()) {
        const std::string name = sharedMaterial != nullptr ? sharedMaterial->name : "none";
        Engine::Log::Warning("Material " + name + " not found in extraMaterials array", this);
        ProductMaterialInfo::ChangeMaterial(sharedMaterial);
        return;
    }
    const std::vector<Engine::Material*> instances = target->GetMaterials();
    const std::vector<Engine::Ref<Engine::Material>>& set = replacements[found].mats;
    // Stops at the shorter list; material slots beyond the set keep their look.
    for (std::size_t j = 0; j < set.size() && j < instances.size(); ++j) {
        if (instances[j] == nullptr || !set[j])
            continue;
        instances[j]->shader = set[j]->shader;
        instances[j]->CopyPropertiesFromMaterial(*set[j]);
        // Has to follow the copy, which would otherwise overwrite this product's own occlusion map
        // with the one from the set.
        instances[j]->SetTexture("_OcclusionMap", ambientOcclusionMap.Get());
    }
}

}  // namespace Furniture
