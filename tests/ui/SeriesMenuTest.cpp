/*
 * Exercises the menu in which the user picks a series after start-up, and the ways out of it: a
 * series, the AR entry, or a stored scene named by the page. Choosing a series closes the menu,
 * builds the product lookup if needed and then sets the current series; opening the menu clears
 * that series again. The tests change the dealer data, the page ids or the scene first and then
 * open the menu or click one of its buttons. Work that takes several frames is awaited with
 * Settle, so checks before and after it look at different stages.
 */
#include "ui/SeriesMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ar/ARButton.h"
#include "ar/AROverlay.h"
#include "ar/ArCamera.h"
#include "ar/Environment.h"
#include "ar/KorvanMarker.h"
#include "camera/MOPZCamera.h"
#include "core/Product.h"
#include "core/ResourceLookup.h"
#include "dvar/DVarLabel.h"
#include "platform/ar/ArSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "server/Dealer.h"
#include "server/ServerSession.h"
#include "support/LogCapture.h"
#include "ui/LeftMenu.h"
#include "ui/LoadingScreen.h"
#include "ui/StartScreens.h"
#include "ui/VorlinNav.h"

using namespace Server;
using namespace Ui;

namespace {

class SeriesMenuTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        Build(1);
        Settle();
        // The tests start from the open menu of the demo dealer, which has two series.
        ASSERT_EQ(WindowBase::GetCurrent(), &Menu());
    }
    [[nodiscard]] SeriesMenu& Menu() { return At<SeriesMenu>("series_menu"); }
    // The live data, not a copy: a change shows the next time the menu opens. It may be used only
    // once the start-up has delivered the data.
    [[nodiscard]] DealerData& Data() { return *Get<Dealer>("server/dealer").data; }
    // The 1-based numbers of the shown screens.
    [[nodiscard]] std::vector<std::size_t> ShownScreens() {
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < SeriesMenu::kScreenCount; ++i) {
            if (Menu().screens[i].container->IsActiveSelf()) {
                // Index 1 is reported as 2, so the number equals the count of series that the
                // screen is for.
                shown.push_back(i + 1);
            }
        }
        return shown;
    }
    // Replaces the dealer's series with numbered ones, ids from 100 up. No text is registered for
    // their keys, so the buttons fall back to "SERIES_0" and so on. The menu has to be opened
    // again to show them.
    void OfferSeries(std::size_t count) {
        Data().series.clear();
        for (std::size_t i = 0; i < count; ++i) {
            DealerData::Series series;
            series.serieID = 100 + static_cast<int>(i);
            series.key = "SERIES_" + std::to_string(i);
            Data().series.push_back(series);
        }
    }
    // The room, the orbit camera and the AR camera the AR entry switches between.
    struct ArViews {
        Engine::SceneObject& room;
        Engine::SceneObject& orbit;
        Engine::SceneObject& arCamera;
    };
    ArViews BuildArViews() {
        Engine::World& scene = world.World();
        Engine::SceneObject& room = scene.CreateObject("Room");
        room.AddComponent<Ar::Environment>();
        Engine::SceneObject& orbit = scene.CreateObject("Main Camera");
        orbit.AddComponent<StandardConfigurator::MOPZCamera>();
        Engine::SceneObject& arCamera = scene.CreateObject("AR Camera");
        // Switched off before its components are added, which gives the state outside AR: room and
        // orbit camera on, AR camera off.
        arCamera.SetActive(false);
        arCamera.AddComponent<Ar::ArCamera>();
        arCamera.AddComponent<Engine::ArSession>();
        Engine::ArSession::Configure({"/no/such/footage", ""});
        return {room, orbit, arCamera};
    }
    [[nodiscard]] static bool Click(const Engine::Ref<Engine::Button>& button) {
        // An unset button counts as a failed click, so the caller's assertion reports it instead
        // of a null access.
        return button && button->Click();
    }
};

