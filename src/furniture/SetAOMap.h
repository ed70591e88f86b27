#pragma once
// Gives the renderer on the same object an ambient-occlusion texture through its property
// block, leaving the shared materials untouched.

#include "platform/reflect/Ref.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"

namespace Furniture {

class SetAOMap : public Engine::Component {
    KORVAN_OBJECT(SetAOMap, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<Engine::Texture> ambientOcclusionMap;

protected:
    void OnCreate() override;
};

}  // namespace Furniture
