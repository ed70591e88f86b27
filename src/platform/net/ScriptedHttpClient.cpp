/*
 * Records requests and lets a test decide their replies. The recorded list and the callers share
 * each transfer, so an answer given through one is seen by the other; finished transfers stay in
 * the list as history.
 */
#include "platform/net/ScriptedHttpClient.h"

#include <algorithm>

namespace Engine {

std::shared_ptr<HttpTransfer> ScriptedHttpClient::Send(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>(std::move(request));
    sent.push_back(transfer);
    return transfer;
}

void ScriptedHttpClient::Poll() {
    if (!responder) {
        return;
    }
    // A copy: the responder's answers may make the code under test send new requests.
    const auto current = sent;
    for (const auto& transfer : current) {
        // Tested just before the call, because an earlier responder call may already have finished
        // this transfer.
        if (!transfer->IsDone()) {
            responder(*transfer);
        }
    }
}

std::size_t ScriptedHttpClient::GetActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        sent.begin(), sent.end(), [](const auto& transfer) { return !transfer->IsDone(); }));
}

std::vector<std::string> ScriptedHttpClient::GetSentUrls() const {
    std::vector<std::string> urls;
    for (const auto& transfer : sent) {
        urls.push_back(transfer->GetRequest().url);
    }
    return urls;
}

// Searches backwards so that the newest match wins; an empty suffix matches any address.
HttpTransfer* ScriptedHttpClient::FindPending(std::string_view urlSuffix) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        const std::string& url = (*it)->GetRequest().url;
        // The length test must come before the subtraction, which would wrap around for an address
        // shorter than the suffix.
        if (!(*it)->IsDone() && url.size() >= urlSuffix.size() &&
            url.compare(url.size() - urlSuffix.size(), urlSuffix.size(), urlSuffix) == 0) {
            return it->get();
        }
    }
    return nullptr;
}

}  // namespace Engine
