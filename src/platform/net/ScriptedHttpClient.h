#pragma once
// An HTTP backend for tests of request logic: it records every request and answers only as the
// test says, directly on a transfer or through a responder that each Poll() consults.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpClient.h"

namespace Engine {

class ScriptedHttpClient final : public HttpClient {
public:
    // Called by Poll() for every transfer not yet done; it may Complete, Fail, ReportProgress or
    // leave the transfer waiting.
    using Responder = std::function<void(HttpTransfer& transfer)>;

    [[nodiscard]] std::shared_ptr<HttpTransfer> Send(HttpRequest request) override;
    void Poll() override;
    [[nodiscard]] std::size_t GetActiveCount() const override;

    void SetResponder(Responder responder_) { responder = std::move(responder_); }

    // Every request sent so far, in order.
    [[nodiscard]] const std::vector<std::shared_ptr<HttpTransfer>>& GetSent() const { return sent; }
    [[nodiscard]] std::vector<std::string> GetSentUrls() const;
    // The last transfer sent to an address ending in `urlSuffix` that is not done yet, or none.
    [[nodiscard]] HttpTransfer* FindPending(std::string_view urlSuffix) const;

private:
    std::vector<std::shared_ptr<HttpTransfer>> sent;
    Responder responder;
};

}  // namespace Engine
