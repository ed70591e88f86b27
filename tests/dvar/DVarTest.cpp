/*
 * Checks the static DVar lookups against a container filled straight from JSON, without any
 * download. A lookup goes from the key through the registered container to its cached variable
 * list, then parses the text as the type the caller asks for; a failure at any of these steps
 * yields the caller's fallback. The tests also pin which failures are logged, with the exact
 * wording, and which stay silent. Registration is static state shared between tests, so each one
 * that registers a container has to clear it again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "dvar/DVarString.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"

using namespace Dvar;

namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

// A container holding one language's variables, registered for the test.
class DVarTest : public ::testing::Test {
protected:
    DVarTest() {
        // The entries cover an internal ID that is set, empty or left out, values that do not
        // parse as their declared type, and one key that occurs twice.
        container.data = Ostrum::ServerUtilities::Extensions::ReadRecord<DVarData>(
            R"({"success":true,"variables":[
                {"key":"A","value":"by internal id","type":0,"internalID":"B"},
                {"key":"TITLE","value":"Velkommen","type":0,"internalID":""},
                {"key":"COUNT","value":"12a","type":2},
                {"key":"SPACED","value":" 12 ","type":2},
                {"key":"FLAG","value":"TRUE","type":1},
                {"key":"ONE","value":"1","type":1},
                {"key":"RATIO","value":"1.5x","type":3},
                {"key":"HALF_RED","value":"#FF000080","type":4},
                {"key":"BAD_COLOR","value":"#GG","type":4},
                {"key":"LOGO","value":"http://x/logo.png","type":5},
                {"key":"TWICE","value":"first"},
                {"key":"TWICE","value":"second"}]})",
            "test");
        DVar::SetContainer(&container);
    }
    ~DVarTest() override { DVar::SetContainer(nullptr); }

    DVarContainer container;
};

// Entry A carries the internal ID B, so it is found under B and no longer under A. TITLE has an
// empty internal ID and keeps its key.
TEST_F(DVarTest, TheInternalIdReplacesTheKeyWhenTheServerSendsOne) {
    Testing::LogCapture log;
    EXPECT_EQ(DVar::GetString("B", "fallback"), "by internal id");
    EXPECT_EQ(DVar::GetString("TITLE", "fallback"), "Velkommen");
    EXPECT_THAT(log.Entries(), IsEmpty());
    EXPECT_EQ(DVar::GetString("A", "fallback"), "fallback");
    EXPECT_THAT(log.Warnings(), ElementsAre("DVar: No value found for key: A"));
}

// Each failed parse logs one line in the order of the reads; SPACED and FLAG parse and log
// nothing. The wording and spacing differ between the types, and the comparison is exact.
TEST_F(DVarTest, TypedReadsFallBackWithTheirOwnWarnings) {
    Testing::LogCapture log;
    EXPECT_EQ(DVar::GetInt("COUNT", 7), 7);
    EXPECT_EQ(DVar::GetInt("SPACED", 7), 12);
    EXPECT_TRUE(DVar::GetBool("FLAG", false));
    EXPECT_FALSE(DVar::GetBool("ONE", false));
    EXPECT_THAT(DVar::GetFloat("RATIO", 0.5f), FloatEq(0.5f));
    EXPECT_EQ(DVar::GetColor("BAD_COLOR", Engine::Color::Black()), Engine::Color::Black());
    // The declared type is not consulted: a text reads as whatever the caller asks for.
    EXPECT_EQ(DVar::GetInt("TITLE", 3), 3);
    EXPECT_THAT(
        log.Warnings(),
        ElementsAre("DVARIABLE: Key found (COUNT) but could not be parsed as int (12a)",
                    "DVARIABLE: Key found (ONE) but could not be parsed as bool (1)",
                    "DVARIABLE : Key found(RATIO) but could not be parsed as float (1.5x)",
                    "DVARIABLE : Key found(BAD_COLOR) but could not be parsed as color (#GG)",
                    "DVARIABLE: Key found (TITLE) but could not be parsed as int (Velkommen)"));
}

// The alpha digits 80 are 128, read as 128/255 or about 0.502, and written back they give 80
// again.
TEST_F(DVarTest, ColoursReadAndWriteTheirEightDigits) {
    const Engine::Color halfRed = DVar::GetColor("HALF_RED", Engine::Color::White());
    EXPECT_THAT(halfRed.r, FloatEq(1.0f));
    EXPECT_THAT(halfRed.g, FloatEq(0.0f));
    EXPECT_THAT(halfRed.a, FloatEq(128.0f / 255.0f));
    DVarData::Variable variable;
    variable.SetColorValue(halfRed);
    EXPECT_EQ(variable.value, "#FF000080");
    variable.SetBoolValue(true);
    EXPECT_EQ(variable.value, "True");
    variable.SetIntValue(-3);
    EXPECT_EQ(variable.GetIntValue(), -3);
    variable.SetFloatValue(2.25f);
    EXPECT_EQ(variable.value, "2.25");
    variable.value = "not a colour";
    // Starts as black so that the white found afterwards proves that the failed read overwrites
    // the output.
    Engine::Color out = Engine::Color::Black();
    EXPECT_FALSE(variable.TryGetColorValue(out));
    EXPECT_EQ(out, Engine::Color::White());
    // Unlike the DVar lookups, this getter takes no fallback: text that does not parse reads as
    // zero.
    EXPECT_EQ(variable.GetFloatValue(), 0.0f);
}

// An empty key counts as "no variable chosen" and is silent, while an unknown key warns at every
// lookup, so NOPE is logged twice.
TEST_F(DVarTest, MissingAndEmptyKeysGiveTheFallback) {
    Testing::LogCapture log;
    EXPECT_EQ(DVar::GetString("", "empty"), "empty");
    EXPECT_EQ(DVar::GetVarType(""), DVar::Type::Invalid);
    EXPECT_THAT(log.Entries(), IsEmpty());
    EXPECT_EQ(DVar::GetBool("NOPE", true), true);
    EXPECT_EQ(DVar::GetVarType("NOPE"), DVar::Type::Invalid);
    EXPECT_EQ(DVar::GetVarType("LOGO"), DVar::Type::ImageURL);
    EXPECT_THAT(log.Warnings(), ElementsAre("DVar: No value found for key: NOPE",
                                            "DVar: No value found for key: NOPE"));
    EXPECT_EQ(DVar::GetVariable("HALF_RED")->ToString(), "DVar(HALF_RED, Color)");
}

// Two separate states are silent here: a registered container without data, and no container at
// all.
TEST_F(DVarTest, BeforeAnyDownloadEveryLookupFallsBackSilently) {
    Testing::LogCapture log;
    container.data.reset();
    EXPECT_EQ(DVar::GetString("TITLE", "fallback"), "fallback");
    DVar::SetContainer(nullptr);
    EXPECT_EQ(DVar::GetInt("COUNT", 4), 4);
    EXPECT_THAT(log.Entries(), IsEmpty());
}

TEST_F(DVarTest, TheCacheIsBuiltOnceOnTheFirstLookup) {
    EXPECT_FALSE(container.data->HasCache());
    // This lookup builds the cache, and of the two TWICE entries the first one wins.
    EXPECT_EQ(DVar::GetString("TWICE", ""), "first");
    EXPECT_TRUE(container.data->HasCache());
    DVarData::Variable late;
    late.key = "LATE";
    late.value = "added";
    // Adding to the list does not touch the cache, so LATE stays unknown until Recache runs.
    container.data->variables.push_back(late);
    Testing::LogCapture log;
    EXPECT_EQ(DVar::GetString("LATE", "not cached"), "not cached");
    container.data->Recache();
    EXPECT_EQ(DVar::GetString("LATE", "not cached"), "added");
}

TEST_F(DVarTest, ADVarStringReadsTheStoreEachTime) {
    const DVarString title{"TITLE", "Welcome"};
    const DVarString missing{"", "Nothing"};
    EXPECT_EQ(title.Value(), "Velkommen");
    EXPECT_EQ(std::string(missing), "Nothing");
    // Index 1 is TITLE in the fixture's JSON. The cache already exists by now, so the new text
    // showing up without Recache means that the cache does not hold a copy of the value.
    container.data->variables[1].value = "Hej";
    EXPECT_EQ(title.Value(), "Hej");
    EXPECT_EQ(title.Key(), "TITLE");
    EXPECT_EQ(title.Fallback(), "Welcome");
}

TEST(DVarContainerLookup, WithoutARegisteredContainerTheFirstExistingOneIsUsed) {
    // Clears any earlier registration, so that the lookup has to search the existing containers.
    DVar::SetContainer(nullptr);
    EXPECT_EQ(DVar::GetContainer(), nullptr);
    DVarContainer first;
    DVarContainer second;
    EXPECT_EQ(DVar::GetContainer(), &first);
    // Enabling registers the container, and a registration goes before the search that found the
    // first one.
    second.Enable();
    EXPECT_EQ(DVar::GetContainer(), &second);
    // Both containers are locals, so the registration must go before they are destroyed.
    DVar::SetContainer(nullptr);
}

}  // namespace
