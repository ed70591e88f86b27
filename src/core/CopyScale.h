#pragma once
// Makes its object take another object's local scale every frame (a shadow or an outline that
// must grow with what it belongs to).

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace StandardConfigurator {

class CopyScale : public Engine::Component {
    KORVAN_OBJECT(CopyScale, Engine::Component)
public:
    Engine::Ref<Engine::SceneObject> target;

    // enabled, target.
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;
};

}  // namespace StandardConfigurator
