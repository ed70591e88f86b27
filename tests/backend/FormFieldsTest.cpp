/*
 * Takes form bodies apart and puts them together again. ParseUrlEncoded yields either ordered
 * fields or an error that names the broken field, while EncodeUrlEncoded and PercentDecode are
 * used for the round trip of a mail body that is escaped twice.
 */
#include "backend/FormFields.h"

#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace {

using KorvanServer::FormEncoding;
using KorvanServer::FormFields;

TEST(FormFieldsTest, UrlEncodedBodiesDecodeIntoOrderedFields) {
    // Six pieces lie between the ampersands but five fields come out: the empty piece in "&&" is
    // dropped, while "flag" without an equals sign stays as an empty value.
    const auto parsed = FormEncoding::ParseUrlEncoded("a=1+2&b=%C3%A6%2B&&empty=&flag&a=second");
    ASSERT_TRUE(parsed) << parsed.error;
    const FormFields& fields = *parsed.fields;
    ASSERT_EQ(fields.Size(), 5u);
    EXPECT_EQ(fields.Fields()[1].first, "b");
    EXPECT_EQ(fields.Find("a"), "1 2");  // the first of a repeated key
    EXPECT_EQ(fields.Find("b"), "\xC3\xA6+");
    EXPECT_EQ(fields.Find("empty"), "");
    EXPECT_EQ(fields.Find("flag"), "");
    EXPECT_FALSE(fields.Find("missing").has_value());
}

TEST(FormFieldsTest, BrokenPercentEscapesAreErrorsNotGuesses) {
    // Offsets count from the start of the name or value, not of the body: in "a=ok&b=x%zz" the
    // percent sign is byte 8 of the body but offset 1 of b.
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"a=%4",
         "malformed value of form field a: \"%\" at offset 0 is not followed by two "
         "hexadecimal digits"},
        {"a=ok&b=x%zz",
         "malformed value of form field b: \"%\" at offset 1 is not followed by "
         "two hexadecimal digits"},
        {"%g1=1",
         "malformed form field name: \"%\" at offset 0 is not followed by two "
         "hexadecimal digits"},
    };
    for (const auto& c : cases) {
        const auto parsed = FormEncoding::ParseUrlEncoded(c.body);
        EXPECT_FALSE(parsed) << c.body;
        EXPECT_EQ(parsed.error, c.error) << c.body;
    }
}

TEST(FormFieldsTest, TheEmailBodySurvivesBothEscapingsDecodedTwice) {
    const std::string body =
        "<td width=\"50\"><div class=\"product-count\">2 x Nordvik & Lunde: 12.345,- "
        "(100% \xC3\xA6\xC3\xB8\xC3\xA5) #1 'a' \\ `b` {c} [d] ^ | ~</div></td>\n";
    const std::string once = BackendTesting::EscapeLikeClient(body);
    const FormFields form{{"tekst", once}};
    const auto parsed = FormEncoding::ParseUrlEncoded(FormEncoding::EncodeUrlEncoded(form));
    ASSERT_TRUE(parsed);
    const std::string_view received = *parsed.fields->Find("tekst");
    // Parsing the form removes one layer of escaping only; PercentDecode below takes off the
    // client's own.
    EXPECT_EQ(received, once);
    const auto decoded = FormEncoding::PercentDecode(received);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(*decoded.text, body);
}

}  // namespace
