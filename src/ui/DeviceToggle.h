#pragma once
// Chooses between two versions of a part of the screen by device: on its first frame, phones and
// tablets get the `mobile` object and lose the `web` one, a web page the reverse. The desktop
// build keeps both as authored.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Ui {

class DeviceToggle : public Engine::Component {
    KORVAN_OBJECT(DeviceToggle, Engine::Component)
public:
    Engine::Ref<Engine::SceneObject> web;
    Engine::Ref<Engine::SceneObject> mobile;

    // enabled, web, mobile.
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnFirstFrame() override;
};

}  // namespace Ui
