// The orbit camera: start pose from the authored placement, one-finger orbit with friction, the
// clamps, two-finger pan and zoom decisions, pan bounds, screen orientation, lost fingers, the
// mouse scheme and the target tween.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "camera/MOPZCamera.h"
#include "platform/render/Camera.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace StandardConfigurator {
namespace {

constexpr float kTolerance = 1e-3f;

// A camera 4 m behind a pivot at the origin, level with it, on a 100 dpi screen.
class MOPZCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.input.SetDpi(100);
        scene.input.SetScreenSize(1280, 720);
        Engine::SceneObject& object = scene.world.CreateObject("Camera");
        object.transform.SetLocalPosition({0, 0, -4});
        view = &object.AddComponent<Engine::Camera>();
        orbit = &object.AddComponent<MOPZCamera>();
    }

    // One finger down at `from` for a frame, then moved to each of `to` on the following frames.
    void Swipe(glm::vec2 from, glm::vec2 to) {
        scene.input.TouchBegin(0, from);
        scene.Frame();
        scene.input.TouchMove(0, to);
        scene.Frame();
    }
    // Two fingers down for a frame at the given positions.
    void TwoFingers(glm::vec2 a, glm::vec2 b) {
        scene.input.TouchBegin(0, a);
        scene.input.TouchBegin(1, b);
        scene.Frame();
    }
    void MoveTwo(glm::vec2 a, glm::vec2 b) {
        scene.input.TouchMove(0, a);
        scene.input.TouchMove(1, b);
        scene.Frame();
    }

    Testing::TestWorld scene;
    Engine::Camera* view = nullptr;
    MOPZCamera* orbit = nullptr;
};

TEST_F(MOPZCameraTest, StartsFromTheAuthoredPlacementAndKeepsIt) {
    EXPECT_EQ(MOPZCamera::instance.Get(), orbit);
    EXPECT_NEAR(orbit->pyz.x, 0.0f, kTolerance);
    EXPECT_NEAR(std::fmod(orbit->pyz.y, 360.0f), 0.0f, kTolerance);
    EXPECT_NEAR(orbit->pyz.z, 4.0f, kTolerance);
    scene.Frame();
    const glm::vec3 position = orbit->GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(position, glm::vec3(0, 0, -4)), 0.0f, kTolerance);
}

TEST(MOPZCameraStartTest, ElevationIsSignedByTheSideOfThePivot) {
    for (const float height : {3.0f, -3.0f}) {
        Testing::TestWorld scene;
        Engine::SceneObject& object = scene.world.CreateObject("Camera");
        object.transform.SetLocalPosition({0, height, -3});
        const MOPZCamera& orbit = object.AddComponent<MOPZCamera>();
        EXPECT_NEAR(orbit.pyz.x, height > 0 ? 45.0f : -45.0f, kTolerance) << height;
        EXPECT_NEAR(orbit.pyz.z, std::sqrt(18.0f), kTolerance);
    }
}

TEST(MOPZCameraStartTest, CameraOnThePivotLogsAndStartsAtTheMinimumDistance) {
    Testing::LogCapture log;
    Testing::TestWorld scene;
    Engine::SceneObject& object = scene.world.CreateObject("Camera");
    const MOPZCamera& orbit = object.AddComponent<MOPZCamera>();
    EXPECT_EQ(orbit.pyz, glm::vec3(0.0f));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Look rotation viewing vector is zero"});
    scene.Frame();
    EXPECT_FLOAT_EQ(orbit.pyz.z, 1.0f);
}

TEST_F(MOPZCameraTest, SwipeGlidesOnWithFrictionAfterTheFingerLifts) {
    Swipe({100, 100}, {150, 100});
    const float afterSwipe = orbit->pyz.y;
    scene.input.TouchEnd(0, {150, 100});
    scene.Frame();
    EXPECT_NEAR(orbit->pyz.y - afterSwipe, 7.0f, kTolerance);
    scene.Frame();
    EXPECT_NEAR(orbit->pyz.y - afterSwipe, 7.0f + 4.9f, kTolerance);
    EXPECT_EQ(orbit->GetCurrentControl(), ControlModes::None);
}

