#pragma once
// Writes a sent configuration as an Internet message (.eml): a multipart/related MIME message
// holding the HTML body and the screenshot as an inline JPEG the HTML refers to by Content-ID.
// The outbox folder of such files is how this reference server "delivers" mail.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace KorvanServer {

struct MailMessage {
    std::string from;     // "Name <address>"
    std::string to;       // a plain address
    std::string replyTo;  // may be empty
    std::string subject;  // UTF-8
    std::string html;     // the whole HTML document, UTF-8
    std::string jpeg;     // the inline picture's bytes
    // The HTML shows the picture with src="cid:" + imageContentId.
    std::string imageContentId;
    std::string imageFileName;
    std::string messageId;  // without angle brackets
    std::string sceneID;
    std::chrono::system_clock::time_point date;
};

struct OutboxWriteResult {
    bool ok = false;
    std::string fileName;  // inside the outbox folder
    std::string error;
    std::filesystem::path aside;  // the hidden file written before Publish

    explicit operator bool() const { return ok; }
};

class MailWriter {
public:
    static constexpr std::size_t base64LineLength = 76;

    [[nodiscard]] static std::string ToEml(const MailMessage& message);
    // Base64 of `bytes` in lines of 76 characters, each ended by CR LF.
    [[nodiscard]] static std::string WrappedBase64(std::string_view bytes);
    // The text itself when it is printable ASCII, else RFC 2047 encoded words ("=?UTF-8?B?...").
    [[nodiscard]] static std::string EncodeHeaderText(std::string_view utf8);
    // "Tue, 23 Dec 2025 15:43:07 +0000", independent of the process locale.
    [[nodiscard]] static std::string FormatDate(std::chrono::system_clock::time_point time);

    // Writes `<fileStem>.eml` into `folder` (created when missing) under a hidden temporary
    // name, flushed to disk; the outbox does not show it until Publish.
    [[nodiscard]] static OutboxWriteResult WriteAside(const std::filesystem::path& folder,
                                                      std::string_view fileStem,
                                                      std::string_view eml);
    // Renames a mail written aside into the outbox and flushes the folder, so once this
    // returns the mail stays there through a crash. The result names the error, if any.
    [[nodiscard]] static OutboxWriteResult Publish(const std::filesystem::path& folder,
                                                   const OutboxWriteResult& aside);
    static void Discard(const OutboxWriteResult& aside);
    // The mails of `folder` written aside and neither published nor discarded (a crash came
    // between the two), in name order.
    [[nodiscard]] static std::vector<OutboxWriteResult> WrittenAside(
        const std::filesystem::path& folder);
};

}  // namespace KorvanServer
