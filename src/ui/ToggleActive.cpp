#include "ui/ToggleActive.h"

#include "platform/scene/SceneObject.h"

void ToggleActive::Set(bool active) {
    GetObject().SetActive(active);
}

void ToggleActive::Toggle() {
    Set(!GetObject().IsActiveSelf());
}
