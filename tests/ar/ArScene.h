#pragma once
// A small configurator scene for AR mode: the room (Environment), the orbit camera, the AR camera
// with its ArCamera and session, the hint overlay, and markers and products added by the test.
// The markers' tracking states are set by hand, as the AR runtime reports them.

#include <string>
#include <vector>

#include "ar/AROverlay.h"
#include "ar/ArCamera.h"
#include "ar/Environment.h"
#include "ar/KorvanMarker.h"
#include "camera/MOPZCamera.h"
#include "core/Product.h"
#include "platform/ar/ArSession.h"
#include "platform/ar/TrackedImage.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widget.h"
#include "support/TestWorld.h"

namespace Testing {

class ArScene : public TestWorld {
public:
    // Products are on layer 0, the camera picture on layer 8.
    static constexpr int kProductLayers = 1;
    static constexpr int kArCameraLayer = 8;
    static constexpr int kPictureMask = 1 << kArCameraLayer;

    ArScene() {
        room = &world.CreateObject("Room");
        room->AddComponent<Ar::Environment>();
        orbit = &world.CreateObject("Main Camera", room);
        orbit->AddComponent<Engine::Camera>().isMain = true;
        orbit->AddComponent<StandardConfigurator::MOPZCamera>();

        arCamera = &world.CreateObject("AR Camera");
        arCamera->SetActive(false);
        camera = &arCamera->AddComponent<Engine::Camera>();
        camera->cullingMask = kPictureMask;
        session = &arCamera->AddComponent<Engine::ArSession>();
        Ar::ArCamera& ar = arCamera->AddComponent<Ar::ArCamera>();
        ar.camera = camera;
        ar.productLayers = kProductLayers;
        ar.arCameraLayer = kArCameraLayer;
        arCameraComponent = &ar;

        Engine::SceneObject& hint = world.CreateObject("hint");
        hintWidget = &hint.AddComponent<Engine::Widget>();
        hintWidget->SetAlpha(0);
        overlay = &hint.AddComponent<Ar::AROverlay>();
        Frame();
    }

    Ar::KorvanMarker& AddMarker(const std::string& name, std::vector<int> series,
                                std::string dealer = "", int markerId = 0) {
        Engine::SceneObject& object = world.CreateObject(name);
        object.AddComponent<Engine::TrackedImage>().markerId = markerId;
        auto& marker = object.AddComponent<Ar::KorvanMarker>();
        marker.seriesID = std::move(series);
        marker.dealer = std::move(dealer);
        return marker;
    }

    StandardConfigurator::Product& AddProduct(float x) {
        Engine::SceneObject& object = world.CreateObject("product");
        object.transform.SetLocalPosition({x, 0, 2});
        return object.AddComponent<StandardConfigurator::Product>();
    }

    // What the AR runtime reports for the marker's tracked image.
    static void Report(Ar::KorvanMarker& marker, Engine::TrackingState state) {
        marker.GetObject().GetComponent<Engine::TrackedImage>()->SetTracking(state, {});
    }

    // The room view: room shown, orbit camera on, AR camera off, overlay hidden.
    [[nodiscard]] bool InRoomView() const {
        return room->IsActiveSelf() && orbit->IsActiveSelf() && !arCamera->IsActiveSelf() &&
               overlay->hidden && hintWidget->GetAlpha() == 0.0f;
    }
    [[nodiscard]] bool InArView() const {
        return !room->IsActiveSelf() && !orbit->IsActiveSelf() && arCamera->IsActiveSelf() &&
               !overlay->hidden;
    }

    Engine::SceneObject* room = nullptr;
    Engine::SceneObject* orbit = nullptr;
    Engine::SceneObject* arCamera = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::ArSession* session = nullptr;
    Ar::ArCamera* arCameraComponent = nullptr;
    Engine::Widget* hintWidget = nullptr;
    Ar::AROverlay* overlay = nullptr;
};

}  // namespace Testing
