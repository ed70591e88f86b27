/*
 * Sets both objects once from a single mobile test, so the two end up opposite; the desktop kind
 * returns before either is touched.
 */
#include "ui/DeviceToggle.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "ui/RuntimePlatform.h"

namespace Ui {

namespace {

// Either object may be left unset; the other is still switched.
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

void DeviceToggle::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("web", web);
    visitor("mobile", mobile);
}

void DeviceToggle::OnFirstFrame() {
    if (RuntimePlatform::Current() == RuntimePlatform::Kind::Desktop)
        return;
    const bool onMobile = RuntimePlatform::IsMobile();
    SetActive(web, !onMobile);
    SetActive(mobile, onMobile);
}

}  // namespace Ui
