#pragma once
// Where a stored mail goes when it is delivered: the outbox folder of .eml files (the embedded
// default) or an SMTP relay. A transport may be handed the same mail again after a crash or a
// lost claim, so delivering twice must not make two files (the folder) and is otherwise rare.

#include <string>

#include "backend/SceneStore.h"

namespace KorvanServer {

struct DeliveryResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    [[nodiscard]] virtual DeliveryResult Deliver(const OutboxMail& mail) = 0;
    // For the start-up line: "outbox folder var/outbox", "SMTP relay smtp://relay:25".
    [[nodiscard]] virtual std::string Describe() const = 0;
};

}  // namespace KorvanServer
