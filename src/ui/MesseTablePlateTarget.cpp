#include "ui/MesseTablePlateTarget.h"

#include "platform/scene/SceneObject.h"

namespace Ui {

Engine::Ref<Engine::SceneObject> MesseTablePlateTarget::target;

void MesseTablePlateTarget::OnFrame() {
    target = &GetObject();
}

}  // namespace Ui
