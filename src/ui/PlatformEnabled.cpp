/*
 * Sets its object's active flag from the flag of the running platform; only OnCreate reads the
 * flags, so changing one later has no effect on an object already created.
 */
#include "ui/PlatformEnabled.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "ui/RuntimePlatform.h"

namespace Ui {

void PlatformEnabled::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("webgl", webgl);
    visitor("android", android);
    visitor("ios", ios);
}

void PlatformEnabled::OnCreate() {
    switch (RuntimePlatform::Current()) {
        case RuntimePlatform::Kind::Web:
            GetObject().SetActive(webgl);
            break;
        case RuntimePlatform::Kind::Android:
            GetObject().SetActive(android);
            break;
        case RuntimePlatform::Kind::IOS:
            GetObject().SetActive(ios);
            break;
        // Desktop is listed without a default case, so compilers that check enum switches can
        // point out a newly added kind.
        case RuntimePlatform::Kind::Desktop:
            break;
    }
}

}  // namespace Ui
