/*
 * Pins how a form of text and binary fields stores, finds, prints and converts its entries. Fields
 * stay in the order they were first added, and writing to an existing key replaces its value where
 * it stands. Absent values are refused with a warning, and a lookup of an unknown key logs an
 * error unless told to be quiet. Keys flattens a form into one string, so a single comparison
 * covers order, keys and text values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/WWWFormPlus.h"
#include "support/LogCapture.h"

namespace {

using Ostrum::ServerUtilities::WWWFormPlus;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Text fields print as "a=2;" and binary ones as "b(binary);", so binary contents need a check of
// their own.
std::string Keys(const WWWFormPlus& form) {
    std::string keys;
    for (const auto& field : form.fields) {
        keys += field.key + (field.binary ? "(binary)" : "=" + field.value) + ";";
    }
    return keys;
}

TEST(WWWFormPlus, AddingAnExistingKeyReplacesTheValueInPlace) {
    WWWFormPlus form;
    form.AddField("a", 1);
    form.AddField("b", "x");
    form.AddField("a", 2);
    form.Update("b", std::string("y"));
    form.AddField("n", -17);
    EXPECT_EQ(Keys(form), "a=2;b=y;n=-17;");

    // Replacing a text field with bytes changes its kind but not its place. The length 2 is needed
    // because the literal starts with a zero byte and would otherwise give an empty string.
    form.AddBinaryField("b", std::string("\0\1", 2));
    form.AddBinaryField("c", "zz");
    EXPECT_EQ(Keys(form), "a=2;b(binary);n=-17;c(binary);");
    EXPECT_EQ(form.GetBytes("b"), std::string("\0\1", 2));
}

TEST(WWWFormPlus, AnAbsentValueIsRefusedWithAWarning) {
    Testing::LogCapture log;
    WWWFormPlus form;
    form.AddField("x", std::nullopt);
    EXPECT_TRUE(form.fields.empty());
    form.AddField("y", "kept");
    // An absent value in Update leaves the old one standing, just as AddField above creates no
    // field for it.
    form.Update("y", std::nullopt);
    EXPECT_EQ(form.GetValue("y"), "kept");
    EXPECT_THAT(log.Warnings(),
                ElementsAre("Null value added to field x", "Null value added to field y"));
}

TEST(WWWFormPlus, RemovesAndLooksUpByKey) {
    Testing::LogCapture log;
    WWWFormPlus form;
    form.AddField("a", "1");
    form.AddField("b", "2");
    form.Remove("missing");
    form.Remove("a");
    EXPECT_EQ(Keys(form), "b=2;");
    EXPECT_TRUE(form.Contains("b"));
    EXPECT_FALSE(form.Contains("a"));

    // With true as the second argument a missing key gives the same result as without it, but logs
    // nothing; the empty log also shows that removing an unknown key is silent.
    EXPECT_EQ(form.GetValue("a", true), "");
    EXPECT_EQ(form.GetBytes("a", true), std::nullopt);
    EXPECT_THAT(log.Entries(), IsEmpty());
    EXPECT_EQ(form.GetValue("a"), "");
    EXPECT_EQ(form.GetBytes("a"), std::nullopt);
    EXPECT_THAT(log.Errors(),
                ElementsAre("ERROR: Key \"a\" not found!", "ERROR: Key \"a\" not found!"));
}

TEST(WWWFormPlus, ToStringCutsValuesOfAThousandCharactersOrMore) {
    // The limit lies between these two: 999 characters print whole, while 1000 already get the
    // "(Too Long)" mark although no character is lost.
    const std::string almost(999, 'v');
    const std::string thousand(1000, 'w');
    // Characters, not bytes: 1000 two-byte letters are cut after the last one.
    std::string danish;
    // Each letter is two bytes in UTF-8, so this makes 2002 bytes; the first 1000 characters are
    // the 2000 bytes expected below.
    for (int i = 0; i < 1001; ++i) {
        danish += "ø";
    }
    WWWFormPlus form;
    form.AddField("short", almost);
    form.AddField("long", thousand);
    form.AddField("danish", danish);
    // Binary values print as their byte count, here 3, and not as their contents.
    form.AddBinaryField("image", "abc");
    EXPECT_EQ(form.ToString(), "WWWFormPlus:\n[short] \"" + almost + "\"\n[long] \"" + thousand +
                                   "... (Too Long)\"\n[danish] \"" + danish.substr(0, 2000) +
                                   "... (Too Long)\"\n[image] \"byte[] 3\"");
    EXPECT_EQ(WWWFormPlus().ToString(), "WWWFormPlus:");
}

TEST(WWWFormPlus, ConvertsToThePlatformFormInOrder) {
    WWWFormPlus form;
    form.AddField("text", "t");
    form.AddBinaryField("bin", "bytes");
    const auto http = form.ToHttpForm();
    ASSERT_EQ(http.size(), 2u);
    EXPECT_EQ(http[0].key, "text");
    EXPECT_EQ(http[0].value, "t");
    EXPECT_FALSE(http[0].binary);
    EXPECT_EQ(http[1].key, "bin");
    EXPECT_EQ(http[1].value, "bytes");
    EXPECT_TRUE(http[1].binary);
}

}  // namespace
