// The on-screen camera controls: pan and zoom buttons, the zoom slider, the thumb stick and the
// elements that switch the camera off while pressed.

#include <gtest/gtest.h>

#include "camera/IgnoreCameraControls.h"
#include "camera/MOPZCamera.h"
#include "camera/OrbitThumb.h"
#include "camera/PanBtn.h"
#include "camera/ZoomBtn.h"
#include "camera/ZoomSlider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRoot.h"
#include "support/TestWorld.h"

namespace StandardConfigurator {
namespace {

constexpr float kTolerance = 1e-3f;

// An orbit camera 4 m from the origin, stepped at 0.1 s a frame so that speeds read plainly.
class OnScreenControlsTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.1;

    void SetUp() override {
        scene.input.SetScreenSize(1280, 720);
        Engine::SceneObject& object = scene.world.CreateObject("Camera");
        object.transform.SetLocalPosition({0, 0, -4});
        orbit = &object.AddComponent<MOPZCamera>();
        // The bounds are centred on the origin and 2 wide, so the pivot may move 1 to either side
        // on each axis. The held button at the end of the pan test runs into that limit.
        orbit->panBounds = Engine::Bounds(glm::vec3(0.0f), glm::vec3(2.0f));
        controls = &scene.world.CreateObject("controls");
    }

