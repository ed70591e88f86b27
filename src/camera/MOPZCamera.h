#pragma once
// The scene's orbit camera: circles a pivot at a pitch, a yaw and a distance, driven by one-finger
// orbit, two-finger pan and pinch zoom (and optionally the mouse), with velocities that glide and
// decay by friction.

#include <functional>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "camera/CameraTypes.h"
#include "platform/math/Bounds.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskScheduler.h"

namespace Engine {
class Camera;
class InputState;
}  // namespace Engine

namespace StandardConfigurator {

class MOPZCamera : public Engine::Component {
    KORVAN_OBJECT(MOPZCamera, Engine::Component)
public:
    // Decides, for the UI elements under the pointer, whether a new touch may drive the camera.
    using ElementFilter = std::function<bool(const std::vector<Engine::SceneObject*>& elements)>;
    using WeightCurve = std::function<float(float t)>;

    // The scene's camera, set when the component is created. Defined here so that the pointer
    // router of the core can lock it without linking this folder.
    static inline Engine::Ref<MOPZCamera> instance;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    Orientation orientationOffset = Orientation::Normal;
    // Fraction of every velocity removed per frame.
    float friction = 0.3f;
    glm::vec3 pivot{0.0f};
    // Gains: x for pitch, y for yaw, z for zoom.
    glm::vec3 pyzMultipliers{0.2f, 0.2f, 0.01f};
    // Gesture input is ignored while set (a pressed product or on-screen control).
    bool lockControls = false;
    // Degrees (min, max).
    glm::vec2 pitchClamp{-80.0f, 80.0f};
    glm::vec2 yawClamp{-std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::infinity()};
    // The pivot is held inside this box.
    Engine::Bounds panBounds{glm::vec3(0.0f), glm::vec3(std::numeric_limits<float>::infinity())};
    // World metres per pixel per metre of distance.
    float panSensitivity = 0.001f;
    // Distance limits; view size limits for an orthographic camera.
    glm::vec2 zoomClamp{1.0f, 8.0f};
    // Desktop builds also run the three-button mouse scheme every frame.
    bool mouseControls = false;
    ElementFilter predicate;

    // Runtime state.
    ControlModes currentControl = ControlModes::None;
    // x pitch in degrees, y yaw in degrees, z distance from the pivot.
    glm::vec3 pyz{0.0f};
    // x yaw input and y pitch input in pixels per frame; z zoom input.
    glm::vec3 orbitVel{0.0f};
    // World metres per frame.
    glm::vec3 panVel{0.0f};
    // Inches.
    float lastPinchDist = 0.0f;
    glm::vec2 lastTouchPos{0.0f};
    std::vector<int> trackedFingerIDs;
    bool dirtyControls = false;
    float orthographicDistance = 0.0f;
    bool resetTouches = false;
    WeightCurve easeInOut;

    [[nodiscard]] bool GetPanEnabled() const { return panEnabled; }
    void SetPanEnabled(bool enabled);
    [[nodiscard]] ControlModes GetCurrentControl() const { return currentControl; }
    // The camera component on the same object; none when the object has none.
    [[nodiscard]] Engine::Camera* GetCamera();
    [[nodiscard]] bool IsTweening() const { return tweener.IsRunning(); }

    // Stops a running tween and glides pivot and pyz to the targets over `time` seconds; an
    // empty curve means easeInOut.
    void LerpToTarget(const glm::vec3& targetPivot, const glm::vec3& targetPyz, float time,
                      std::function<void()> onFinished = {}, WeightCurve curve = {});
    // The three-button mouse scheme; runs in the per-frame step only when mouseControls is set.
    void MouseControls();

    // Moves by the distance the camera would pan for a screen delta in pixels.
    [[nodiscard]] glm::vec3 PanVelocityFor(const glm::vec2& screenDelta);
    [[nodiscard]] glm::vec2 CorrectOrientation(const glm::vec2& screen) const;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void InitialiseFromPlacement();
    void TouchInput(const Engine::InputState& input);
    // Returns whether the tracked set changed.
    bool TrackTouches(const Engine::InputState& input);
    void EvaluateMode(const Engine::InputState& input);
    void DecideTwoFingerMode(const Engine::InputState& input);
    void Apply();
    void PlaceCamera();
    [[nodiscard]] glm::vec2 FingerPosition(const Engine::InputState& input, int fingerId);
    [[nodiscard]] float PinchDistance(const Engine::InputState& input);
    [[nodiscard]] glm::vec2 AveragePosition(const Engine::InputState& input);
    [[nodiscard]] bool AcceptsElementsUnderPointer() const;
    Engine::Task Tween(glm::vec3 targetPivot, glm::vec3 targetPyz, float time,
                       std::function<void()> onFinished, WeightCurve curve);

    bool panEnabled = true;
    Engine::TaskHandle tweener;
    Engine::Ref<Engine::Camera> camera;
};

}  // namespace StandardConfigurator
