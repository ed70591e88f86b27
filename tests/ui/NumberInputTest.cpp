/*
 * Checks a whole-number field: how its text is read, how steps change it, and what happens at the
 * ends of the int range. GetValue parses the text held by the TextInput on the same object, and
 * Add writes the new sum back there as text. Text that can't be read counts as 0 and is logged as
 * a warning.
 */
#include "ui/NumberInput.h"

#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/TextInput.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The field holds "3"; its plus and minus buttons add 1 and -1 through authored calls.
class NumberInputTest : public ::testing::Test, public Testing::UiScene {
protected:
    NumberInputTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("controls"); }

    [[nodiscard]] NumberInput& Number() { return Get<NumberInput>("number"); }
    [[nodiscard]] Engine::TextInput& Field() { return Get<Engine::TextInput>("number"); }

    Testing::LogCapture log;
};

TEST_F(NumberInputTest, ReadsWholeNumbersAndTakesZeroWithAWarningForAnythingElse) {
    struct Case {
        const char* text;
        int value;
        bool warns;
    };
    // Spaces around the number and a leading plus are accepted. A fraction, a unit or a number too
    // large for int gives 0, not the part that could be read: "12cm" is not 12.
    for (const Case& c :
         {Case{"42", 42, false}, Case{" -7 ", -7, false}, Case{"+5", 5, false}, Case{"", 0, true},
          Case{"4.5", 0, true}, Case{"12cm", 0, true}, Case{"99999999999", 0, true}}) {
        // The log gathers over the whole test, so it is emptied before each case to count that
        // case's warnings alone.
        log.Clear();
        Field().value = c.text;
        EXPECT_EQ(Number().GetValue(), c.value) << '"' << c.text << '"';
        if (c.warns) {
            EXPECT_THAT(log.Warnings(), ElementsAre(std::string("Could not parse ") + c.text));
        } else {
            EXPECT_THAT(log.Warnings(), IsEmpty()) << '"' << c.text << '"';
        }
    }
}

TEST_F(NumberInputTest, ThePlusAndMinusButtonsStepTheField) {
    // Clicks at screen positions of the opened layout: plus at x 780, minus at x 620. Two plus
    // clicks take 3 to 5, one minus back to 4.
    Click({780, 600});
    Click({780, 600});
    EXPECT_EQ(Field().GetValue(), "5");
    Click({620, 600});
    EXPECT_EQ(Field().GetValue(), "4");
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(NumberInputTest, AddingToAnEmptyFieldStartsFromZeroAndWarns) {
    Field().SetValue("");
    Number().Add(1);
    EXPECT_EQ(Field().GetValue(), "1");
    // The empty text is added to the message as it is, which leaves the space at the end.
    EXPECT_THAT(log.Warnings(), ElementsAre("Could not parse "));
}

TEST_F(NumberInputTest, ASumBeyondTheRangeStopsAtItsEnd) {
    // INT_MAX + 1 doesn't fit in an int, so the sum has to be limited without overflowing on the
    // way.
    Field().SetValue(std::to_string(INT_MAX));
    Number().Add(1);
    EXPECT_EQ(Field().GetValue(), std::to_string(INT_MAX));
    Field().SetValue(std::to_string(INT_MIN));
    Number().Add(-1);
    EXPECT_EQ(Field().GetValue(), std::to_string(INT_MIN));
}

}  // namespace
