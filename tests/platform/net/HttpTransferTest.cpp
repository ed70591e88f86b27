/*
 * Checks form encoding, request building and the life of a transfer without any network.
 * HttpFormEncoding turns fields into the body text, HttpRequest tells from its fields whether the
 * form must be multipart, and HttpTransfer is driven by hand as a backend would drive it: progress
 * reports first, then one Complete or Fail. After that end the result stays as it is, and further
 * reports are logged as errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/HttpFormEncoding.h"
#include "platform/net/HttpTransfer.h"
#include "support/LogCapture.h"

namespace {

using Engine::HttpFormEncoding;
using Engine::HttpFormField;
using Engine::HttpRequest;
using Engine::HttpTransfer;

TEST(HttpFormEncoding, EscapesEverythingButUnreservedCharacters) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Since + stands for a space, a literal + has to become %2B. Text outside ASCII is escaped
    // byte by byte, so three letters give six escapes. The string with a zero byte needs its
    // length given, or it would be empty.
    const std::vector<Case> cases = {
        {"Az09-._~", "Az09-._~"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"x=y&z", "x%3Dy%26z"},
        {"æøå", "%C3%A6%C3%B8%C3%A5"},
        {"100%", "100%25"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpFormEncoding::EncodeComponent(c.text), c.encoded) << c.text;
    }
}

// The e-mail body is escaped once before the form encodes it again; the server decodes twice.
TEST(HttpFormEncoding, EscapesTextForADoubleDecodedFieldInLowerCaseHex) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The form encoder later turns %3c into %253c; the first decoding gives %3c back and the
    // second gives the "<". Brackets and * stay as they are here, while ! is escaped.
    const std::vector<Case> cases = {
        {"Az09-._~()*", "Az09-._~()*"},
        {"<td width=\"50\">", "%3ctd+width%3d%2250%22%3e"},
        {"a&b;c:d@e/f?g!h#i%j+k$l,m", "a%26b%3bc%3ad%40e%2ff%3fg%21h%23i%25j%2bk%24l%2cm"},
        {"{}|^[]'\\`", "%7b%7d%7c%5e%5b%5d%27%5c%60"},
        {"æ\n\x7F", "%c3%a6%0a%7f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpFormEncoding::EscapeURL(c.text), c.escaped) << c.text;
    }
}

TEST(HttpFormEncoding, JoinsFieldsInTheirOrder) {
    const std::vector<HttpFormField> form = {
        {"tokenID", "Wednesday, 23 December 2026", false},
        {"token", "abc", false},
        {"empty", "", false},
    };
    EXPECT_EQ(HttpFormEncoding::UrlEncode(form),
              "tokenID=Wednesday%2C+23+December+2026&token=abc&empty=");
    // A form without fields gives an empty text, while a field with an empty value, as above,
    // keeps its name and "=".
    EXPECT_EQ(HttpFormEncoding::UrlEncode({}), "");
}

TEST(HttpRequest, ABinaryFieldMakesTheFormMultipart) {
    HttpRequest request = HttpRequest::Post("http://x/", {{"a", "1", false}});
    EXPECT_FALSE(request.IsMultipart());
    // The field goes straight into the form, so IsMultipart has to look at the present fields and
    // not at an answer kept from Post.
    request.form.push_back({"picture", std::string("\x89PNG", 4), true});
    EXPECT_TRUE(request.IsMultipart());
    ASSERT_NE(request.FindField("picture"), nullptr);
    EXPECT_EQ(request.FindField("missing"), nullptr);
    EXPECT_EQ(HttpRequest::Get("http://x/").method, Engine::HttpMethod::Get);
}

TEST(HttpTransfer, AnErrorStatusIsAnErrorWithTheReplyKept) {
    HttpTransfer transfer(HttpRequest::Get("http://x/missing.png"));
    // Reports out of range are clamped, 1.7 to 1 and -2 to 0. Progress may fall at this level, and
    // reaching 1 does not finish the transfer.
    transfer.ReportProgress(1.7);
    EXPECT_EQ(transfer.GetProgress(), 1.0);
    transfer.ReportProgress(-2);
    EXPECT_EQ(transfer.GetProgress(), 0.0);
    EXPECT_FALSE(transfer.IsDone());

    transfer.Complete(404, "Not Found", "{\"success\":false}");
    EXPECT_TRUE(transfer.IsDone());
    EXPECT_EQ(transfer.GetError(), "HTTP 404 Not Found");
    EXPECT_EQ(transfer.GetStatusCode(), 404);
    EXPECT_EQ(transfer.GetBody(), "{\"success\":false}");
    EXPECT_EQ(transfer.GetProgress(), 1.0);

    HttpTransfer withoutReason(HttpRequest::Get("http://x/"));
    // Without a reason the error text ends at the number, with no trailing space.
    withoutReason.Complete(500, "", "");
    EXPECT_EQ(withoutReason.GetError(), "HTTP 500");

    HttpTransfer fine(HttpRequest::Get("http://x/"));
    fine.Complete(200, "OK", "body");
    EXPECT_FALSE(fine.HasError());
}

TEST(HttpTransfer, ReportsItsEndOnlyOnce) {
    Testing::LogCapture log;
    HttpTransfer transfer(HttpRequest::Get("http://x/a"));
    // The first end wins: the late reply changes neither error nor body. The log holds just the
    // two complaints, so Fail itself logs no error.
    transfer.Fail("Couldn't connect to server");
    transfer.Complete(200, "OK", "late");
    transfer.ReportProgress(0.5);
    EXPECT_EQ(transfer.GetError(), "Couldn't connect to server");
    EXPECT_EQ(transfer.GetBody(), "");
    EXPECT_THAT(log.Errors(),
                ::testing::ElementsAre(
                    "HttpTransfer::Complete(): the transfer of http://x/a has already finished; "
                    "a backend reports each transfer's end once",
                    "HttpTransfer::ReportProgress(): the transfer of http://x/a has already "
                    "finished; a backend reports each transfer's end once"));
}

}  // namespace
