/*
 * Keeps the camera's pose as a pivot plus pitch, yaw and distance in pyz, and rewrites the
 * transform from them in each frame step, so moving the transform directly does not last. OnCreate
 * derives pyz from the placed transform. OnFrame then reads input, which only sets velocities,
 * lets Apply add and clamp them, and ends with PlaceCamera. Other components write pivot and pyz
 * directly and rely on that clamping. LerpToTarget starts a coroutine that writes the same two
 * values while gesture input is held off.
 */
#include "camera/MOPZCamera.h"

#include <cmath>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/math/Rotation.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/tasks/WorldTasks.h"

namespace StandardConfigurator {

namespace {

// Authored as {"center": [...], "extents": [...]}.
class BoundsRecord final : public Engine::RecordAccess {
public:
    // Holds a reference, so the visited values land straight in the caller's bounds, which must
    // outlive the record.
    explicit BoundsRecord(Engine::Bounds& bounds_) : bounds(bounds_) {}
    void VisitFields(Engine::FieldVisitor& visitor) override {
        visitor("center", bounds.center);
        visitor("extents", bounds.extents);
    }

private:
    Engine::Bounds& bounds;
};

// 3t^2 - 2t^3: the curve through (0, 0) and (1, 1) with flat tangents at both ends.
[[nodiscard]] float EaseInOut(float t) {
    // For example, t = 0.25 gives 0.0625 * 2.5 = 0.156, well behind linear progress.
    return t * t * (3.0f - 2.0f * t);
}

// The difference b - a in degrees, taken the shorter way round (-180..180).
[[nodiscard]] float DeltaAngle(float a, float b) {
    // fmod keeps the sign of b - a, so both overshoots need a correction: from 350 to 10 it gives
    // -340, which becomes +20.
    float delta = std::fmod(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta < -180.0f)
        delta += 360.0f;
    return delta;
}

// The result is not wrapped: from 350 to 10 at t = 1 it is 370, the same direction as 10.
[[nodiscard]] float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * t;
}

// Infinite limits leave the value as it is, which is how the default yaw stays unbounded.
[[nodiscard]] float Clamp(float value, const glm::vec2& limits) {
    return std::fmax(limits.x, std::fmin(limits.y, value));
}

[[nodiscard]] float RollFor(Orientation orientation) {
    switch (orientation) {
        case Orientation::CW:
            return 90.0f;
        case Orientation::CCW:
            return -90.0f;
        case Orientation::UpsideDown:
            return 180.0f;
        case Orientation::Normal:
            break;
    }
    return 0.0f;
}

}  // namespace

// Runtime state such as pyz and the velocities is not visited; pyz is derived again in OnCreate.
void MOPZCamera::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("orientationOffset", orientationOffset);
    visitor("friction", friction);
    visitor("pivot", pivot);
    visitor("pyzMultipliers", pyzMultipliers);
    visitor("lockControls", lockControls);
    visitor("pitchClamp", pitchClamp);
    visitor("yawClamp", yawClamp);
    visitor("panEnabled", panEnabled);
    BoundsRecord bounds(panBounds);
    visitor.Record("panBounds", bounds);
    visitor("panSensitivity", panSensitivity);
    visitor("zoomClamp", zoomClamp);
    visitor("mouseControls", mouseControls);
}

// The dirty flag makes the next TouchInput evaluate the mode again, so a two-finger gesture
// already under way is decided afresh under the new setting.
void MOPZCamera::SetPanEnabled(bool enabled) {
    panEnabled = enabled;
    dirtyControls = true;
}

// The lookup is cached once it succeeds and repeated on each call while there is no camera
// component.
Engine::Camera* MOPZCamera::GetCamera() {
    if (!camera)
        camera = GetComponent<Engine::Camera>();
    return camera.Get();
}

void MOPZCamera::OnCreate() {
    instance = this;
    easeInOut = EaseInOut;
    InitialiseFromPlacement();
}

void MOPZCamera::OnDestroy() {
    tweener.Stop();
    // A camera created later may have taken over the instance, and that one must stay registered.
    if (instance.Get() == this)
        instance = nullptr;
}

// Inverts PlaceCamera, so the first frame keeps the authored view where the limits allow it. An
// offset of (0, 3, -4) from the pivot gives a distance of 5 and a pitch of about 36.9 degrees.
void MOPZCamera::InitialiseFromPlacement() {
    const glm::vec3 v = GetTransform().GetPosition() - pivot;
    const Engine::Camera* view = GetCamera();
    orthographicDistance = glm::length(v);
    if (v == glm::vec3(0.0f)) {
        Engine::Log::Message("Look rotation viewing vector is zero", this);
        // With no offset there is no direction to derive. The zero distance is raised to the lower
        // zoom limit by the first Apply.
        pyz = glm::vec3(0.0f);
        return;
    }
    const glm::quat look = Engine::Rotation::LookRotation(v);
    const float elevation =
        Engine::Rotation::Angle(look, Engine::Rotation::LookRotation({v.x, 0.0f, v.z}));
    const float distance =
        view != nullptr && view->IsOrthographic() ? view->orthographicSize : orthographicDistance;
    // The look rotation points from the pivot to the camera; half a turn makes it the yaw of a
    // camera looking back at the pivot.
    const float yaw = Engine::Rotation::ToEuler(look).y + 180.0f;
    // The angle between two rotations has no sign, so the height of the offset supplies it: below
    // the pivot is negative pitch.
    pyz = {v.y < 0.0f ? -elevation : elevation, yaw, distance};
}

