/*
 * Switches between the room and the camera picture by turning scene objects on and off. ShowAr and
 * ShowRoom both go through SwitchTo, where a missing room, overlay or camera is skipped and the
 * rest still switch. Starting the runtime is a separate step, InitializeTracking, which the caller
 * runs itself.
 */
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

Engine::SceneObject* ArView::FindArCamera(const Engine::World& world,
                                          Engine::SceneObject* authored) {
    if (authored != nullptr) {
        return authored;
    }
    // Searches the world because ArCamera::GetInstance is filled only by OnCreate and so is empty
    // for a camera that has not run yet.
    ArCamera* camera = world.FindFirst<ArCamera>(true);
    return camera ? &camera->GetObject() : nullptr;
}

bool ArView::InitializeTracking(Engine::SceneObject* arCamera) {
    // A null camera and a camera without a session both end up as a null session, so one test
    // covers them.
    Engine::ArSession* session = arCamera ? arCamera->GetComponent<Engine::ArSession>() : nullptr;
    if (session == nullptr) {
        Engine::Log::Error("AR: the AR camera has no ArSession to start");
        return false;
    }
    return session->Initialize();
}

void ArView::ShowAr(Engine::SceneObject* arCamera) {
    SwitchTo(true, arCamera);
}

void ArView::ShowRoom(Engine::SceneObject* arCamera) {
    SwitchTo(false, arCamera);
}

void ArView::SwitchTo(bool ar, Engine::SceneObject* arCamera) {
    Environment* room = Environment::GetInstance();
    AROverlay* overlay = AROverlay::GetInstance();
    if (ar) {
        if (room != nullptr) {
            room->Hide();
        }
        if (overlay != nullptr) {
            overlay->Show();
        }
    } else {
        if (room != nullptr) {
            room->Show();
        }
        if (overlay != nullptr) {
            overlay->Hide();
        }
    }
    if (arCamera != nullptr) {
        arCamera->SetActive(ar);
    }
    // Gets the opposite value of the AR camera, so the two are not left active together.
    if (StandardConfigurator::MOPZCamera* orbit = StandardConfigurator::MOPZCamera::instance) {
        orbit->GetObject().SetActive(!ar);
    }
}

}  // namespace Ar
