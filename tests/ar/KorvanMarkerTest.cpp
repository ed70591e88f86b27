/*
 * Checks when a marker counts, what it does when its tracked image is found or lost, and which
 * notifications it ignores. SetActiveMarkers takes a series number, or -1 for the AR entry, and
 * decides the active flag; the outcome of a report is read from the static list currentTracked,
 * the marker's targets and the log. The tests that report states keep one order: add the markers,
 * run a Frame, choose the mode, then report.
 */
#include "ar/KorvanMarker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ar/ArScene.h"
#include "server/Dealer.h"
#include "support/LogCapture.h"

namespace {

using Ar::KorvanMarker;
using Engine::TrackingState;

// One row of the table below: the marker's series list, the number given to SetActiveMarkers and
// the flag expected after it. The name becomes part of the test's name, so GoogleTest needs it to
// be unique in the suite and made of letters, digits or underscores.
struct ActiveCase {
    const char* name;
    std::vector<int> seriesID;
    int chosen;
    bool active;
};

class KorvanMarkerActiveTest : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(KorvanMarkerActiveTest, CountsInTheModeItBelongsTo) {
    Testing::ArScene scene;
    KorvanMarker& marker = scene.AddMarker("marker", GetParam().seriesID);
    KorvanMarker::SetActiveMarkers(GetParam().chosen);
    EXPECT_EQ(marker.active, GetParam().active);
}

// The rows follow one rule: a marker counts when its list holds the chosen number, and an empty
// list stands for -1. So {2, 3} counts for 3, {} counts for -1 but not for 3, and {-1, 3} counts
// for -1 because it lists it.
INSTANTIATE_TEST_SUITE_P(
    Modes, KorvanMarkerActiveTest,
    ::testing::Values(ActiveCase{"SeriesMarkerForItsSeries", {3}, 3, true},
                      ActiveCase{"SeriesMarkerForAnotherSeries", {3}, 4, false},
                      ActiveCase{"SeriesMarkerInTheArEntry", {3}, -1, false},
                      ActiveCase{"OneOfSeveralSeries", {2, 3}, 3, true},
                      ActiveCase{"GenericMarkerInTheArEntry", {}, -1, true},
                      ActiveCase{"GenericMarkerForASeries", {}, 3, false},
                      ActiveCase{"MarkerListingTheArEntry", {-1, 3}, -1, true}),
    [](const ::testing::TestParamInfo<ActiveCase>& test) { return std::string(test.param.name); });

class KorvanMarkerTest : public ::testing::Test {
protected:
    // Markers are compared with this dealer's e-mail. One with an empty dealer or the same e-mail
    // is accepted, one with a different e-mail is ignored.
    void SetUp() override {
        dealer.Enable({});
        dealer.email = "shop@example.com";
    }

    Testing::ArScene scene;
    Server::Dealer dealer;
};

TEST_F(KorvanMarkerTest, AFoundMarkerShowsItsTargetsUntilItIsLost) {
    KorvanMarker& marker = scene.AddMarker("Lunde marker", {3});
    Engine::SceneObject& sample = scene.world.CreateObject("sample");
    sample.SetActive(false);
    marker.enableTargets = {&sample};
    scene.Frame();
    KorvanMarker::SetActiveMarkers(3);

    Testing::LogCapture log;
    // All three states mean found. Each report is logged again, which gives three "Found"
    // messages, but the marker is in the list only once and its target stays shown.
    for (const TrackingState state :
         {TrackingState::Detected, TrackingState::Tracked, TrackingState::ExtendedTracked}) {
        Testing::ArScene::Report(marker, state);
        EXPECT_EQ(KorvanMarker::currentTracked, std::vector<KorvanMarker*>{&marker});
        EXPECT_TRUE(sample.IsActiveSelf());
    }
    Testing::ArScene::Report(marker, TrackingState::None);
    EXPECT_TRUE(KorvanMarker::currentTracked.empty());
    EXPECT_FALSE(sample.IsActiveSelf());
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "Found tracker Lunde marker", "Found tracker Lunde marker",
                                  "Found tracker Lunde marker", "Lost tracker Lunde marker"}));
}

