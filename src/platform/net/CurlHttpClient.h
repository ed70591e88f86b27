#pragma once
// The native HTTP backend: libcurl's multi interface, advanced by Poll() once per frame with no
// thread and no blocking call. Each transfer's handle is owned here until it finishes.
//
// Redirects are followed (up to 10). A connection must be made within 30 seconds, and a transfer
// that moves less than one byte per second for 60 seconds fails, so no request waits forever.

#include <cstddef>
#include <memory>

#include "platform/net/HttpClient.h"

namespace Engine {

namespace detail {
class CurlMulti;
}

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    // Transfers still in flight fail with "the HTTP client was shut down before the reply
    // arrived".
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    [[nodiscard]] std::shared_ptr<HttpTransfer> Send(HttpRequest request) override;
    void Poll() override;
    void Flush() override;
    [[nodiscard]] std::size_t GetActiveCount() const override;

private:
    std::unique_ptr<detail::CurlMulti> multi;
};

}  // namespace Engine
