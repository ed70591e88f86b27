#pragma once
// The world's HTTP client. The installed backend is polled once per frame in the input phase
// (SystemPhase::Input), so a reply that arrives is seen by the tasks of the same frame, which
// run after the per-frame hooks; in the UI phase, before drawing, it is flushed, so requests the
// frame made are on their way while it is drawn.

#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/scene/World.h"

namespace Engine {

class WorldHttp final : public WorldExtension {
public:
    explicit WorldHttp(World& world);
    ~WorldHttp() override;

    [[nodiscard]] static WorldHttp& Of(World& world) { return world.GetExtension<WorldHttp>(); }

    // Not owned; it must outlive its installation. None uninstalls.
    void Install(HttpClient* client_) { client = client_; }
    [[nodiscard]] HttpClient* GetClient() const { return client; }

    // Sends through the installed client. Without one the transfer has already failed, and the
    // misuse is logged.
    [[nodiscard]] std::shared_ptr<HttpTransfer> Send(HttpRequest request);

private:
    World& owner;
    HttpClient* client = nullptr;
    int systemId = 0;
    int flushSystemId = 0;
};

}  // namespace Engine
