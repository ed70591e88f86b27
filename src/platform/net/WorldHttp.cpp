/*
 * Ties a replaceable HTTP client to the world's frame through two systems, one polling and one
 * flushing. Both read `client` when they run, so a client may be installed or removed between
 * frames.
 */
#include "platform/net/WorldHttp.h"

#include <utility>

#include "platform/log/Log.h"

namespace Engine {

WorldHttp::WorldHttp(World& world) : owner(world) {
    systemId = world.AddSystem(SystemPhase::Input, [this](World&) {
        if (client != nullptr) {
            client->Poll();
        }
    });
    flushSystemId = world.AddSystem(SystemPhase::Ui, [this](World&) {
        if (client != nullptr) {
            client->Flush();
        }
    });
}

// Both systems capture `this`, so they must be gone before the object is.
WorldHttp::~WorldHttp() {
    owner.RemoveSystem(systemId);
    owner.RemoveSystem(flushSystemId);
}

std::shared_ptr<HttpTransfer> WorldHttp::Send(HttpRequest request) {
    if (client == nullptr) {
        // Built before `request` is moved into the failed transfer, since it reads the address.
        const std::string error =
            "WorldHttp::Send(): no HTTP client is installed in this world, so " + request.url +
            " cannot be requested; install one with WorldHttp::Of(world).Install(client)";
        Log::Error(error);
        auto failed = std::make_shared<HttpTransfer>(std::move(request));
        failed->Fail(error);
        return failed;
    }
    return client->Send(std::move(request));
}

}  // namespace Engine
