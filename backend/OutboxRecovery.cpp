/*
 * Goes through the mails MailWriter left written aside and settles each against the database: it
 * is published when a mail record of its scene names the same file, discarded otherwise, and both
 * outcomes are counted.
 */
#include "backend/OutboxRecovery.h"

#include <algorithm>

#include "backend/MailWriter.h"
#include "backend/SceneStore.h"
#include "backend/ServerLog.h"

namespace KorvanServer {

OutboxRecoveryResult OutboxRecovery::Recover(const std::filesystem::path& outbox,
                                             const SceneStore& store) {
    OutboxRecoveryResult result;
    for (const OutboxWriteResult& aside : MailWriter::WrittenAside(outbox)) {
        // The file's name is "<time>-<scene id>.eml"; the mail record names the same file.
        const std::string stem = std::filesystem::path(aside.fileName).stem().string();
        // Only the first dash splits the name, so a scene id may hold dashes itself: "1700-ab-cd"
        // gives "ab-cd".
        const std::size_t dash = stem.find('-');
        const std::string sceneID =
            dash == std::string::npos ? std::string() : stem.substr(dash + 1);
        const std::vector<StoredMail> mails = store.MailsForScene(sceneID);
        const bool committed = std::any_of(
            mails.begin(), mails.end(),
            [&aside](const StoredMail& mail) { return mail.emlFile == aside.fileName; });
        if (!committed) {
            MailWriter::Discard(aside);
            ++result.discarded;
        } else if (const OutboxWriteResult sent = MailWriter::Publish(outbox, aside); sent) {
            ++result.published;
        } else {
            // A mail that fails to publish is logged and enters neither count.
            ServerLog::Error("outbox: " + sent.error);
        }
    }
    return result;
}

}  // namespace KorvanServer
