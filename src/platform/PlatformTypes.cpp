/*
 * Fills the type and method registries through which authored data reaches engine classes by name.
 */
#include "platform/PlatformTypes.h"

#include "platform/ar/ArTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiTypes.h"

namespace Engine {

// Must run before authored data that names these types is read. SceneObject is registered here
// itself; the sub-folders bring their own types.
void RegisterPlatformTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<SceneObject>();
    // Layouts show and hide parts of a screen from their events.
    MethodRegistry::Instance().Register<SceneObject>("SetActive", &SceneObject::SetActive);
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterArTypes();
    RegisterUiTypes();
}

}  // namespace Engine
