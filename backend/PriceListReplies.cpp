/*
 * Keeps built replies in a chain of immutable tables joined by `older`, with `latest` at its head.
 * Get reads the head without a lock; on a miss it builds the reply, then publishes a copy of the
 * head with one more entry. Tables are freed in the destructor, so no Get may still be running
 * then.
 */
#include "backend/PriceListReplies.h"

namespace KorvanServer {

const Reply* PriceListReplies::Lookup(const Table* table, int countryID) {
    if (table == nullptr) {
        return nullptr;
    }
    const auto found = table->replies.find(countryID);
    return found != table->replies.end() ? found->second.get() : nullptr;
}

PriceListReplies::~PriceListReplies() {
    for (const Table* table = latest.load(); table != nullptr;) {
        const Table* older = table->older;
        delete table;
        table = older;
    }
}

Reply PriceListReplies::Get(int countryID, const std::function<Reply()>& build) {
    if (const Reply* kept = Lookup(latest.load(std::memory_order_acquire), countryID)) {
        return *kept;
    }
    // Built outside the lock; two requests racing for the first reply build the same bytes.
    Reply reply = build();
    if (!reply.success) {
        return reply;
    }
    const std::lock_guard lock(adding);
    const Table* current = latest.load(std::memory_order_relaxed);
    // Looked up again under the lock, as another thread may have added this country while `build`
    // ran.
    if (Lookup(current, countryID) == nullptr) {
        auto table = std::make_unique<Table>();
        if (current != nullptr) {
            table->replies = current->replies;
        }
        table->replies.emplace(countryID, std::make_shared<const Reply>(reply));
        table->older = current;
        // Release pairs with the acquire in Get: a reader that sees the pointer also sees the
        // filled table.
        latest.store(table.release(), std::memory_order_release);
    }
    return reply;
}

}  // namespace KorvanServer
