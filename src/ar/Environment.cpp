/*
 * Shows or hides its whole scene object; the component created last becomes the shared instance.
 */
#include "ar/Environment.h"

#include "platform/scene/SceneObject.h"

namespace Ar {

Engine::Ref<Environment> Environment::instance;

void Environment::OnCreate() {
    instance = this;
}

void Environment::Show() {
    GetObject().SetActive(true);
}

void Environment::Hide() {
    GetObject().SetActive(false);
}

}  // namespace Ar