TEST_F(MOPZCameraTest, SwipeTurnsTenDegreesInItsFrameAndAHeldFingerStopsAtOnce) {
    const float start = orbit->pyz.y;
    Swipe({100, 100}, {150, 100});
    EXPECT_EQ(orbit->GetCurrentControl(), ControlModes::Orbit);
    EXPECT_NEAR(orbit->pyz.y - start, 10.0f, kTolerance);
    const float afterSwipe = orbit->pyz.y;
    scene.Frame();  // held still
    EXPECT_NEAR(orbit->pyz.y, afterSwipe, kTolerance);
}

TEST_F(MOPZCameraTest, PitchStopsAtItsClampAndYawIsFree) {
    scene.input.TouchBegin(0, {0, 0});
    scene.Frame();
    for (int i = 1; i <= 20; ++i) {
        scene.input.TouchMove(0, {i * 500.0f, i * -500.0f});
        scene.Frame();
    }
    EXPECT_FLOAT_EQ(orbit->pyz.x, 80.0f);
    EXPECT_GT(orbit->pyz.y, 1000.0f);
    for (int i = 1; i <= 40; ++i) {
        scene.input.TouchMove(0, {0, i * 500.0f});
        scene.Frame();
    }
    EXPECT_FLOAT_EQ(orbit->pyz.x, -80.0f);
}

TEST_F(MOPZCameraTest, PositionCirclesThePivotAtPitchYawAndDistance) {
    orbit->pyz = {30, 90, 2};
    scene.Frame();
    const glm::vec3 position = orbit->GetTransform().GetPosition();
    // Looking down 30 degrees towards +x from the -x side, above the pivot.
    EXPECT_NEAR(position.x, -2.0f * std::cos(glm::radians(30.0f)), kTolerance);
    EXPECT_NEAR(position.y, 1.0f, kTolerance);
    EXPECT_NEAR(position.z, 0.0f, kTolerance);
    EXPECT_NEAR(glm::distance(orbit->GetTransform().Forward(), -glm::normalize(position)), 0.0f,
                kTolerance);
}

// Two fingers 1 inch apart; each case moves them and names the mode it should enter.
struct TwoFingerCase {
    const char* name;
    bool panEnabled;
    glm::vec2 a;
    glm::vec2 b;
    ControlModes expected;
};

class MOPZCameraTwoFingerTest : public MOPZCameraTest,
                                public ::testing::WithParamInterface<TwoFingerCase> {};

TEST_P(MOPZCameraTwoFingerTest, DecidesBetweenPanAndZoom) {
    const TwoFingerCase& param = GetParam();
    orbit->SetPanEnabled(param.panEnabled);
    TwoFingers({500, 300}, {600, 300});
    // Without panning there is nothing to decide: the fingers zoom from their first frame.
    EXPECT_EQ(orbit->GetCurrentControl(),
              param.panEnabled ? ControlModes::None : ControlModes::Zoom);
    MoveTwo(param.a, param.b);
    EXPECT_EQ(orbit->GetCurrentControl(), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    MOPZCamera, MOPZCameraTwoFingerTest,
    ::testing::Values(
        // 0.25 inch apart: zoom.
        TwoFingerCase{"Apart", true, {487.5f, 300}, {612.5f, 300}, ControlModes::Zoom},
        // 0.1 inch together while sliding 0.3 inch: pan.
        TwoFingerCase{"Slide", true, {535, 300}, {625, 300}, ControlModes::Pan},
        // 0.15 inch slide, nothing moved apart: still undecided.
        TwoFingerCase{"Small", true, {515, 300}, {615, 300}, ControlModes::None},
        // Panning disabled: any frame zooms.
        TwoFingerCase{"NoPan", false, {530, 300}, {630, 300}, ControlModes::Zoom}),
    [](const ::testing::TestParamInfo<TwoFingerCase>& caseInfo) {
        return std::string(caseInfo.param.name);
    });

TEST_F(MOPZCameraTest, PinchZoomsInProportionToTheDistance) {
    TwoFingers({500, 300}, {600, 300});
    MoveTwo({475, 300}, {625, 300});  // 1.5 inch: zoom
    ASSERT_EQ(orbit->GetCurrentControl(), ControlModes::Zoom);
    ASSERT_NEAR(orbit->pyz.z, 4.0f, kTolerance);
    MoveTwo({474.5f, 300}, {625.5f, 300});  // widens by 0.01 inch
    EXPECT_NEAR(orbit->pyz.z, 4.0f - 0.02f, 1e-4f);
    const float afterPinch = orbit->pyz.z;
    scene.input.TouchEnd(0, {474.5f, 300});
    scene.input.TouchEnd(1, {625.5f, 300});
    scene.Frame();
    // Once the fingers lift the zoom glides on at 0.7 of its velocity, at the new distance.
    EXPECT_NEAR(afterPinch - orbit->pyz.z, afterPinch * 0.5f * 0.7f * 0.01f, 1e-4f);
}

TEST_F(MOPZCameraTest, PanMovesThePivotAgainstTheFingersButNeverOutOfItsBounds) {
    orbit->panBounds = Engine::Bounds(glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 2.0f));
    TwoFingers({500, 300}, {600, 300});
    MoveTwo({540, 300}, {640, 300});  // 0.4 inch slide: pan
    ASSERT_EQ(orbit->GetCurrentControl(), ControlModes::Pan);
    MoveTwo({590, 300}, {690, 300});
    // 50 px right at 4 m: the pivot moves 0.2 m to the camera's left (-x when facing +z).
    EXPECT_NEAR(orbit->pivot.x, -0.2f, kTolerance);
    for (int i = 1; i <= 30; ++i) {
        MoveTwo({590 - i * 100.0f, 300}, {690 - i * 100.0f, 300});
        EXPECT_LE(orbit->pivot.x, 1.0f);
    }
    EXPECT_FLOAT_EQ(orbit->pivot.x, 1.0f);
}

