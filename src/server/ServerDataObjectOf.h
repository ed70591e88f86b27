#pragma once
// A server data object whose reply is read as a record of type T, kept in `data`. Subclasses
// give the endpoint and the signed form; those that post-process wrap the success handler.

#include <optional>
#include <string>
#include <utility>

#include "platform/reflect/Ref.h"
#include "server/Extensions.h"
#include "server/ServerDataObject.h"
#include "server/ServerSession.h"
#include "server/WWWFormPlus.h"

namespace Server {

template <class T>
class ServerDataObjectOf : public ServerDataObject {
    KORVAN_OBJECT(ServerDataObjectOf, ServerDataObject)
public:
    using Data = T;
    using ServerDataObject::Download;

    // None before the first success; replaced only by a successful download.
    std::optional<T> data;

    [[nodiscard]] virtual Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) = 0;

    void Clear() override {
        data.reset();
        downloaded = false;
    }

    void Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                  ProgressHandler onProgress) override {
        downloaded = false;
        downloading = true;
        const ServerSession& session = ServerSession::Of(world);
        Ostrum::ServerUtilities::WWWFormPlus form = GetWWWForm(session);
        std::string url = Url(session);
        // Assets outlive requests in the application; a test may not, so the reply checks.
        const Engine::Ref<ServerDataObject> self(this);
        Ostrum::ServerUtilities::Extensions::DownloadJsonRequest<T>(
            world, std::move(form), std::move(url),
            [this, self, onFail = std::move(onFail)](const std::string& error) {
                if (!self) {
                    return;
                }
                downloading = false;
                downloaded = false;
                if (onFail) {
                    onFail(error);
                }
            },
            [this, self, onSuccess = std::move(onSuccess)](T record) {
                if (!self) {
                    return;
                }
                data = std::move(record);
                downloading = false;
                downloaded = true;
                if (onSuccess) {
                    onSuccess();
                }
            },
            std::move(onProgress));
    }

protected:
    ServerDataObjectOf() = default;
};

}  // namespace Server
