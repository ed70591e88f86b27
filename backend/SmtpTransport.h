#pragma once
// Delivers a mail to an SMTP relay through libcurl: "smtp://host[:port]" (STARTTLS when the
// relay offers it, and required whenever credentials are sent, so a password never travels in
// the clear) or "smtps://host[:port]" (TLS from the start).

#include <string>

#include "backend/MailTransport.h"
#include "platform/settings/Secret.h"

namespace KorvanServer {

struct SmtpRelay {
    std::string address;  // smtp:// or smtps://
    std::string user;     // empty: no login
    Engine::Secret password;
    std::string sender;  // the envelope sender, a plain address
};

class SmtpTransport final : public MailTransport {
public:
    explicit SmtpTransport(SmtpRelay relay) : relay(std::move(relay)) {}

    // What is wrong with the relay's settings, one message each; empty when usable.
    [[nodiscard]] static std::string Check(const SmtpRelay& relay);
    [[nodiscard]] DeliveryResult Deliver(const OutboxMail& mail) override;
    [[nodiscard]] std::string Describe() const override;

private:
    SmtpRelay relay;
};

}  // namespace KorvanServer