TEST_F(MOPZCameraTest, OnAClockwiseScreenARightwardSwipeActsAsAnUpwardOne) {
    Swipe({100, 100}, {100, 110});
    const glm::vec3 upward = orbit->pyz;

    Testing::TestWorld other;
    other.input.SetDpi(100);
    Engine::SceneObject& object = other.world.CreateObject("Camera");
    object.transform.SetLocalPosition({0, 0, -4});
    MOPZCamera& turned = object.AddComponent<MOPZCamera>();
    turned.orientationOffset = Orientation::CW;
    other.input.TouchBegin(0, {100, 100});
    other.Frame();
    other.input.TouchMove(0, {110, 100});
    other.Frame();
    EXPECT_NEAR(turned.pyz.x, upward.x, kTolerance);
    EXPECT_NEAR(turned.pyz.y, upward.y, kTolerance);
    EXPECT_NEAR(upward.x, -2.0f, kTolerance);
    // The picture is rolled a quarter turn about the view axis.
    EXPECT_NEAR(glm::dot(turned.GetTransform().Up(), glm::vec3(-1, 0, 0)), 1.0f, kTolerance);
}

TEST_F(MOPZCameraTest, LockedControlsIgnoreGesturesButVelocitiesStillDecay) {
    Swipe({100, 100}, {150, 100});
    const float afterSwipe = orbit->pyz.y;
    orbit->lockControls = true;
    scene.input.TouchMove(0, {400, 100});
    scene.Frame();
    EXPECT_NEAR(orbit->pyz.y - afterSwipe, 7.0f, kTolerance);
}

TEST_F(MOPZCameraTest, LostFingerIsReportedAndTheTrackedSetRebuilt) {
    Testing::LogCapture log;
    scene.input.TouchBegin(0, {100, 100});
    scene.Frame();
    orbit->trackedFingerIDs = {7};
    scene.Frame();
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"fingerID 7 not found in Input.touches"});
    EXPECT_TRUE(orbit->resetTouches);
    scene.Frame();
    EXPECT_TRUE(orbit->trackedFingerIDs.empty());
    EXPECT_FALSE(orbit->resetTouches);
}

TEST_F(MOPZCameraTest, ThirdFingerStopsTheGestureAndLiftingBackToOneOrbits) {
    TwoFingers({500, 300}, {600, 300});
    scene.input.TouchBegin(2, {700, 300});
    scene.Frame();
    MoveTwo({300, 300}, {900, 300});
    EXPECT_EQ(orbit->GetCurrentControl(), ControlModes::None);
    EXPECT_NEAR(orbit->pyz.z, 4.0f, kTolerance);
    scene.input.TouchEnd(1, {900, 300});
    scene.input.TouchEnd(2, {700, 300});
    scene.Frame();
    EXPECT_EQ(orbit->GetCurrentControl(), ControlModes::Orbit);
}

