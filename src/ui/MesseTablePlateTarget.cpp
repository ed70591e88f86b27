#include "ui/MesseTablePlateTarget.h"

#include "platform/scene/ProcessState.h"
#include "platform/scene/SceneObject.h"

namespace Ui {

namespace {

// Back to the start of a run: the table plate.
const bool processStateRegistered = Engine::ProcessState::Register(&MesseTablePlateTarget::Reset);

}  // namespace

Engine::Ref<Engine::SceneObject> MesseTablePlateTarget::target;

void MesseTablePlateTarget::OnFrame() {
    target = &GetObject();
}

}  // namespace Ui
