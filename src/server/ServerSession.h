#pragma once
// What the server layer of one world works with: the deployment's settings (addresses, secrets,
// identities) and the ids of the hosting page. Set up by the application before any download.

#include <string>
#include <string_view>

#include "platform/scene/World.h"
#include "platform/settings/Settings.h"
#include "server/PageIds.h"

namespace Ostrum::ServerUtilities {

class ServerSession final : public Engine::WorldExtension {
public:
    explicit ServerSession(Engine::World& world_) : world(world_) {}

    [[nodiscard]] static ServerSession& Of(Engine::World& world) {
        return world.GetExtension<ServerSession>();
    }

    [[nodiscard]] Engine::World& GetWorld() const { return world; }

    // An endpoint below the server's base address: "app/getCountries.aspx".
    [[nodiscard]] std::string EndpointUrl(std::string_view path) const;

    Engine::Settings settings;
    PageIds pageIds;

private:
    Engine::World& world;
};

}  // namespace Ostrum::ServerUtilities