// From seven series down to one in the same run, so each opening also shows that the screens
// of the earlier dealer are hidden first.
TEST_F(SeriesMenuTest, EachCountOfSeriesHasItsScreenWithTheAREntryRightAfterTheLastSeries) {
    // Stops when count reaches 0, before the unsigned value could wrap around.
    for (std::size_t count = 7; count >= 1; --count) {
        SCOPED_TRACE("series: " + std::to_string(count));
        OfferSeries(count);
        // Created anew in each round, so the warning from seven series can't satisfy the check for
        // six.
        Testing::LogCapture log;
        Menu().Open();
        Settle(1);
        // Six is the largest screen: 7 series give 6, 3 give 3.
        const std::size_t shown = std::min<std::size_t>(count, 6);
        EXPECT_EQ(ShownScreens(), std::vector<std::size_t>{shown});
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning,
                               "The dealer offers 7 series; the series menu shows the first 6"),
                  count > 6);
        EXPECT_EQ(Dealer::Series::GetCurrent(), nullptr);

        const SeriesButtons& screen = Menu().screens[shown - 1];
        // One button per shown series and one for AR. This guards the indexing below, which goes
        // up to buttons[shown].
        ASSERT_GE(screen.buttons.size(), shown + 1);
        for (std::size_t i = 0; i < shown; ++i) {
            EXPECT_EQ(screen.label[i]->label->GetText(), "SERIES_" + std::to_string(i))
                << "a series without a text is named by its key";
        }
        // The series take the indices 0 to shown - 1, so the AR entry sits at index shown: with
        // three series it is buttons[3].
        ASSERT_TRUE(Click(screen.buttons[shown]));
        EXPECT_EQ(WindowBase::GetCurrent(), nullptr) << "the AR entry leaves the menu for AR";
        EXPECT_EQ(Dealer::Series::GetCurrent(), nullptr);
        // The AR entry has closed the menu, so it is opened again before a series can be clicked.
        Menu().Open();
        Settle(1);

        ASSERT_TRUE(Click(screen.buttons[shown - 1]));
        Settle();
        ASSERT_NE(Dealer::Series::GetCurrent(), nullptr);
        // The last button must lead to the last shown series. With three series that is id 102;
        // with seven it is 105, since the seventh has no button.
        EXPECT_EQ(Dealer::Series::GetCurrent()->serieID, 100 + static_cast<int>(shown) - 1);
    }
}

