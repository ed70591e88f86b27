#include "ui/MesseTablePlateTarget.h"

#include "platform/scene/SceneObject.h"

Engine::Ref<Engine::SceneObject> MesseTablePlateTarget::target;

void MesseTablePlateTarget::OnFrame() {
    target = &GetObject();
}
