/*
 * Checks that the button switches between the room view and the AR view, that a missing camera
 * picture does not stop the switch, and that the series markers are centred under the furniture.
 * The fixture builds the scene, adds the button and records, through the window closer and the
 * toggle listener, what the clicks set off.
 */
#include "ar/ARButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "ar/ArScene.h"
#include "support/LogCapture.h"

namespace {

using Ar::ARButton;

class ARButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        button = &scene.world.CreateObject("AR button").AddComponent<ARButton>();
        ARButton::SetWindowCloser([this] { ++windowsClosed; });
        ARButton::onToggleAr.AddListener([this](bool on) { toggles.push_back(on); });
        scene.Frame();
    }
    // The closer is set through a static call and captures this fixture, so it must be taken back
    // before the fixture is gone.
    void TearDown() override { ARButton::SetWindowCloser(nullptr); }

    Testing::ArScene scene;
    ARButton* button = nullptr;
    int windowsClosed = 0;
    std::vector<bool> toggles;
};

TEST_F(ARButtonTest, TogglingTwiceLeavesTheRoomViewAsBefore) {
    ASSERT_TRUE(scene.InRoomView());
    // The second round starts from the state the button itself left behind, not from a fresh
    // scene.
    for (int round = 0; round < 2; ++round) {
        button->OnClick();
        EXPECT_TRUE(ARButton::arOn);
        EXPECT_TRUE(scene.InArView());
        scene.Frame();
        EXPECT_EQ(scene.hintWidget->GetAlpha(), 1.0f) << "nothing is recognised yet";
        button->OnClick();
        EXPECT_FALSE(ARButton::arOn);
        scene.Frame();
        EXPECT_TRUE(scene.InRoomView());
    }
    EXPECT_EQ(windowsClosed, 4) << "every toggle closes the open window";
    EXPECT_EQ(toggles, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ARButtonTest, WithoutACameraPictureTheViewSwitchesAndTheReasonIsLogged) {
    // The path is set and the log capture opened before the click, because the error is expected
    // during it.
    Engine::ArSession::Configure({"/no/such/footage", ""});
    Testing::LogCapture log;
    button->OnClick();
    EXPECT_FALSE(scene.session->IsInitialized());
    EXPECT_TRUE(scene.InArView());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "AR: the frame source \"/no/such/footage\" does not exist"));
}

// Products spanning x from -1.2 to 0.8 put the series markers at x = -0.2; generic markers and
// the markers' other coordinates stay.
TEST_F(ARButtonTest, CenterTrackersMovesTheSeriesMarkersUnderTheFurniture) {
    Ar::KorvanMarker& series = scene.AddMarker("series", {3});
    series.GetTransform().SetLocalPosition({1.5f, 0.1f, 3.3f});
    Ar::KorvanMarker& generic = scene.AddMarker("generic", {});
    generic.GetTransform().SetLocalPosition({1.5f, 0, -20});
    ARButton::CenterTrackers();
    EXPECT_EQ(series.GetTransform().localPosition, glm::vec3(1.5f, 0.1f, 3.3f))
        << "no products: nothing moves";

    // The smallest and largest x give (-1.2 + 0.8) / 2 = -0.2. The mean of the three would be
    // about -0.03, so the expected value tells the middle of the span from an average.
    for (const float x : {0.3f, -1.2f, 0.8f}) {
        scene.AddProduct(x);
    }
    scene.AddProduct(-0.5f).GetObject().SetActive(false);
    scene.Frame();
    ARButton::CenterTrackers();
    // x is calculated from floats that have no exact form, hence the tolerance; y and z must not
    // be touched at all, so they are compared exactly.
    EXPECT_NEAR(series.GetTransform().localPosition.x, -0.2f, 1e-6f);
    EXPECT_EQ(series.GetTransform().localPosition.y, 0.1f);
    EXPECT_EQ(series.GetTransform().localPosition.z, 3.3f);
    EXPECT_EQ(generic.GetTransform().localPosition, glm::vec3(1.5f, 0, -20));
}

}  // namespace