TEST_F(SeriesMenuTest, ADealerWithoutSeriesShowsNoScreen) {
    OfferSeries(0);
    Testing::LogCapture log;
    Menu().Open();
    EXPECT_TRUE(ShownScreens().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No series defined in dealer data"));
    EXPECT_EQ(Dealer::Series::GetCurrent(), nullptr);
}

// The products are looked up from the first choice on: it waits on the loading screen while the
// lookup is built, later choices do not.
TEST_F(SeriesMenuTest, ChoosingASeriesLeavesTheRoomToTheUserAndFetchesTheGalleryOnce) {
    // The loading screen appears only while the lookup is still to be built, so the test makes no
    // sense if something has built it earlier.
    ASSERT_FALSE(StandardConfigurator::ResourceLookup::Initialized());
    // Marks the end of the start-up's requests, so that RequestsAfter reports just those made from
    // here on.
    const std::size_t before = Requests().size();
    Testing::LogCapture log;
    // On the demo dealer's two-series screen, buttons 0 and 1 are the series 12 and 13, and button
    // 2 is the AR entry.
    ASSERT_TRUE(Click(Menu().screens[1].buttons[1]));
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    // The menu is gone at once, but the series is not set until the products can be looked up.
    EXPECT_EQ(Dealer::Series::GetCurrent(), nullptr);
    EXPECT_TRUE(At<LoadingScreen>("start/loading").IsShown());
    EXPECT_EQ(At<LoadingScreen>("start/loading").label->GetText(), "Loading products");
    Settle();
    EXPECT_TRUE(StandardConfigurator::ResourceLookup::Initialized());
    ASSERT_NE(Dealer::Series::GetCurrent(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Message, "Set current series: SERIENAVN_LUNDE, 13"));
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    EXPECT_FALSE(At<LoadingScreen>("start/loading").IsShown());
    EXPECT_TRUE(Object("nav").IsActiveSelf());
    EXPECT_TRUE(Object("left_menu/panel").IsActiveSelf()) << "the product menu is shown";
    EXPECT_EQ(RequestsAfter(before), (std::vector<std::string>{"getSceneGallery.aspx"}));

    Menu().Open();
    Settle(1);
    EXPECT_EQ(Dealer::Series::GetCurrent(), nullptr) << "the open menu has no current series";
    ASSERT_TRUE(Click(Menu().screens[1].buttons[0]));
    // Checked without a Settle in between: with the lookup already built, the choice takes effect
    // within the click.
    ASSERT_NE(Dealer::Series::GetCurrent(), nullptr) << "at once";
    EXPECT_EQ(Dealer::Series::GetCurrent()->serieID, 12);
    Settle();
    EXPECT_EQ(RequestsAfter(before), (std::vector<std::string>{"getSceneGallery.aspx"}))
        << "the second choice fetches nothing";
}

// The AR entry empties the room and shows the generic markers through the AR camera, with no
// series, no product menu and no navigation bar; choosing a series goes back to the room and to
// that series' markers.
TEST_F(SeriesMenuTest, TheAREntryShowsTheGenericMarkersUntilASeriesIsChosen) {
    Engine::World& scene = world.World();
    const auto [room, orbit, arCamera] = BuildArViews();
    auto& generic = scene.CreateObject("generic").AddComponent<Ar::KorvanMarker>();
    auto& lunde = scene.CreateObject("lunde").AddComponent<Ar::KorvanMarker>();
    // Ties this marker to series 13, the one chosen further down. The generic marker keeps an
    // empty list.
    lunde.seriesID = {13};
    scene.CreateObject("product").AddComponent<StandardConfigurator::Product>();
    Settle(1);
    // Makes sure that a product stands in the room, as the check for an emptied room would
    // otherwise pass for nothing.
    ASSERT_EQ(StandardConfigurator::Product::All().size(), 1u);

    ASSERT_TRUE(Click(Menu().screens[1].buttons[2]));
    Settle(1);
    EXPECT_TRUE(StandardConfigurator::Product::All().empty());
    EXPECT_TRUE(generic.active);
    EXPECT_FALSE(lunde.active);
    EXPECT_FALSE(room.IsActiveSelf());
    EXPECT_FALSE(orbit.IsActiveSelf());
    EXPECT_TRUE(arCamera.IsActiveSelf());
    ASSERT_NE(Ar::AROverlay::GetInstance(), nullptr);
    EXPECT_FALSE(Ar::AROverlay::GetInstance()->hidden);
    EXPECT_TRUE(VorlinNav::GetInstance()->hidden);
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    EXPECT_EQ(Dealer::Series::GetCurrent(), nullptr);
    EXPECT_TRUE(Ar::ARButton::arOn);

    // Opening the menu does not end the AR view by itself in this test's terms; the room is
    // checked after a series has been chosen.
    Menu().Open();
    Settle(1);
    ASSERT_TRUE(Click(Menu().screens[1].buttons[1]));
    Settle();
    // The choice reverses the whole AR state: markers, room, both cameras, overlay and the
    // button's flag. One left behind would mix the two views.
    EXPECT_FALSE(generic.active);
    EXPECT_TRUE(lunde.active);
    EXPECT_TRUE(room.IsActiveSelf());
    EXPECT_TRUE(orbit.IsActiveSelf());
    EXPECT_FALSE(arCamera.IsActiveSelf());
    EXPECT_TRUE(Ar::AROverlay::GetInstance()->hidden);
    EXPECT_FALSE(Ar::ARButton::arOn);
}

// The AR button's first press after the entry must leave AR, not switch it on a second time.
TEST_F(SeriesMenuTest, TheARButtonsFirstPressAfterTheAREntryReturnsToTheRoom) {
    Engine::World& scene = world.World();
    const auto [room, orbit, arCamera] = BuildArViews();
    auto& button = scene.CreateObject("ar button").AddComponent<Ar::ARButton>();
    std::vector<bool> toggles;
    // The event is static and the listener refers to a local vector, so it is removed at the end
    // of the test, before the vector goes away.
    const int listener =
        Ar::ARButton::onToggleAr.AddListener([&toggles](bool on) { toggles.push_back(on); });
    Settle(1);

    ASSERT_TRUE(Click(Menu().screens[1].buttons[2]));
    Settle(1);
    ASSERT_TRUE(arCamera.IsActiveSelf());
    button.OnClick();
    Settle(1);
    EXPECT_FALSE(Ar::ARButton::arOn);
    EXPECT_TRUE(room.IsActiveSelf());
    EXPECT_TRUE(orbit.IsActiveSelf());
    EXPECT_FALSE(arCamera.IsActiveSelf());
    EXPECT_TRUE(Ar::AROverlay::GetInstance()->hidden);
    // One true from the menu's AR entry and one false from the button. A second true would mean
    // that the button had not noticed that AR was already on.
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    Ar::ARButton::onToggleAr.RemoveListener(listener);
}

TEST_F(SeriesMenuTest, ASceneOfThePageThatFailsToLoadOffersToContinueToTheSeries) {
    // An answer without a scene.
    replies["getScene.aspx"] = R"({"success":true})";
    // The fixture has already opened the menu without a scene id, so the menu is closed and opened
    // again for the id to be taken up.
    Ostrum::ServerUtilities::ServerSession::Of(world.World()).pageIds.sceneID = "gone";
    Menu().Close();
    Settle(1);
    Testing::LogCapture log;
    Menu().Open();
    Settle();
    // Opening the menu starts the load, and a failed load stays on the loading screen until the
    // user continues.
    EXPECT_NE(WindowBase::GetCurrent(), &Menu()) << "the scene is loaded instead of the menu";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Load sceneID gone failed with message: No data found in scene"));
    LoadingScreen& loading = At<LoadingScreen>("start/loading");
    EXPECT_EQ(loading.label->GetText(), "Error, couldn't find sceneID");
    ASSERT_TRUE(loading.customButtonTrigger->GetObject().IsActiveSelf());
    EXPECT_EQ(loading.customButtonLabel->GetText(), "Continue");
    // The loading screen's own panel has closed after the start-up; the button's handlers run.
    loading.customButtonTrigger->onClick.Invoke();
    Settle(1);
    EXPECT_EQ(WindowBase::GetCurrent(), &Menu());
    // After the failure the menu opens normally, with the screen for the demo dealer's two series.
    EXPECT_EQ(ShownScreens(), std::vector<std::size_t>{2});
}

// A stored scene named by the page (or --scene) opens in the room, with the product menu and
// the navigation bar to go on with.
TEST_F(SeriesMenuTest, ASceneOfThePageOpensInTheRoomWithTheMenus) {
    // The scene document is a string inside the reply, hence the escaped quotes: it is parsed a
    // second time after the reply itself.
    replies["getScene.aspx"] =
        R"({"success":true,"sceneData":"{\"seriesID\":13,\"products\":[],\"drivers\":0,\"faders\":0}"})";
    Ostrum::ServerUtilities::ServerSession::Of(world.World()).pageIds.sceneID = "K7Q2M9XA";
    Menu().Close();
    Settle(1);
    Menu().Open();
    Settle();
    EXPECT_EQ(WindowBase::GetCurrent(), nullptr);
    ASSERT_NE(Dealer::Series::GetCurrent(), nullptr);
    // No button was clicked: the series comes from the seriesID in the stored document.
    EXPECT_EQ(Dealer::Series::GetCurrent()->serieID, 13);
    EXPECT_TRUE(StandardConfigurator::ResourceLookup::Initialized());
    EXPECT_FALSE(At<LoadingScreen>("start/loading").IsShown());
    EXPECT_TRUE(Object("nav").IsActiveSelf());
    EXPECT_TRUE(Object("left_menu/panel").IsActiveSelf()) << "the product menu is shown";
    // The id is used up by the load, so opening the menu later does not find the same scene
    // waiting again.
    EXPECT_TRUE(Ostrum::ServerUtilities::ServerSession::Of(world.World()).pageIds.sceneID.empty());
}

}  // namespace
