/*
 * Toggle negates the object's own active flag, whatever its parents' state.
 */
#include "ui/ToggleActive.h"

#include "platform/scene/SceneObject.h"

namespace Ui {

void ToggleActive::Set(bool active) {
    GetObject().SetActive(active);
}

void ToggleActive::Toggle() {
    Set(!GetObject().IsActiveSelf());
}

}  // namespace Ui
