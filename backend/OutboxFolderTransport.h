#pragma once
// Delivers a mail as its .eml file in the outbox folder: written aside, flushed, then renamed
// into place, so a reader of the folder never sees half a mail, and a second delivery of the same
// mail replaces its file with identical bytes.

#include <filesystem>

#include "backend/MailTransport.h"

namespace KorvanServer {

class OutboxFolderTransport final : public MailTransport {
public:
    explicit OutboxFolderTransport(std::filesystem::path folder) : folder(std::move(folder)) {}

    [[nodiscard]] DeliveryResult Deliver(const OutboxMail& mail) override;
    [[nodiscard]] std::string Describe() const override;

private:
    std::filesystem::path folder;
};

}  // namespace KorvanServer
