/*
 * Checks how MailWriter turns a MailMessage into the text of an .eml file and how that text gets
 * into the outbox folder. The first two tests start from SampleMessage and take the written text
 * apart again, decoding the Base64 to compare it with what went in. The outbox test depends on
 * order: WriteAside comes first, and its result is handed to either Publish or Discard.
 */
#include "backend/MailWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BackendTestSupport.h"
#include "platform/codec/Base64.h"

namespace {

using KorvanServer::MailMessage;
using KorvanServer::MailWriter;

MailMessage SampleMessage() {
    MailMessage message;
    message.from = "Korvan Configurator <configurator@korvan-demo.example>";
    message.to = "kunde@example.dk";
    message.replyTo = "showroom@korvan-demo.example";
    message.subject = "Din Korvan-indretning";
    // The 300 filler characters bring the HTML to 353 bytes, which is 472 characters of Base64.
    // That needs at least seven lines of 76, so the wrapping check has something to measure.
    message.html =
        "<html><body><img src=\"cid:shot@korvan\">" + std::string(300, 'x') + "</body></html>";
    message.jpeg = BackendTesting::ScreenshotJpeg();
    message.imageContentId = "shot@korvan";
    message.imageFileName = "configuration.jpg";
    message.messageId = "abc@korvan-demo.example";
    // The scene id returns in the multipart boundary, so the boundaries expected below are fixed
    // text.
    message.sceneID = "0123456789abcdef0123456789abcdef";
    message.date = std::chrono::system_clock::from_time_t(1766504587);  // 2025-12-23 15:43:07
    return message;
}

// The Base64 text of the part whose headers contain `contentType`, lines joined.
std::string PartBody(const std::string& eml, const std::string& contentType, bool& wrapped) {
    // The "Content-Type: " prefix matters: the mail's top header also contains type="text/html"
    // and would otherwise be found first. The part must exist, since each search starts from the
    // result of the one before.
    const std::size_t headers = eml.find("Content-Type: " + contentType);
    const std::size_t start = eml.find("\r\n\r\n", headers) + 4;
    const std::size_t end = eml.find("\r\n--=_korvan_related_", start);
    std::string joined;
    wrapped = true;
    std::size_t line = start;
    while (line < end) {
        const std::size_t lineEnd = eml.find("\r\n", line);
        // 76 is the MIME limit for a Base64 line, not counting its CRLF. One line that is too long
        // makes the result false for good.
        wrapped = wrapped && lineEnd - line <= 76;
        joined += eml.substr(line, lineEnd - line);
        line = lineEnd + 2;
    }
    return joined;
}

TEST(MailWriterTest, WritesHtmlAndAnInlineJpegAsMultipartRelated) {
    const MailMessage message = SampleMessage();
    const std::string eml = MailWriter::ToEml(message);
    // Each expected header includes its CRLF, so extra text at the end of the line fails too. The
    // message and content ids are set without angle brackets and must be written with them.
    for (const char* header :
         {"From: Korvan Configurator <configurator@korvan-demo.example>\r\n",
          "To: kunde@example.dk\r\n", "Reply-To: showroom@korvan-demo.example\r\n",
          "Subject: Din Korvan-indretning\r\n", "Date: Tue, 23 Dec 2025 15:43:07 +0000\r\n",
          "Message-ID: <abc@korvan-demo.example>\r\n", "MIME-Version: 1.0\r\n",
          "Content-Type: multipart/related; type=\"text/html\"; "
          "boundary=\"=_korvan_related_0123456789abcdef0123456789abcdef\"\r\n",
          "Content-ID: <shot@korvan>\r\n",
          "Content-Disposition: inline; filename=\"configuration.jpg\"\r\n"}) {
        EXPECT_NE(eml.find(header), std::string::npos) << header;
    }
    // The two dashes after the boundary mark the end of the last part, and nothing may follow
    // them.
    const std::string closing = "\r\n--=_korvan_related_0123456789abcdef0123456789abcdef--\r\n";
    EXPECT_EQ(eml.substr(eml.size() - closing.size()), closing);
    bool htmlWrapped = false;
    bool jpegWrapped = false;
    const auto html = Engine::Base64::Decode(PartBody(eml, "text/html", htmlWrapped));
    const auto jpeg = Engine::Base64::Decode(PartBody(eml, "image/jpeg", jpegWrapped));
    // Stops here if either part did not decode, because the next lines dereference the bytes.
    ASSERT_TRUE(html && jpeg);
    EXPECT_EQ(*html.bytes, message.html);
    EXPECT_EQ(*jpeg.bytes, message.jpeg);
    EXPECT_TRUE(htmlWrapped && jpegWrapped);
}

TEST(MailWriterTest, HeadersCannotBeInjectedAndNonAsciiSubjectsAreEncoded) {
    MailMessage message = SampleMessage();
    // The CR and the LF are each replaced by a space, hence the two spaces before "Bcc:" in the
    // expected line. The text stays within the To header instead of starting a header of its own.
    message.to = "victim@example.org\r\nBcc: everyone@example.org";
    message.subject = "Din indretning: skænk, bord og åbne hylder i eg";
    const std::string eml = MailWriter::ToEml(message);
    EXPECT_EQ(eml.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(eml.find("To: victim@example.org  Bcc: everyone@example.org\r\n"), std::string::npos);
    const std::string encoded = MailWriter::EncodeHeaderText(message.subject);
    EXPECT_EQ(encoded.rfind("=?UTF-8?B?", 0), 0u);
    // Each encoded word decodes to whole characters that join up to the subject again.
    std::string decoded;
    for (std::size_t at = encoded.find("=?UTF-8?B?"); at != std::string::npos;
         at = encoded.find("=?UTF-8?B?", at + 1)) {
        // The prefix "=?UTF-8?B?" is 10 characters long, so the Base64 starts at at + 10. It
        // cannot contain a question mark, so the next "?=" is the end of this word.
        const std::size_t end = encoded.find("?=", at + 10);
        // An encoded word may be 75 characters long. Its 12 characters of framing leave 63, so 60
        // in groups of four, or 45 bytes. The subject has 49 bytes, æ and å taking two each, and
        // must be split into at least two words.
        EXPECT_LE(end + 2 - at, 75u);
        decoded += *Engine::Base64::Decode(encoded.substr(at + 10, end - at - 10)).bytes;
    }
    EXPECT_EQ(decoded, message.subject);
    EXPECT_EQ(MailWriter::EncodeHeaderText("Plain subject"), "Plain subject");
}

// Only published mails are in the outbox; one written aside and then discarded leaves nothing.
TEST(MailWriterTest, OutboxFilesAppearWholeAndOnlyWhenPublished) {
    const BackendTesting::TemporaryFolder folder;
    const std::filesystem::path outbox = folder.Path() / "outbox";
    const auto visible = [&outbox] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
            // Names starting with a dot are skipped, so a file written aside under such a name
            // does not count as visible.
            if (entry.path().filename().string().front() != '.') {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    };
    const auto aside = MailWriter::WriteAside(outbox, "mail-1", "body");
    ASSERT_TRUE(aside) << aside.error;
    EXPECT_TRUE(visible().empty());
    const auto published = MailWriter::Publish(outbox, aside);
    ASSERT_TRUE(published) << published.error;
    EXPECT_EQ(published.fileName, "mail-1.eml");
    EXPECT_EQ(visible(), std::vector<std::string>{"mail-1.eml"});
    std::ifstream stream(outbox / "mail-1.eml");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), "body");
    // The count below includes dot names, so an aside file that outlived Discard would make it 2.
    MailWriter::Discard(MailWriter::WriteAside(outbox, "mail-2", "other"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outbox),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
