/*
 * Enters the orbit camera, its on-screen controls and IgnoreCameraControls in the type registry,
 * and ties ZoomSlider's OnSliderChanged to a string name. Lookups go by that string, so it must
 * stay the same even if the C++ method is renamed.
 */
#include "camera/CameraTypes.h"

#include "camera/IgnoreCameraControls.h"
#include "camera/MOPZCamera.h"
#include "camera/OrbitThumb.h"
#include "camera/PanBtn.h"
#include "camera/ZoomBtn.h"
#include "camera/ZoomSlider.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"

namespace StandardConfigurator {

void RegisterCameraTypes() {
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<MOPZCamera>();
    registry.Register<OrbitThumb>();
    registry.Register<PanBtn>();
    registry.Register<ZoomBtn>();
    registry.Register<ZoomSlider>();
    registry.Register<IgnoreCameraControls>();
    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<ZoomSlider>("OnSliderChanged", &ZoomSlider::OnSliderChanged);
}

}  // namespace StandardConfigurator
