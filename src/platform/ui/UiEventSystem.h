#pragma once
// The world's UI event system: every frame, before the per-frame hooks, it hit-tests the
// pointer against the widgets of the UI roots (topmost by draw order) and sends hover, press,
// click, drag, wheel, pan and key notifications to the pointer handlers on the objects hit. It
// answers the configurator core's UI questions (installed in UiQueryService while it lives).
//
// A press becomes a drag once the pointer has moved more than dragThreshold screen pixels from
// where it went down; a press released before that, over the object it started on, is a click.

#include <glm/vec2.hpp>

#include "platform/reflect/Ref.h"
#include "platform/scene/Event.h"
#include "platform/scene/World.h"
#include "platform/ui/UiQueries.h"

namespace Engine {

class InputState;
class UiQueryService;
class Widget;

class UiEventSystem final : public WorldExtension, public UiQueries {
public:
    // Screen pixels. Five keeps a click with a shaking hand a click, while a list still follows
    // a finger almost at once.
    static constexpr float kDefaultDragThreshold = 5.0f;
    // Virtual pixels per second that a held arrow key pans.
    static constexpr float kDefaultPanSpeed = 400.0f;

    explicit UiEventSystem(World& world);
    ~UiEventSystem() override;
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // The world's event system, created (and installed as the UI answerer) on first use.
    [[nodiscard]] static UiEventSystem& Of(World& world);

    float dragThreshold = kDefaultDragThreshold;
    float panSpeed = kDefaultPanSpeed;

    // Raised after the handlers on the object, for code that watches every widget.
    Event<SceneObject*, bool> onHover;
    Event<SceneObject*, bool> onPress;
    Event<SceneObject*> onClick;
    Event<SceneObject*, glm::vec2> onDrag;

    // The object that receives the pointer's events over no widget (none by default).
    void SetFallThroughObject(SceneObject* object) { fallThrough = object; }
    // Moves the selection (keyboard focus) to `object`, telling both objects.
    void SetSelectedObject(SceneObject* object);

    // UiQueries. The selected object is the one of the latest press; it stays selected after
    // the release, until the next press.
    [[nodiscard]] SceneObject* GetSelectedObject() const override { return selected.Get(); }
    [[nodiscard]] SceneObject* GetHoveredObject() const override { return hovered.Get(); }
    [[nodiscard]] SceneObject* GetFallThroughObject() const override { return fallThrough.Get(); }
    [[nodiscard]] SceneObject* GetUiRoot() const override;
    [[nodiscard]] bool HasUiRootAncestor(const SceneObject& object) const override;
    [[nodiscard]] glm::vec2 GetLastPointerPosition() const override { return lastPointer; }

    // The object of the press in progress, or none.
    [[nodiscard]] SceneObject* GetPressedObject() const {
        return pressing ? pressed.Get() : nullptr;
    }
    [[nodiscard]] bool IsDragging() const { return pressing && dragging; }
    // The topmost widget that takes the pointer at a screen point, or none.
    [[nodiscard]] Widget* Raycast(glm::vec2 screen) const;

private:
    void ProcessFrame();
    void UpdateHover(SceneObject* target);
    void Press(SceneObject* target);
    void UpdateDrag(const InputState& state);
    void Release(SceneObject* underPointer);
    void SendWheelAndPan(const InputState& state);
    void SendKeys(const InputState& state);
    // Screen pixels to the virtual pixels of the root above `target`.
    [[nodiscard]] glm::vec2 ToVirtual(glm::vec2 screenDelta, const SceneObject* target) const;

    World& owner;
    UiQueryService& service;
    int systemId = 0;
    Ref<SceneObject> fallThrough;
    Ref<SceneObject> hovered;
    Ref<SceneObject> pressed;
    Ref<SceneObject> selected;
    bool pressing = false;
    bool dragging = false;
    glm::vec2 pressPosition{0, 0};
    glm::vec2 lastPointer{0, 0};
};

}  // namespace Engine
