#pragma once
// A data asset that knows its endpoint and its signed request, downloads its record from the
// configurator server and holds it until the next download. Idle, downloading, downloaded, or
// failed (neither flag; the record of an earlier success stays).

#include <functional>
#include <string>

#include "platform/reflect/Asset.h"
#include "server/RequestHandlers.h"

namespace Engine {
class World;
}

namespace Ostrum::ServerUtilities {
class ServerSession;
}

namespace Server {

class ServerDataObject : public Engine::Asset {
    KORVAN_OBJECT(ServerDataObject, Engine::Asset)
public:
    using FailHandler = Ostrum::ServerUtilities::FailHandler;
    using SuccessHandler = Ostrum::ServerUtilities::SuccessHandler;
    using ProgressHandler = Ostrum::ServerUtilities::ProgressHandler;
    using ServerSession = Ostrum::ServerUtilities::ServerSession;

    // The last download succeeded and the record holds its reply.
    [[nodiscard]] bool IsDownloaded() const { return downloaded; }
    [[nodiscard]] bool IsDownloading() const { return downloading; }

    // The endpoint's address.
    [[nodiscard]] virtual std::string Url(const ServerSession& session) const = 0;
    // Drops the record; a download in flight goes on.
    virtual void Clear() = 0;
    // Sends the request in `world`. Callers pass both handlers (an absent one is not called);
    // progress may be absent. A download while another is in flight sends a second request, and
    // the later reply decides.
    virtual void Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                          ProgressHandler onProgress) = 0;
    void Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess);
    // Logs a failure's text as a warning, then reports false; success reports true.
    void Download(Engine::World& world, std::function<void(bool succeeded)> onFinish);

protected:
    ServerDataObject() = default;

    bool downloaded = false;
    bool downloading = false;
};

}  // namespace Server
