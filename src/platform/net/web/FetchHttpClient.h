#pragma once
// The browser's HTTP backend: the page's fetch through emscripten_fetch. The browser answers
// between frames; its answers are only noted then and handed to the transfers in Poll(), so
// handlers still run inside a frame as with every other backend.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"

namespace Engine {

namespace detail {
struct FetchTransfer;
}

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient();
    // Transfers still in flight fail with "the HTTP client was shut down before the reply
    // arrived".
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    [[nodiscard]] std::shared_ptr<HttpTransfer> Send(HttpRequest request) override;
    void Poll() override;
    [[nodiscard]] std::size_t GetActiveCount() const override;

private:
    std::vector<std::unique_ptr<detail::FetchTransfer>> active;
};

}  // namespace Engine
