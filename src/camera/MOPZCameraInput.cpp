// The orbit camera's gesture side: touch tracking, mode decisions and the mouse scheme.

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "camera/MOPZCamera.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/UiQueryService.h"

namespace StandardConfigurator {

namespace {

// Two-finger movement (in inches) that decides between pan and zoom.
constexpr float kGestureThresholdInches = 0.2f;
constexpr float kZoomGain = 5000.0f;
// Used when the screen does not report its density.
constexpr float kFallbackDpi = 250.0f;
constexpr int kMouseButtonCount = 3;
constexpr float kWheelGain = 10.0f;

// At the fallback density, 50 pixels count as 0.2 inch. The check also keeps a density of zero out
// of the division.
[[nodiscard]] float PixelsToInches(const Engine::InputState& input, float pixels) {
    const float dpi = input.GetDpi();
    return pixels / (dpi > 0.0f ? dpi : kFallbackDpi);
}

// Returns null when the finger is not reported this frame; FingerPosition turns that into a reset.
[[nodiscard]] const Engine::Touch* FindTouch(const Engine::InputState& input, int fingerId) {
    for (const Engine::Touch& touch : input.GetTouches()) {
        if (touch.fingerId == fingerId)
            return &touch;
    }
    return nullptr;
}

}  // namespace

// Turns the tracked touches into velocities for Apply. Orbit, pan and zoom each measure movement
// since the last frame, so a finger held still sets its velocity to zero and ends the glide.
void MOPZCamera::TouchInput(const Engine::InputState& input) {
    const bool changed = TrackTouches(input);
    if (changed || dirtyControls)
        EvaluateMode(input);
    // Checked after tracking, so fingers that land or lift during a tween or a lock are still
    // recorded. Velocities already set go on decaying in Apply.
    if (tweener.IsRunning() || lockControls)
        return;
    switch (currentControl) {
        case ControlModes::None:
            if (trackedFingerIDs.size() == 2)
                DecideTwoFingerMode(input);
            break;
        case ControlModes::Orbit: {
            // Orbit is chosen only while exactly one finger is tracked, so front() exists.
            const glm::vec2 p = FingerPosition(input, trackedFingerIDs.front());
            const glm::vec2 delta = CorrectOrientation(p - lastTouchPos);
            orbitVel.x = delta.x;
            orbitVel.y = delta.y;
            lastTouchPos = p;
            break;
        }
        case ControlModes::Pan: {
            // The average halves the movement of a single finger: one finger moving 10 pixels
            // while the other rests pans by 5.
            const glm::vec2 average = AveragePosition(input);
            const glm::vec2 delta = CorrectOrientation(average - lastTouchPos);
            lastTouchPos = average;
            panVel = PanVelocityFor(delta);
            break;
        }
        case ControlModes::Zoom: {
            const float pinch = PinchDistance(input);
            // The gain is applied here and again in Apply. With 0.01, opening the fingers by 0.1
            // inch gives 0.01 * 0.1 * 5000 = 5, and Apply then takes 5 percent off the distance.
            // Doubling the gain makes the pinch four times as strong.
            orbitVel.z = pyzMultipliers.z * (pinch - lastPinchDist) * kZoomGain;
            lastPinchDist = pinch;
            break;
        }
    }
}

// Keeps the ids in order of arrival. A finger joins only when its touch begins and the filter
// accepts it, so one that starts on a rejected element stays ignored for its whole touch.
bool MOPZCamera::TrackTouches(const Engine::InputState& input) {
    bool changed = false;
    for (const Engine::Touch& touch : input.GetTouches()) {
        const auto tracked =
            std::find(trackedFingerIDs.begin(), trackedFingerIDs.end(), touch.fingerId);
        if (touch.phase == Engine::TouchPhase::Ended ||
            touch.phase == Engine::TouchPhase::Canceled) {
            if (tracked != trackedFingerIDs.end()) {
                trackedFingerIDs.erase(tracked);
                changed = true;
            }
        } else if (touch.phase == Engine::TouchPhase::Began && tracked == trackedFingerIDs.end() &&
                   AcceptsElementsUnderPointer()) {
            trackedFingerIDs.push_back(touch.fingerId);
            changed = true;
        }
    }
    return changed;
}

// Runs when the tracked set or the pan setting changes and takes new reference positions. When one
// of two fingers lifts, orbit therefore starts from the remaining finger without a jump.
void MOPZCamera::EvaluateMode(const Engine::InputState& input) {
    switch (trackedFingerIDs.size()) {
        case 0:
            currentControl = ControlModes::None;
            break;
        case 1:
            currentControl = ControlModes::Orbit;
            lastTouchPos = FingerPosition(input, trackedFingerIDs.front());
            break;
        case 2:
            // Two fingers start undecided; DecideTwoFingerMode picks pan or zoom once they have
            // moved. Three or more do nothing.
            currentControl = ControlModes::None;
            lastPinchDist = PinchDistance(input);
            lastTouchPos = AveragePosition(input);
            break;
        default:
            currentControl = ControlModes::None;
            break;
    }
    dirtyControls = false;
}

void MOPZCamera::DecideTwoFingerMode(const Engine::InputState& input) {
    const float pinch = PinchDistance(input);
    // Zoom is tested first, so it wins when both movements pass the threshold in one frame. With
    // panning off there is nothing to decide and zoom starts at once.
    if (!panEnabled || std::abs(pinch - lastPinchDist) > kGestureThresholdInches) {
        lastPinchDist = pinch;
        currentControl = ControlModes::Zoom;
        return;
    }
    const glm::vec2 average = AveragePosition(input);
    if (PixelsToInches(input, glm::distance(average, lastTouchPos)) > kGestureThresholdInches) {
        // Moving the reference here keeps the movement spent on the decision from being applied as
        // a sudden pan.
        lastTouchPos = average;
        currentControl = ControlModes::Pan;
    }
}

glm::vec2 MOPZCamera::FingerPosition(const Engine::InputState& input, int fingerId) {
    if (const Engine::Touch* touch = FindTouch(input, fingerId))
        return touch->position;
    Engine::Log::Warning("fingerID " + std::to_string(fingerId) + " not found in Input.touches",
                         this);
    // The zero position only lets the caller finish this frame; OnFrame drops every tracked finger
    // at the start of the next.
    resetTouches = true;
    return {0.0f, 0.0f};
}

// Needs two tracked fingers, as it indexes the list unchecked; its callers run only with exactly
// two.
float MOPZCamera::PinchDistance(const Engine::InputState& input) {
    const glm::vec2 first = FingerPosition(input, trackedFingerIDs[0]);
    const glm::vec2 second = FingerPosition(input, trackedFingerIDs[1]);
    return PixelsToInches(input, glm::distance(first, second));
}

// Needs at least one tracked finger, since the sum is divided by their number.
glm::vec2 MOPZCamera::AveragePosition(const Engine::InputState& input) {
    glm::vec2 sum{0.0f};
    for (const int fingerId : trackedFingerIDs)
        sum += FingerPosition(input, fingerId);
    return sum / static_cast<float>(trackedFingerIDs.size());
}

bool MOPZCamera::AcceptsElementsUnderPointer() const {
    if (!predicate)
        return true;
    // The hovered widget and the UI elements that hold it are what lies under the pointer.
    std::vector<Engine::SceneObject*> elements;
    const Engine::UiQueries& ui = Engine::UiQueryService::Of(*GetWorld());
    // Collects from the innermost element outwards. With nothing hovered the list is empty and the
    // filter still decides.
    for (Engine::SceneObject* node = ui.GetHoveredObject(); node != nullptr;
         node = node->GetParent()) {
        if (node == ui.GetFallThroughObject())
            break;
        elements.push_back(node);
    }
    return predicate(elements);
}

// Writes the same velocities and lastTouchPos as the touch gestures, which is why OnFrame runs it
// only without touches.
void MOPZCamera::MouseControls() {
    if (tweener.IsRunning() || lockControls)
        return;
    const Engine::InputState& input = Engine::Input::StateOf(*GetWorld());
    const glm::vec2 pointer = input.GetPointerPosition();
    for (int button = 0; button < kMouseButtonCount; ++button) {
        if (input.GetMouseButtonDown(button)) {
            // Makes the movement zero in the frame of the press, so a position left from before a
            // lock does not swing the view.
            lastTouchPos = pointer;
            // The lock is the flag that ClickManager and OrbitThumb also write; nothing in this
            // method clears it.
            lockControls = !AcceptsElementsUnderPointer();
        }
    }
    const glm::vec2 raw = pointer - lastTouchPos;
    const glm::vec2 delta = CorrectOrientation(raw);
    if (input.GetMouseButton(0)) {
        orbitVel.x = delta.x;
        orbitVel.y = delta.y;
    }
    if (input.GetMouseButton(1) && panEnabled)
        panVel = PanVelocityFor(raw);
    // Dragging up by 10 pixels gives 10, which at the default gain brings the camera 10 percent
    // closer in that frame.
    if (input.GetMouseButton(2))
        orbitVel.z = delta.y;
    lastTouchPos = pointer;
    // Added after the drag so that the two combine, and successive wheel steps build on the
    // remaining glide.
    orbitVel.z += input.GetWheelDelta().y * kWheelGain;
}

}  // namespace StandardConfigurator
