#pragma once
// Shows its target only outside the room: active exactly while no series is current (the series
// menu and AR mode), hidden while a series is furnished.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Ui {

class ActiveIfMesse : public Engine::Component {
    KORVAN_OBJECT(ActiveIfMesse, Engine::Component)
public:
    Engine::Ref<Engine::SceneObject> target;

    // enabled, target.
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnFrame() override;
};

}  // namespace Ui
