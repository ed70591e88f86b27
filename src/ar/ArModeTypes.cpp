/*
 * Enters the AR components in the type registry and ties three methods to string names: the
 * button's OnClick and the overlay's Show and Hide. RegisterArModeTypes has to run before anything
 * looks these types or methods up in the registries.
 */
#include "ar/ArModeTypes.h"

#include "ar/ARButton.h"
#include "ar/AROverlay.h"
#include "ar/ArAutoAttachBlocker.h"
#include "ar/ArCamera.h"
#include "ar/Environment.h"
#include "ar/KorvanMarker.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"

namespace Ar {

void RegisterArModeTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<KorvanMarker>();
    registry.Register<ArCamera>();
    registry.Register<AROverlay>();
    registry.Register<Environment>();
    registry.Register<ARButton>();
    registry.Register<ArAutoAttachBlocker>();
    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<ARButton>("OnClick", &ARButton::OnClick);
    methods.Register<AROverlay>("Show", &AROverlay::Show);
    methods.Register<AROverlay>("Hide", &AROverlay::Hide);
}

}  // namespace Ar
