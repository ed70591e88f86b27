/*
 * Checks the menu that offers one button per series in the dealer's data, and what choosing one of
 * them sets off. Setup() rebuilds the buttons from the data, and a click makes the series current,
 * closes the menu and leads to the scene gallery request a few frames later. The fixture runs the
 * start sequence until this menu is the current window.
 */
#include "ui/DealerSeriesList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/LogCapture.h"
#include "ui/LoadingScreen.h"
#include "ui/MaterialButton.h"
#include "ui/StartScreens.h"

using namespace Server;
using namespace Ui;

namespace {

class DealerSeriesListTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        Build(1);
        Settle();
        ASSERT_EQ(WindowBase::GetCurrent(), &At<WindowBase>("series_menu"));
    }
    [[nodiscard]] DealerSeriesList& List() { return At<DealerSeriesList>("series_menu"); }
    // Labels in button order, which lets a test check the order of the series along with their
    // texts.
    [[nodiscard]] std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Engine::Ref<MaterialButton>& button : List().GetButtons()) {
            names.push_back(button->label->GetText());
        }
        return names;
    }
};

TEST_F(DealerSeriesListTest, OneButtonPerSeriesOfTheDealerNamedByItsText) {
    // The texts name Nordvik; Lunde has no text, so its key shows.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Nordvik", "SERIENAVN_LUNDE"}));
    // The dealer still has two series, so adding to the old buttons instead of replacing them
    // would give four.
    List().Setup();
    EXPECT_EQ(Names().size(), 2u) << "a new setup replaces the buttons";
}

TEST_F(DealerSeriesListTest, ChoosingASeriesMakesItCurrentAndLeavesTheRoomToTheUser) {
    const std::size_t before = Requests().size();
    Testing::LogCapture log;
    // Index 1 is the second series, SERIENAVN_LUNDE with id 13; index 0 has id 12.
    ASSERT_TRUE(List().GetButtons()[1]->button->Click());
    ASSERT_NE(Dealer::Series::GetCurrent(), nullptr);
    EXPECT_EQ(Dealer::Series::GetCurrent()->serieID, 13);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "Set current series: SERIENAVN_LUNDE, 13"));
    // These checks run before any frame, so the click itself must close the menu without bringing
    // up the loading screen.
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    EXPECT_FALSE(At<LoadingScreen>("start/loading").IsShown());
    EXPECT_TRUE(Object("nav").IsActiveSelf()) << "the layout shows the navigation bar";
    Settle();
    EXPECT_EQ(RequestsAfter(before), (std::vector<std::string>{"getSceneGallery.aspx"}));

    At<WindowBase>("series_menu").Open();
    Settle(1);
    List().GetButtons()[0]->button->Click();
    Settle();
    EXPECT_EQ(Dealer::Series::GetCurrent()->serieID, 12);
    // Still measured from the mark before the first choice, so a second gallery request would show
    // as a second entry.
    EXPECT_EQ(RequestsAfter(before), (std::vector<std::string>{"getSceneGallery.aspx"}))
        << "the gallery comes once, after the first choice";
}

TEST_F(DealerSeriesListTest, ADealerWithoutSeriesOffersNone) {
    // Empties the live record in place; the menu notices only when Setup() reads it again.
    Get<Dealer>("server/dealer").data->series.clear();
    Testing::LogCapture log;
    List().Setup();
    EXPECT_TRUE(List().GetButtons().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No series defined in dealer data"));
}

}  // namespace
