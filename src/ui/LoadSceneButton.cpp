/*
 * Requests one scene by its id on a click and finishes in one of two callbacks. Failure is only
 * logged, while success announces itself, shows the room, sets the markers for the scene's series
 * and then makes that series current.
 */
#include "ui/LoadSceneButton.h"

#include "ar/ArView.h"
#include "ar/KorvanMarker.h"
#include "persistence/SceneLoader.h"
#include "persistence/SerializedScene.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "server/Dealer.h"

using namespace Persistence;
using namespace Server;

namespace Ui {

void LoadSceneButton::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("sceneId", sceneId);
    visitor("arCamera", arCamera);
    visitor("dealer", dealer);
    visitor("onSuccess", onSuccess);
}

void LoadSceneButton::OnClick() {
    // The loader empties the room and the undo history once the scene has arrived, so a server
    // that cannot be reached costs the user nothing of what stands in the room.
    const Engine::Ref<LoadSceneButton> self(this);
    // The reply can come after this button is gone, so both callbacks hold a Ref and do nothing
    // once it is empty.
    SceneLoader::LoadFromId(
        *GetWorld(), sceneId,
        [self](const std::string& msg) {
            if (self)
                self->OnLoadFail(msg);
        },
        [self](const SerializedScene& scene) {
            if (self)
                self->OnLoadSuccess(scene);
        });
}

void LoadSceneButton::OnLoadFail(const std::string& msg) {
    Engine::Log::Warning("Scene load failed: " + msg, this);
}

void LoadSceneButton::OnLoadSuccess(const SerializedScene& scene) {
    Engine::Log::Message("Scene load success " + scene.ToJson(), this);
    onSuccess.Invoke();
    Ar::ArView::ShowRoom(Ar::ArView::FindArCamera(*GetWorld(), arCamera.Get()));
    Ar::KorvanMarker::SetActiveMarkers(scene.seriesID);
    const Dealer::Series* series = dealer ? dealer->GetSeriesByID(scene.seriesID) : nullptr;
    // An unset dealer and an unknown series id both end here. The room is already shown and the
    // markers set by then, so only the change of the current series is left out.
    if (series == nullptr) {
        Engine::Log::Warning("Series with id " + std::to_string(scene.seriesID) + " not found",
                             this);
        return;
    }
    series->Set();
    Engine::Log::Message("Set series", this);
}

}  // namespace Ui
