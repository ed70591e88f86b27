// The furniture layer's small components and its type registration.

#include "furniture/BuildCheck.h"
#include "furniture/HingeBlocker.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "furniture/KorvanProduct.h"
#include "furniture/KorvanProductSpawner.h"
#include "furniture/KorvanSnapPoint.h"
#include "furniture/Legs.h"
#include "furniture/MaterialSetter.h"
#include "furniture/MultiMaterialSetter.h"
#include "furniture/NonSceneProducts.h"
#include "furniture/ProductMaterialInfo.h"
#include "furniture/ProductMaterialInfoMulti.h"
#include "furniture/SetAOMap.h"
#include "furniture/StackableDraggable.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/TypeRegistry.h"

namespace Furniture {

// The base class's fields are visited before the class's own, as in the other VisitFields of these
// components.
void Legs::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("height", height);
}

void NonSceneProducts::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("products", products);
}

void MaterialSetter::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("renderer", renderer);
}

// Replaces the first material slot and leaves further slots as they are. Without a renderer
// nothing happens.
void MaterialSetter::SetMaterial(Engine::Material* sharedMaterial) {
    if (!renderer)
        return;
    // front() on an empty list is undefined, so a renderer without slots gets one first.
    if (renderer->sharedMaterials.empty())
        renderer->sharedMaterials.emplace_back();
    renderer->sharedMaterials.front() = sharedMaterial;
}

void MultiMaterialSetter::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("materialSetters", materialSetters);
}

// Gives the same material to each setter, null included, and passes over empty references so that
// one gap in the list does not stop the rest.
void MultiMaterialSetter::SetMaterials(Engine::Material* mat) {
    for (const Engine::Ref<MaterialSetter>& setter : materialSetters) {
        if (setter)
            setter->SetMaterial(mat);
    }
}

void SetAOMap::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("ambientOcclusionMap", ambientOcclusionMap);
}

// Runs once, when the component is created, so a map assigned afterwards is not picked up here. It
// needs a mesh renderer and does nothing without one or without a map.
void SetAOMap::OnCreate() {
    auto* target = GetComponent<Engine::MeshRenderer>();
    if (!ambientOcclusionMap || target == nullptr)
        return;
    // The map goes into a property block set on this renderer, not into a material, so the
    // renderer's material list is left untouched.
    Engine::MaterialPropertyBlock block;
    block.SetTexture("_OcclusionMap", ambientOcclusionMap.Get());
    target->SetPropertyBlock(block);
}

// Each call enters one class into the shared registry. A new component of this layer needs its own
// line here before it can be found there.
void RegisterFurnitureTypes() {
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    types.Register<KorvanMaterial>();
    types.Register<BuildCheck>();
    types.Register<ProductMaterialInfo>();
    types.Register<ProductMaterialInfoMulti>();
    types.Register<KorvanProduct>();
    types.Register<Legs>();
    types.Register<NonSceneProducts>();
    types.Register<MaterialSetter>();
    types.Register<MultiMaterialSetter>();
    types.Register<SetAOMap>();
    types.Register<KorvanSnapPoint>();
    types.Register<KorvanDraggableSnap>();
    types.Register<KorvanDraggableSurfaceObject>();
    types.Register<StackableDraggable>();
    types.Register<HingeBlocker>();
    types.Register<KorvanProductSpawner>();
}

}  // namespace Furniture
