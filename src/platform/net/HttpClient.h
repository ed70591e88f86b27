#pragma once
// The engine's HTTP transport: requests are started without waiting and advanced by Poll(), which
// the world calls once per frame (WorldHttp), and sent early by Flush(). Backends: CurlHttpClient,
// ScriptedHttpClient.

#include <cstddef>
#include <memory>

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpTransfer.h"

namespace Engine {

class HttpClient {
public:
    // The platform's own backend: libcurl on the desktop, the browser's fetch in a web page.
    [[nodiscard]] static std::unique_ptr<HttpClient> CreatePlatformClient();

    virtual ~HttpClient() = default;

    // Starts the request and returns at once; the transfer advances only in Poll().
    [[nodiscard]] virtual std::shared_ptr<HttpTransfer> Send(HttpRequest request) = 0;
    // Moves every transfer in flight forward without blocking.
    virtual void Poll() = 0;
    // Sends what the requests started since the last poll can send, without blocking and
    // without finishing any transfer (no handler runs), so that a request made during a frame
    // goes out before the frame is drawn and its reply can be in by the next poll.
    virtual void Flush() {}
    // Transfers sent and not yet done.
    [[nodiscard]] virtual std::size_t GetActiveCount() const = 0;
};

}  // namespace Engine
