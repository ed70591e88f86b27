/*
 * Publishes one mail's message bytes through MailWriter in two steps, and a failure in either
 * comes back as the error text of the DeliveryResult.
 */
#include "backend/OutboxFolderTransport.h"

#include "backend/MailWriter.h"

namespace KorvanServer {

DeliveryResult OutboxFolderTransport::Deliver(const OutboxMail& mail) {
    const std::string stem = std::filesystem::path(mail.emlFile).stem().string();
    const OutboxWriteResult aside = MailWriter::WriteAside(folder, stem, mail.message);
    if (!aside) {
        return {false, aside.error};
    }
    if (const OutboxWriteResult published = MailWriter::Publish(folder, aside); !published) {
        // The copy written aside is removed again, so a failed delivery does not leave it behind.
        MailWriter::Discard(aside);
        return {false, published.error};
    }
    return {true, {}};
}

std::string OutboxFolderTransport::Describe() const {
    return "outbox folder " + folder.string();
}

}  // namespace KorvanServer
