#pragma once
// Sets the first shared material of one renderer; meant to be bound to events in authored data.

#include "platform/reflect/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace Furniture {

class MaterialSetter : public Engine::Component {
    KORVAN_OBJECT(MaterialSetter, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::MeshRenderer> renderer;

    void SetMaterial(Engine::Material* sharedMaterial);
};

}  // namespace Furniture
