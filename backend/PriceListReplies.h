#pragma once
// The serialized price-list replies, one per country: a price list changes only with the
// catalogue, so its reply is built once and then answered as bytes. A context made for a newly
// loaded catalogue starts with an empty one, so reloaded data is never answered from old bytes.

#include <functional>
#include <map>
#include <shared_mutex>

#include "backend/Reply.h"

namespace KorvanServer {

class PriceListReplies {
public:
    // The reply for `countryID`, built by `build` on first use. Only successful replies are
    // kept: a failure is cheap to repeat, and the ids a client may send are not bounded.
    [[nodiscard]] Reply Get(int countryID, const std::function<Reply()>& build);

private:
    std::shared_mutex lock;
    std::map<int, Reply> replies;
};

}  // namespace KorvanServer
