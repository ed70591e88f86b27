/*
 * Runs the country screen within the start screens, from listing the countries to storing the
 * choice. A pick switches the texts, which requests them again, and replaces the list with a
 * confirmation; the user can then go back to the list or confirm, which closes the screen and
 * leaves the ID in the store. A country without a language gets no further than its name on the
 * confirmation.
 */
#include "ui/CountrySelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/LogCapture.h"
#include "ui/MaterialButton.h"
#include "ui/StartScreens.h"

using namespace Dvar;
using namespace Ui;

namespace {

class CountrySelectorTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        Build();
        Settle();
        // A failed assertion in SetUp() keeps the test body from running, so the tests can rely on
        // an open selector.
        ASSERT_TRUE(Selector().IsOpen());
    }

    [[nodiscard]] CountrySelector& Selector() { return At<CountrySelector>("start/country"); }
    [[nodiscard]] std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const Engine::Ref<MaterialButton>& button : Selector().GetButtons()) {
            // Passes over buttons that are destroyed as well as those that are hidden, and keeps
            // the order of GetButtons().
            if (button && button->GetObject().IsActiveInHierarchy()) {
                names.push_back(button->label->GetText());
            }
        }
        return names;
    }
    [[nodiscard]] bool PopupShown() {
        return Object("start/country/panel/card/confirm").IsActiveSelf();
    }
    [[nodiscard]] bool ListShown() {
        return Object("start/country/panel/card/list").IsActiveSelf();
    }
};

TEST_F(CountrySelectorTest, ListsTheOfferedCountriesOnceHoweverOftenItOpens) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Danmark", "United Kingdom", "Nowhere"}));
    Selector().Open();
    // Opening again replaces the buttons, and the earlier ones need a frame to go. If they stayed,
    // the list would have 7 children: the template and two sets of three.
    Settle(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Danmark", "United Kingdom", "Nowhere"}));
    EXPECT_EQ(Object("start/country/panel/card/list").GetChildCount(), 4u)
        << "the template and three buttons, once the earlier ones are gone";
}

TEST_F(CountrySelectorTest, PickingACountrySwitchesTheTextsAndAsksForConfirmation) {
    // Start-up has already sent requests of its own, so only those after this mark are compared.
    const std::size_t before = Requests().size();
    Testing::LogCapture log;
    // Index 1 is United Kingdom, whose ID is 2.
    ASSERT_TRUE(Selector().GetButtons()[1]->button->Click());
    EXPECT_EQ(Selector().countryID, 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "Select country 2"));
    EXPECT_EQ(Get<DVarContainer>("server/texts").languageID, 2);
    EXPECT_EQ(RequestsAfter(before), (std::vector<std::string>{"getDynamicVariables.aspx"}));
    EXPECT_EQ(At<Engine::Label>("start/country/panel/card/confirm/name").GetText(),
              "United Kingdom");
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(ListShown());

    Selector().OnChooseAgain();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(ListShown());
}

TEST_F(CountrySelectorTest, ACountryWithoutALanguageCannotBeChosen) {
    // Set by hand as an earlier choice, so the test can see that the refused click does not
    // overwrite it.
    Selector().countryID = 1;
    const std::size_t before = Requests().size();
    ASSERT_TRUE(Selector().GetButtons()[2]->button->Click());
    EXPECT_EQ(At<Engine::Label>("start/country/panel/card/confirm/name").GetText(), "Nowhere")
        << "only the popup's label changes";
    EXPECT_EQ(Selector().countryID, 1);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(ListShown());
    // The unchanged language and the lack of a new request show that the click stopped before the
    // texts were switched.
    EXPECT_EQ(Get<DVarContainer>("server/texts").languageID, 1);
    EXPECT_EQ(RequestsAfter(before), std::vector<std::string>{});
}

TEST_F(CountrySelectorTest, ClearingTheCountryDeletesTheStoredKey) {
    Selector().GetButtons()[0]->button->Click();
    Selector().OnConfirmCountry();
    EXPECT_FALSE(Selector().IsOpen());
    // The first button is Danmark with ID 1, so this is the confirmed pick.
    EXPECT_EQ(Stored(), 1);
    Testing::LogCapture log;
    Selector().ClearCountry();
    EXPECT_EQ(Stored(), std::nullopt);
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{"Cleared the stored country: deleted the key "
                                        "\"korvan_countryID\"; the next start asks for the "
                                        "country again"}));
    // Opens a new store on the same file, so the answer comes from what was written and not from
    // values the selector's store holds in memory.
    EXPECT_EQ(Engine::KeyValueStore(storeFile).HasKey("korvan_countryID"), false)
        << "deleted on disk too";
}

}  // namespace
