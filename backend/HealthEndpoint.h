#pragma once
// GET /healthz, for the reverse proxy and the service manager: 200 while the database answers,
// 503 when it does not, with the outbox backlog so a stuck delivery shows before customers notice.

#include <string_view>

#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

class HealthEndpoint {
public:
    static constexpr std::string_view path = "/healthz";

    // {"database":"ok","store":"PostgreSQL","outboxBacklog":0}, or "unreachable" with 503.
    [[nodiscard]] static Reply Health(const ServerContext& context);
};

}  // namespace KorvanServer