TEST_F(KorvanMarkerTest, InactiveMarkersAndOtherDealersMarkersAreLoggedAndIgnored) {
    // With series 3 chosen, the first marker fails on its series, the second has the right series
    // but the wrong dealer, and the third passes both checks.
    KorvanMarker& inactive = scene.AddMarker("Nordvik marker", {2});
    KorvanMarker& theirs = scene.AddMarker("Their marker", {3}, "other@example.com");
    KorvanMarker& ours = scene.AddMarker("Our marker", {3}, "shop@example.com");
    Engine::SceneObject& sample = scene.world.CreateObject("sample");
    sample.SetActive(false);
    theirs.enableTargets = {&sample};
    scene.Frame();
    KorvanMarker::SetActiveMarkers(3);

    Testing::LogCapture log;
    Testing::ArScene::Report(inactive, TrackingState::Detected);
    Testing::ArScene::Report(theirs, TrackingState::Detected);
    EXPECT_TRUE(KorvanMarker::currentTracked.empty());
    EXPECT_FALSE(sample.IsActiveSelf()) << "another dealer's marker never shows anything";
    // A loss is ignored in the same way as a find, so this marker's message appears twice in the
    // expected log.
    Testing::ArScene::Report(inactive, TrackingState::None);
    Testing::ArScene::Report(ours, TrackingState::Detected);
    EXPECT_EQ(KorvanMarker::currentTracked, std::vector<KorvanMarker*>{&ours});
    // The AR camera follows only the marker that counts.
    EXPECT_FALSE(inactive.GetTrackedImage()->IsEnabled());
    EXPECT_FALSE(theirs.GetTrackedImage()->IsEnabled());
    EXPECT_TRUE(ours.GetTrackedImage()->IsEnabled());
    EXPECT_EQ(log.Messages(),
              (std::vector<std::string>{
                  "Found/lost tracker Nordvik marker but ignored because it was inactive",
                  "Found/lost tracker Their marker but ignored because incorrect dealer",
                  "Found/lost tracker Nordvik marker but ignored because it was inactive",
                  "Found tracker Our marker"}));
}

// Its later notifications are ignored, so a marker that stops counting while it is recognised
// stays recognised.
TEST_F(KorvanMarkerTest, AMarkerThatBecomesInactiveWhileRecognisedStaysInTheList) {
    KorvanMarker& marker = scene.AddMarker("marker", {3});
    scene.Frame();
    KorvanMarker::SetActiveMarkers(3);
    Testing::ArScene::Report(marker, TrackingState::Tracked);
    // The mode has to change before the loss is reported; the other way round the marker would
    // leave the list as usual.
    KorvanMarker::SetActiveMarkers(4);
    Testing::ArScene::Report(marker, TrackingState::None);
    EXPECT_EQ(KorvanMarker::currentTracked, std::vector<KorvanMarker*>{&marker});
}

TEST_F(KorvanMarkerTest, ADestroyedMarkerLeavesBothLists) {
    KorvanMarker& marker = scene.AddMarker("marker", {});
    scene.Frame();
    KorvanMarker::SetActiveMarkers(-1);
    Testing::ArScene::Report(marker, TrackingState::Detected);
    // The marker is recognised at this point, so it is in both lists. currentTracked holds plain
    // pointers, and an entry left behind would point to a destroyed object; the reference `marker`
    // must not be used after this either.
    scene.world.Destroy(marker.GetObject());
    scene.Frame();
    EXPECT_TRUE(KorvanMarker::currentTracked.empty());
    EXPECT_TRUE(KorvanMarker::all.empty());
}

}  // namespace
