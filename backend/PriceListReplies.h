#pragma once
// The serialized price-list replies, one per country: a price list changes only with the
// catalogue, so its reply is built once and then answered as bytes. A context made for a newly
// loaded catalogue starts with an empty one, so reloaded data is never answered from old bytes.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "backend/Reply.h"

namespace KorvanServer {

class PriceListReplies {
public:
    PriceListReplies() = default;
    ~PriceListReplies();
    PriceListReplies(const PriceListReplies&) = delete;
    PriceListReplies& operator=(const PriceListReplies&) = delete;

    // The reply for `countryID`, built by `build` on first use. Only successful replies are
    // kept: a failure is cheap to repeat, and the ids a client may send are not bounded.
    [[nodiscard]] Reply Get(int countryID, const std::function<Reply()>& build);

private:
    // Every request reads the replies, so reading takes no lock: it follows `latest` to a table
    // that never changes. A new reply makes a new table; the older ones stay until the end, as
    // a reader may still hold one (there are at most as many as countries with a price list).
    struct Table {
        std::map<int, std::shared_ptr<const Reply>> replies;
        const Table* older = nullptr;
    };

    static const Reply* Lookup(const Table* table, int countryID);

    std::atomic<const Table*> latest{nullptr};
    std::mutex adding;
};

}  // namespace KorvanServer
