/*
 * Decides each frame which layers the AR camera draws, from whether a marker is tracked. Until it
 * succeeds, OnFrame also looks under the camera for the runtime's video background and moves it to
 * its own layer.
 */
#include "ar/ArCamera.h"

#include "ar/KorvanMarker.h"
#include "platform/ar/VideoBackground.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

namespace Ar {

Engine::Ref<ArCamera> ArCamera::instance;

void ArCamera::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("camera", camera);
    visitor("productLayers", productLayers);
    visitor("arCameraLayer", arCameraLayer);
}

void ArCamera::OnCreate() {
    instance = this;
}

void ArCamera::RenderProducts(bool on) {
    if (!camera) {
        return;
    }
    // With productLayers 0100, a mask of 0011 becomes 0111 when on and 0011 again when off.
    // Repeating either call changes nothing, so OnFrame can call it every frame.
    camera->cullingMask =
        on ? (camera->cullingMask | productLayers) : (camera->cullingMask & ~productLayers);
}

void ArCamera::OnFrame() {
    if (!fixedVideoBackground && camera) {
        // The runtime makes its picture's quad when it is initialised, under the camera.
        if (Engine::VideoBackground* background =
                camera->GetObject().GetComponentInChildren<Engine::VideoBackground>(true)) {
            background->GetObject().SetLayer(arCameraLayer);
            fixedVideoBackground = true;
        }
    }
    RenderProducts(KorvanMarker::IsTrackingAnything());
}

}  // namespace Ar
