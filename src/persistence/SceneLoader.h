#pragma once
// Opens a scene stored on the configurator server by its id: downloads the document, clears the
// room and the undo history, rebuilds the products and selects the scene's series.

#include <functional>
#include <string>

#include "persistence/SerializedScene.h"
#include "platform/reflect/FieldVisitor.h"
#include "server/RequestHandlers.h"
#include "server/WWWFormPlus.h"

namespace Engine {
class Secret;
class World;
}  // namespace Engine

namespace Persistence {

class SceneLoader {
public:
    static constexpr const char* kEndpoint = "app/getScene.aspx";
    static constexpr const char* kNoData = "No data found in scene";

    // The reply of the scene endpoint: the document as JSON text.
    struct SerializedJsonScene {
        std::string sceneData;

        void VisitFields(Engine::FieldVisitor& visitor) { visitor("sceneData", sceneData); }
    };

    using FailHandler = Ostrum::ServerUtilities::FailHandler;
    using SceneHandler = std::function<void(const SerializedScene& scene)>;
    using LoadedHandler = std::function<void(Engine::World& world, const SerializedScene& scene)>;

    // Downloads through the world's server session; at most one handler is called.
    static void LoadFromId(Engine::World& world, const std::string& id, FailHandler onFail,
                           SceneHandler onSuccess);
    // `token` (the id signed with the shared secret), then `sceneID`.
    [[nodiscard]] static Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const std::string& id, const Engine::Secret& secret);
    // A reply without a document fails before anything in the scene is touched.
    static void OnLoadedScene(Engine::World& world, const SerializedJsonScene& jsonScene,
                              const FailHandler& onFail, const SceneHandler& onSuccess);

    // Told of every scene rebuilt by id, after the caller's own success handler, whichever screen
    // asked for it. Returns an id for RemoveOnLoaded.
    static int AddOnLoaded(LoadedHandler handler);
    static void RemoveOnLoaded(int id);

private:
    static void ClearScene(Engine::World& world);
    static void SelectSeries(const SerializedScene& scene);
};

}  // namespace Persistence
