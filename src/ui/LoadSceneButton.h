#pragma once
// The button that opens one fixed scene from the configurator server by its id: once the scene
// has arrived the room and the undo history are replaced by it and the room is shown with the
// scene's series current; a failed download leaves the room as it was.

#include <string>

#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"

namespace Server {
class Dealer;
}  // namespace Server

namespace Persistence {
struct SerializedScene;
}  // namespace Persistence

namespace Ui {

class LoadSceneButton : public Engine::Component {
    KORVAN_OBJECT(LoadSceneButton, Engine::Component)
public:
    std::string sceneId;
    Engine::Ref<Engine::SceneObject> arCamera;
    Engine::Ref<Server::Dealer> dealer;
    // Raised after a successful load, before the room is shown.
    Engine::AuthoredEvent<> onSuccess;

    // enabled, sceneId, arCamera, dealer, onSuccess.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void OnClick();
    void OnLoadFail(const std::string& msg);
    void OnLoadSuccess(const Persistence::SerializedScene& scene);
};

}  // namespace Ui