TEST_F(MOPZCameraTest, PredicateRejectingTheElementsKeepsTheFingerUntracked) {
    int asked = 0;
    orbit->predicate = [&asked](const std::vector<Engine::SceneObject*>&) {
        ++asked;
        return false;
    };
    Swipe({100, 100}, {200, 100});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(orbit->trackedFingerIDs.empty());
    EXPECT_NEAR(std::fmod(orbit->pyz.y, 360.0f), 0.0f, kTolerance);
}

TEST_F(MOPZCameraTest, MouseSchemeOrbitsPansAndZooms) {
    orbit->mouseControls = true;
    orbit->panBounds = Engine::Bounds(glm::vec3(0.0f), glm::vec3(10.0f));
    scene.input.MoveTo(100, 100);
    scene.input.Press(1);
    scene.Frame();
    scene.input.MoveTo(150, 100);
    scene.Frame();
    EXPECT_NEAR(orbit->pivot.x, -0.2f, kTolerance);
    scene.input.Release(1);
    scene.input.Wheel(0, 1);
    scene.Frame();
    // The wheel's 10 zoom units at gain 0.01 take a tenth off the distance.
    EXPECT_NEAR(orbit->pyz.z, 3.6f, kTolerance);
    const float yaw = orbit->pyz.y;
    scene.input.Press(0);
    scene.Frame();
    scene.input.MoveTo(200, 100);
    scene.Frame();
    EXPECT_NEAR(orbit->pyz.y - yaw, 10.0f, 0.05f);
}

// The first finger also presses the pointer's button 0; on a page with both schemes, fingers
// still only pinch (and the mouse drag does not turn the room under them).
TEST_F(MOPZCameraTest, WithTheMouseSchemeOnFingersStillOnlyPinch) {
    orbit->mouseControls = true;
    const glm::vec3 before = orbit->pyz;
    TwoFingers({500, 300}, {600, 300});
    MoveTwo({475, 300}, {625, 300});
    MoveTwo({450, 300}, {650, 300});
    EXPECT_EQ(orbit->GetCurrentControl(), ControlModes::Zoom);
    EXPECT_NEAR(orbit->pyz.x, before.x, kTolerance);
    EXPECT_NEAR(orbit->pyz.y, before.y, kTolerance) << "the first finger is no mouse drag";
    EXPECT_LT(orbit->pyz.z, before.z);
}

TEST_F(MOPZCameraTest, TweenReachesItsTargetsAndBlocksGestures) {
    bool finished = false;
    orbit->LerpToTarget({0.5f, 0, 0}, {10, 10, 2}, 0.5f, [&finished] { finished = true; });
    EXPECT_TRUE(orbit->IsTweening());
    scene.input.TouchBegin(0, {100, 100});
    scene.Frames(5);
    scene.input.TouchMove(0, {300, 100});
    scene.Frame();
    scene.input.TouchEnd(0, {300, 100});
    scene.Frames(10);
    EXPECT_FALSE(finished);
    EXPECT_EQ(orbit->orbitVel, glm::vec3(0.0f));
    scene.Frames(20);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(orbit->IsTweening());
    EXPECT_EQ(orbit->pyz, glm::vec3(10, 10, 2));
    EXPECT_EQ(orbit->pivot, glm::vec3(0.5f, 0, 0));
}

TEST_F(MOPZCameraTest, TweenPassesThroughTheShorterAngle) {
    orbit->pyz = {0, 350, 4};
    // Half way from 350 to 10 degrees the yaw is near 360, not near 180.
    orbit->LerpToTarget(orbit->pivot, {0, 10, 4}, 1.0f, {}, [](float t) { return t; });
    scene.Frames(30);
    EXPECT_GT(orbit->pyz.y, 355.0f);
    EXPECT_LT(orbit->pyz.y, 365.0f);
}

TEST_F(MOPZCameraTest, OrthographicCameraKeepsItsDistanceAndZoomsItsViewSize) {
    view->projection = Engine::CameraProjection::Orthographic;
    orbit->pyz.z = 3.0f;
    scene.Frame();
    EXPECT_FLOAT_EQ(view->orthographicSize, 3.0f);
    EXPECT_NEAR(glm::length(orbit->GetTransform().GetPosition()), 4.0f, kTolerance);
}

}  // namespace
}  // namespace StandardConfigurator