void MOPZCamera::OnFrame() {
    // FingerPosition only raises this flag, because its callers are still walking the tracked
    // list. Fingers still down after the reset are not tracked again until they make a new touch.
    if (resetTouches) {
        trackedFingerIDs.clear();
        currentControl = ControlModes::None;
        resetTouches = false;
    }
    const Engine::InputState& input = Engine::Input::StateOf(*GetWorld());
    TouchInput(input);
    // While fingers are down the pointer is the first finger, which the gestures already read.
    if (mouseControls && input.GetTouchCount() == 0)
        MouseControls();
    Apply();
    PlaceCamera();
}

void MOPZCamera::Apply() {
    pyz.x -= orbitVel.y * pyzMultipliers.x;
    pyz.y += orbitVel.x * pyzMultipliers.y;
    // Zoom is a share of the current distance: at distance 4, a velocity of 10 and a gain of 0.01
    // take off 0.4.
    pyz.z -= pyz.z * orbitVel.z * pyzMultipliers.z;
    pivot = panBounds.ClosestPoint(pivot + panVel);
    // With friction 0.3 a velocity of 10 becomes 7, then 4.9. If no input replaces it, the glide
    // adds up to about 10 / 0.3 = 33 pixels of movement.
    orbitVel *= 1.0f - friction;
    panVel *= 1.0f - friction;
    // Clamping comes after every change, so values written by buttons, sliders or a tween are
    // limited here too.
    pyz.z = Clamp(pyz.z, zoomClamp);
    pyz.y = Clamp(pyz.y, yawClamp);
    pyz.x = Clamp(pyz.x, pitchClamp);
}

void MOPZCamera::PlaceCamera() {
    Engine::Camera* view = GetCamera();
    const bool orthographic = view != nullptr && view->IsOrthographic();
    const glm::quat orbit = Engine::Rotation::FromEuler({pyz.x, pyz.y, 0.0f});
    // An orthographic picture does not change size with distance, so the camera stays at its
    // initial distance and pyz.z sets the view size instead.
    const float distance = orthographic ? orthographicDistance : pyz.z;
    // The roll turns the picture back upright on a rotated screen.
    const glm::quat roll =
        Engine::Rotation::AngleAxis(RollFor(orientationOffset), glm::vec3(0.0f, 0.0f, 1.0f));
    // The roll is multiplied on the right, which turns the camera about its own view axis without
    // moving it around the pivot.
    GetTransform().SetPositionAndRotation(pivot + orbit * glm::vec3(0.0f, 0.0f, -1.0f) * distance,
                                          orbit * roll);
    if (orthographic)
        view->orthographicSize = pyz.z;
}

glm::vec2 MOPZCamera::CorrectOrientation(const glm::vec2& screen) const {
    switch (orientationOffset) {
        case Orientation::CW:
            return {-screen.y, screen.x};
        case Orientation::CCW:
            return {screen.y, -screen.x};
        case Orientation::UpsideDown:
            return -screen;
        case Orientation::Normal:
            break;
    }
    return screen;
}

// The minus signs move the pivot against the drag, so the scene follows the finger. At distance 4
// and sensitivity 0.001, a drag of 10 pixels gives 0.04 metres.
glm::vec3 MOPZCamera::PanVelocityFor(const glm::vec2& screenDelta) {
    const Engine::Transform& transform = GetTransform();
    return (-transform.Right() * screenDelta.x - transform.Up() * screenDelta.y) * panSensitivity *
           pyz.z;
}

void MOPZCamera::LerpToTarget(const glm::vec3& targetPivot, const glm::vec3& targetPyz, float time,
                              std::function<void()> onFinished, WeightCurve curve) {
    tweener.Stop();
    if (!curve)
        curve = easeInOut ? easeInOut : WeightCurve(EaseInOut);
    tweener =
        Engine::WorldTasks::Of(*GetWorld())
            .Start(Tween(targetPivot, targetPyz, time, std::move(onFinished), std::move(curve)),
                   Engine::Ref<Engine::Object>(this));
}

// All parameters are taken by value: the coroutine outlives the LerpToTarget call, and references
// to the caller's arguments would dangle after the first wait.
Engine::Task MOPZCamera::Tween(glm::vec3 targetPivot, glm::vec3 targetPyz, float time,
                               std::function<void()> onFinished, WeightCurve curve) {
    const glm::vec3 startPyz = pyz;
    const glm::vec3 startPivot = pivot;
    float t = 0.0f;
    while (t < 1.0f) {
        const float weight = curve(t);
        // Each step starts from the saved start values, not the current ones, so leftover glide
        // applied between steps cannot build up.
        pyz.x = LerpAngle(startPyz.x, targetPyz.x, weight);
        pyz.y = LerpAngle(startPyz.y, targetPyz.y, weight);
        pyz.z = startPyz.z + (targetPyz.z - startPyz.z) * weight;
        pivot = startPivot + (targetPivot - startPivot) * weight;
        co_await Engine::NextFrame();
        const double frameTime = Engine::Input::StateOf(*GetWorld()).GetDeltaTime();
        // A zero duration finishes after the first step instead of dividing by zero.
        t = time > 0.0f ? t + static_cast<float>(frameTime) / time : 1.0f;
    }
    // Sets the exact targets, since the last weight was below 1 and an angle may have run past a
    // full turn.
    pyz = targetPyz;
    pivot = targetPivot;
    // The handle is cleared before the callback, so a tween started from inside onFinished keeps
    // its own handle.
    tweener = Engine::TaskHandle();
    if (onFinished)
        onFinished();
}

}  // namespace StandardConfigurator
