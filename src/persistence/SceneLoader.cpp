/*
 * Control runs from LoadFromId, which posts the signed id, through the download's reply into
 * OnLoadedScene, and from there to the caller's handler and the listeners. The document is parsed
 * in full before the room changes, so a bad reply costs the user nothing. Listeners share one
 * event across worlds, which is why they are handed the world along with the scene.
 */
#include "persistence/SceneLoader.h"

#include <utility>

#include "core/Product.h"
#include "platform/log/Log.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "server/Dealer.h"
#include "server/Extensions.h"
#include "server/RequestEnvelope.h"
#include "server/ServerSession.h"
#include "undo/RuntimeUndo.h"

using namespace Server;

namespace Persistence {

using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::ServerSession;
using Ostrum::ServerUtilities::WWWFormPlus;
using StandardConfigurator::Product;

namespace {

// Built on first use, so a listener can register before the rest of the program has finished
// initialising.
Engine::Event<Engine::World&, const SerializedScene&>& OnLoaded() {
    static Engine::Event<Engine::World&, const SerializedScene&> event;
    return event;
}

}  // namespace

int SceneLoader::AddOnLoaded(LoadedHandler handler) {
    return OnLoaded().AddListener(std::move(handler));
}

void SceneLoader::RemoveOnLoaded(int id) {
    OnLoaded().RemoveListener(id);
}

void SceneLoader::LoadFromId(Engine::World& world, const std::string& id, FailHandler onFail,
                             SceneHandler onSuccess) {
    const ServerSession& session = ServerSession::Of(world);
    // The reply handler dereferences this pointer later, so the world must still exist when the
    // handler runs.
    Engine::World* where = &world;
    (void)Extensions::DownloadJsonRequest<SerializedJsonScene>(
        world, GetWWWForm(id, session.settings.requestSecret), session.EndpointUrl(kEndpoint),
        [onFail](const std::string& error) {
            if (onFail)
                onFail(error);
        },
        [where, onFail, onSuccess = std::move(onSuccess)](const SerializedJsonScene& reply) {
            // A download that succeeds can still fail here for want of a document, hence the
            // second copy of onFail.
            OnLoadedScene(*where, reply, onFail, onSuccess);
        });
}

WWWFormPlus SceneLoader::GetWWWForm(const std::string& id, const Engine::Secret& secret) {
    WWWFormPlus form;
    form.AddField("token", Ostrum::ServerUtilities::RequestEnvelope::Token(id, secret));
    form.AddField("sceneID", id);
    return form;
}

void SceneLoader::OnLoadedScene(Engine::World& world, const SerializedJsonScene& jsonScene,
                                const FailHandler& onFail, const SceneHandler& onSuccess) {
    SerializedScene scene;
    if (jsonScene.sceneData.empty() || !SerializedScene::FromJson(jsonScene.sceneData, scene)) {
        if (onFail)
            onFail(kNoData);
        return;
    }
    StandardConfigurator::RuntimeUndo::ClearHistory(true, true);
    ClearScene(world);
    // The old products are still in the world at this point, since destruction waits for the end
    // of the frame. Placement in ProductRecords skips surfaces pending destruction, so new
    // products do not land on them.
    scene.UnpackToScene(world);
    SelectSeries(scene);
    if (onSuccess)
        onSuccess(scene);
    OnLoaded().Invoke(world, scene);
}

void SceneLoader::ClearScene(Engine::World& world) {
    // Hidden products go too; the world removes them at the end of the frame.
    for (Product* product : Product::All()) {
        // The product list is not tied to one world, so products of other worlds must be passed
        // over.
        if (product->GetWorld() == &world)
            world.Destroy(product->GetObject());
    }
}

// Tries the scene's own series id, then its first product, then the dealer's first series. Each
// branch returns, so a failed lookup does not fall through: with seriesID 7 unknown to the dealer,
// the products are not consulted and the selection stays as it was.
void SceneLoader::SelectSeries(const SerializedScene& scene) {
    const Dealer* dealer = Dealer::GetInstance();
    if (dealer == nullptr)
        return;
    // Zero means the document names no series.
    if (scene.seriesID != 0) {
        if (const Dealer::Series* series = dealer->GetSeriesByID(scene.seriesID))
            series->Set();
        else
            Engine::Log::Message("Series is null for seriesId: " + std::to_string(scene.seriesID));
        return;
    }
    if (!scene.products.empty()) {
        Engine::Log::Warning(
            "SeriesID not set for scene. Attempting to find sceneID based on first product...");
        if (const Dealer::Series* series =
                dealer->GetSeriesByProductKey(scene.products.front().productKey)) {
            Engine::Log::Warning("Found " + series->key);
            series->Set();
        }
        if (DealerData::Series::GetCurrent() == nullptr)
            Engine::Log::Warning("Finding series failed.");
        return;
    }
    Engine::Log::Warning(
        "SeriesID not set for scene, and no products exist in scene to search for. Can't find "
        "series. Selecting first");
    if (dealer->data && !dealer->data->series.empty())
        dealer->data->series.front().Set();
}

}  // namespace Persistence
