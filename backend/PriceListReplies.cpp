#include "backend/PriceListReplies.h"

#include <mutex>

namespace KorvanServer {

Reply PriceListReplies::Get(int countryID, const std::function<Reply()>& build) {
    {
        const std::shared_lock reading(lock);
        if (const auto found = replies.find(countryID); found != replies.end()) {
            return found->second;
        }
    }
    // Built outside the lock; two requests racing for the first reply build the same bytes.
    Reply reply = build();
    if (reply.success) {
        const std::unique_lock writing(lock);
        replies.emplace(countryID, reply);
    }
    return reply;
}

}  // namespace KorvanServer
