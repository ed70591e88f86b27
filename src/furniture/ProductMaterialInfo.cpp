/*
 * Offers the finishes of one renderer, or of one of its sub-meshes, and puts a chosen one on it.
 * The finishes come from two sources, the price group and the extra list, and the query methods
 * look at both. On creation the object writes its own maps into the renderer's property block,
 * shows the first price-group finish and then joins the static list behind All(); on destruction
 * it leaves that list.
 */
#include "furniture/ProductMaterialInfo.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "server/Dealer.h"

using namespace Server;

namespace Furniture {

// The list is told which member holds an object's place in it, so allIndex belongs to the list and
// should not be written elsewhere.
Engine::SlotList<ProductMaterialInfo> ProductMaterialInfo::all{&ProductMaterialInfo::allIndex};

const std::vector<ProductMaterialInfo*>& ProductMaterialInfo::All() {
    return all.Items();
}

void ProductMaterialInfo::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("group", group);
    visitor("submesh", submesh);
    visitor("ambientOcclusionMap", ambientOcclusionMap);
    visitor("normalMap", normalMap);
    visitor("groupName", groupName);
    visitor("priceGroup", priceGroup);
    visitor("extraMaterials", extraMaterials);
}

Engine::MeshRenderer* ProductMaterialInfo::renderer() {
    if (!_renderer)
        _renderer = GetComponent<Engine::MeshRenderer>();
    return _renderer.Get();
}

bool ProductMaterialInfo::HasMaterials() const {
    return priceGroup.HasMaterials() || !extraMaterials.empty();
}

// A dealer exclusion is tested first and wins over both sources. Without a dealer, or before its
// data is there, nothing is excluded.
bool ProductMaterialInfo::HasMaterial(const KorvanMaterial& m) const {
    if (const Dealer* dealer = Dealer::GetInstance(); dealer != nullptr && dealer->data) {
        if (dealer->data->MaterialExcludes().count(m.NameKey()) != 0)
            return false;
    }
    // Price-group finishes are matched by id, extras further down by address: a second object with
    // the same id does not count as an extra.
    if (priceGroup.HasMaterial(m.id))
        return true;
    return std::any_of(
        extraMaterials.begin(), extraMaterials.end(),
        [&m](const Engine::Ref<KorvanMaterial>& extra) { return extra.Get() == &m; });
}

std::vector<KorvanMaterial*> ProductMaterialInfo::GetMaterials() const {
    std::vector<KorvanMaterial*> list = priceGroup.GetMaterials();
    // Extras are appended without asking for the dealer's exclusions, so this list can hold a
    // finish that HasMaterial refuses.
    for (const Engine::Ref<KorvanMaterial>& extra : extraMaterials)
        list.push_back(extra.Get());
    return list;
}

void ProductMaterialInfo::ChangeMaterial(Engine::Material* sharedMaterial) {
    Engine::MeshRenderer* target = renderer();
    if (target == nullptr)
        return;
    std::vector<Engine::Ref<Engine::Material>>& slots = target->sharedMaterials;
    // With two material slots, -1 fills both, 0 or 1 fills that one, and 2 or -2 ends in the error
    // below with nothing changed.
    if (submesh == -1) {
        for (Engine::Ref<Engine::Material>& slot : slots)
            slot = sharedMaterial;
    } else if (submesh >= 0 && submesh < static_cast<int>(slots.size())) {
        slots[static_cast<std::size_t>(submesh)] = sharedMaterial;
    } else {
        Engine::Log::Error("Attempted to change submesh " + std::to_string(submesh) + " but only " +
                               std::to_string(slots.size()) + " available",
                           this);
    }
}

void ProductMaterialInfo::OnCreate() {
    if (Engine::MeshRenderer* target = renderer()) {
        // The current block is read, amended and written back, so properties set by others
        // survive. Reading and writing must use the same submesh choice.
        Engine::MaterialPropertyBlock block =
            submesh >= 0 ? target->GetPropertyBlock(submesh) : target->GetPropertyBlock();
        if (ambientOcclusionMap)
            block.SetTexture("_OcclusionMap", ambientOcclusionMap.Get());
        if (normalMap)
            block.SetTexture("_BumpMap", normalMap.Get());
        if (submesh >= 0)
            target->SetPropertyBlock(block, submesh);
        else
            target->SetPropertyBlock(block);
    }
    // The call is virtual, so a derived slot applies its first finish in its own way.
    if (KorvanMaterial* first = priceGroup.FirstMaterial())
        ChangeMaterial(first->material.Get());
    all.Add(*this);
}

void ProductMaterialInfo::OnDestroy() {
    all.Remove(*this);
}

}  // namespace Furniture
