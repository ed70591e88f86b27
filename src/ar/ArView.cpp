#include "ar/ArView.h"

#include "ar/AROverlay.h"
#include "ar/ArCamera.h"
#include "ar/Environment.h"
#include "camera/MOPZCamera.h"
#include "platform/ar/ArSession.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace Ar {
namespace {

void SetOrbitCameraActive(bool active) {
    if (StandardConfigurator::MOPZCamera* orbit = StandardConfigurator::MOPZCamera::instance) {
        orbit->GetObject().SetActive(active);
    }
}

}  // namespace

Engine::SceneObject* ArView::FindArCamera(const Engine::World& world,
                                          Engine::SceneObject* authored) {
    if (authored != nullptr) {
        return authored;
    }
    ArCamera* camera = world.FindFirst<ArCamera>(true);
    return camera ? &camera->GetObject() : nullptr;
}

bool ArView::InitializeTracking(Engine::SceneObject* arCamera) {
    Engine::ArSession* session = arCamera ? arCamera->GetComponent<Engine::ArSession>() : nullptr;
    if (session == nullptr) {
        Engine::Log::Error("AR: the AR camera has no ArSession to start");
        return false;
    }
    return session->Initialize();
}

void ArView::ShowAr(Engine::SceneObject* arCamera) {
    if (Environment* room = Environment::GetInstance()) {
        room->Hide();
    }
    if (AROverlay* overlay = AROverlay::GetInstance()) {
        overlay->Show();
    }
    if (arCamera != nullptr) {
        arCamera->SetActive(true);
    }
    SetOrbitCameraActive(false);
}

void ArView::ShowRoom(Engine::SceneObject* arCamera) {
    if (Environment* room = Environment::GetInstance()) {
        room->Show();
    }
    if (AROverlay* overlay = AROverlay::GetInstance()) {
        overlay->Hide();
    }
    if (arCamera != nullptr) {
        arCamera->SetActive(false);
    }
    SetOrbitCameraActive(true);
}

}  // namespace Ar
