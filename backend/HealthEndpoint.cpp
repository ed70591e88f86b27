/*
 * Uses the store's outbox count as the sign that the database answers, and builds the reply from
 * whether there is one.
 */
#include "backend/HealthEndpoint.h"

#include "backend/SceneStore.h"
#include "backend/detail/ReplyJson.h"

namespace KorvanServer {

Reply HealthEndpoint::Health(const ServerContext& context) {
    const std::optional<int> backlog = context.store.OutboxBacklog();
    detail::Json members{{"database", backlog ? "ok" : "unreachable"},
                         {"store", std::string(context.store.Kind())}};
    if (backlog) {
        members["outboxBacklog"] = *backlog;
        return detail::SuccessReply(members);
    }
    Reply reply = Reply::Failure("The database cannot be reached", 503);
    // Replaces the failure body, so both outcomes carry the "database" and "store" members.
    reply.body = members.dump();
    return reply;
}

}  // namespace KorvanServer