    Testing::TestWorld scene;
    MOPZCamera* orbit = nullptr;
    Engine::SceneObject* controls = nullptr;
};

TEST_F(OnScreenControlsTest, PanButtonsMoveThePivotAlongWorldAxesWithinTheBounds) {
    struct Case {
        PanDirection direction;
        glm::vec3 expected;
    };
    for (const Case& c :
         {Case{PanDirection::Up, {0, 0.2f, 0}}, Case{PanDirection::Down, {0, -0.2f, 0}},
          Case{PanDirection::Left, {0.2f, 0, 0}}, Case{PanDirection::Right, {-0.2f, 0, 0}}}) {
        // Each direction starts from the origin again, because the moves would otherwise add up. A
        // speed of 2 over one 0.1 s frame gives the 0.2 in the table. Left raises x and Right
        // lowers it.
        orbit->pivot = glm::vec3(0.0f);
        PanBtn& button = controls->AddComponent<PanBtn>();
        button.direction = c.direction;
        button.speed = 2.0f;
        button.OnUiPress(true);
        scene.Frame(kStep);
        button.OnUiPress(false);
        // This frame runs after the release and before the check, so a button that kept moving
        // would show 0.4 instead of 0.2.
        scene.Frame(kStep);
        EXPECT_NEAR(glm::distance(orbit->pivot, c.expected), 0.0f, kTolerance)
            << static_cast<int>(c.direction);
        scene.world.Destroy(button);
        scene.Frame(kStep);
    }
    // Direction and speed keep their defaults here. The expected end at y = +1 relies on the
    // default direction being up.
    PanBtn& held = controls->AddComponent<PanBtn>();
    held.OnUiPress(true);
    scene.Frames(30, kStep);
    // The buttons act after the camera's step, so the next step pulls the pivot back in.
    held.OnUiPress(false);
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(orbit->pivot.y, 1.0f);
}

TEST_F(OnScreenControlsTest, ZoomButtonsMoveLinearlyAndStopAtTheLimits) {
    ZoomBtn& button = controls->AddComponent<ZoomBtn>();
    button.OnUiPress(true);
    scene.Frame(kStep);
    // The untouched defaults zoom in at 1 unit per second, which takes the distance from 4 to 3.9
    // in one 0.1 s frame.
    EXPECT_NEAR(orbit->pyz.z, 3.9f, kTolerance);
    button.direction = ZoomDirection::Out;
    button.speed = 10.0f;
    // Ten frames at speed 10 ask for 10 more units, which would carry 3.9 to 13.9. The camera's
    // upper limit holds it at 8.
    scene.Frames(10, kStep);
    button.OnUiPress(false);
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(orbit->pyz.z, 8.0f);
    // Released, it no longer moves the camera.
    button.direction = ZoomDirection::In;
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(orbit->pyz.z, 8.0f);
}

TEST_F(OnScreenControlsTest, ZoomSliderShowsAndSetsTheDistanceBetweenTheLimits) {
    Engine::Slider& slider = scene.world.CreateObject("slider").AddComponent<Engine::Slider>();
    ZoomSlider& zoom = controls->AddComponent<ZoomSlider>();
    zoom.slider = &slider;
    scene.Frame();
    // The slider shows the distance as a linear share of the range 1 to 8, so 4 reads as (4 - 1) /
    // 7.
    EXPECT_NEAR(slider.GetValue(), 3.0f / 7.0f, kTolerance);
    // The test writes the value and then calls the handler itself. Halfway along the range is 1 +
    // 0.5 * 7 = 4.5. The frame that follows must not write the old distance back over the slider,
    // hence the last check.
    slider.value = 0.5f;
    zoom.OnSliderChanged();
    scene.Frame();
    EXPECT_FLOAT_EQ(orbit->pyz.z, 4.5f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
}

TEST_F(OnScreenControlsTest, IgnoringElementSwitchesTheCameraOffWhilePressed) {
    orbit->orbitVel = {50, 0, 0};
    IgnoreCameraControls& ignore = controls->AddComponent<IgnoreCameraControls>();
    ignore.OnUiPress(true);
    // The yaw is read after the press and before any frame, so the velocity set above has not
    // turned the camera yet.
    const float yaw = orbit->pyz.y;
    scene.Frames(3);
    EXPECT_FALSE(orbit->IsEnabled());
    EXPECT_FLOAT_EQ(orbit->pyz.y, yaw);
    ignore.OnUiPress(false);
    scene.Frame();
    // The velocity survives the three disabled frames: the first frame after the release turns the
    // yaw by 10 at once.
    EXPECT_NEAR(orbit->pyz.y - yaw, 10.0f, kTolerance);
}

TEST_F(OnScreenControlsTest, ThumbTurnsByItsDeflectionOnALeashAndLocksGestures) {
    Engine::SceneObject& rootObject = scene.world.CreateObject("ui");
    // With constant pixel size one UI unit is one pixel, so the thumb's local position (100, 100)
    // can be compared directly with the pointer positions below.
    rootObject.AddComponent<Engine::UiRoot>().scaling = Engine::UiScaling::ConstantPixelSize;
    Engine::SceneObject& thumbObject = scene.world.CreateObject("thumb", &rootObject);
    thumbObject.transform.SetLocalPosition({100, 100, 0});
    Engine::SceneObject& knob = scene.world.CreateObject("knob", &thumbObject);
    OrbitThumb& thumb = thumbObject.AddComponent<OrbitThumb>();
    thumb.knob = &knob;
    thumb.maxSpeed = 20.0f;
    scene.input.MoveTo(100, 160);  // far above the centre: full deflection up
    scene.Frame(kStep);
    const glm::vec3 start = orbit->pyz;

    thumb.OnUiPress(true);
    EXPECT_TRUE(orbit->lockControls);
    scene.Frame(kStep);
    // Full deflection turns at maxSpeed, 20 * 0.1 s = 2, and pushing up lowers the pitch. The
    // pointer is 60 px away, but the knob stops at 10.
    EXPECT_NEAR(orbit->pyz.x, start.x - 2.0f, kTolerance);
    EXPECT_NEAR(orbit->pyz.y, start.y, kTolerance);
    EXPECT_NEAR(knob.transform.localPosition.y, 10.0f, kTolerance);
    scene.input.MoveTo(105, 100);  // half deflection right
    scene.Frame(kStep);
    // The pointer is 5 px from the centre on a leash of 10, so the turn is 5 / 10 * 20 * 0.1 = 1.
    // Below the leash length the knob sits right under the pointer.
    EXPECT_NEAR(orbit->pyz.y, start.y + 1.0f, kTolerance);
    EXPECT_NEAR(knob.transform.localPosition.x, 5.0f, kTolerance);

    thumb.OnUiPress(false);
    // No frame runs after the release: the press handler itself must unlock the gestures and
    // recentre the knob.
    EXPECT_FALSE(orbit->lockControls);
    EXPECT_EQ(knob.transform.localPosition, glm::vec3(0.0f));
}

}  // namespace
}  // namespace StandardConfigurator
