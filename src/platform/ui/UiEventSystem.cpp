/*
 * Turns one frame of input into notifications for the objects concerned. ProcessFrame finds the
 * object under the pointer, then handles hover, press, drag and release in that order, and at last
 * wheel, pan and keys. Wheel and pan go to the hovered object, drags to the pressed one and keys
 * to the selected one. These objects are held as references because handlers may destroy them, and
 * the state is changed before the handlers run, so they read the new state.
 */
#include "platform/ui/UiEventSystem.h"

#include <vector>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "platform/ui/UiPointerHandler.h"
#include "platform/ui/UiQueryService.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"

namespace Engine {
namespace {

constexpr int kPrimaryButton = 0;

// Calls `notify` on every active and enabled pointer handler of `target`. The handlers are
// gathered first: a handler may add or destroy components.
template <class F>
void Notify(SceneObject* target, F&& notify) {
    if (!target) {
        return;
    }
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < target->GetComponentCount(); ++i) {
        Component& component = target->GetComponentAt(i);
        if (dynamic_cast<UiPointerHandler*>(&component)) {
            handlers.emplace_back(&component);
        }
    }
    for (const Ref<Component>& ref : handlers) {
        // An earlier handler may have destroyed or disabled this one.
        if (ref && ref->IsActiveAndEnabled()) {
            notify(*dynamic_cast<UiPointerHandler*>(ref.Get()));
        }
    }
}

// The point is in the virtual pixels of the widget's root; a part cut off by a clip rectangle
// takes no pointer.
bool HitsAt(const Widget& widget, glm::vec2 point) {
    if (!widget.IsHitTarget() || !widget.IsVisible() || !widget.GetVirtualRect().Contains(point)) {
        return false;
    }
    const std::optional<Rect> clip = widget.GetClipRect();
    return !clip || clip->Contains(point);
}

}  // namespace

UiEventSystem::UiEventSystem(World& world)
    : owner(world), service(world.GetExtension<UiQueryService>()) {
    // The input extension must exist first: its poll is the earlier system of the input phase.
    (void)Input::Of(world);
    service.Install(this);
    systemId = world.AddSystem(SystemPhase::Input, [this](World&) { ProcessFrame(); });
}

UiEventSystem::~UiEventSystem() {
    owner.RemoveSystem(systemId);
    // Another answerer may have been installed since; it stays.
    if (&service.Get() == this) {
        service.Install(nullptr);
    }
}

UiEventSystem& UiEventSystem::Of(World& world) {
    return world.GetExtension<UiEventSystem>();
}

SceneObject* UiEventSystem::GetUiRoot() const {
    const UiRoot* root = owner.FindFirst<UiRoot>();
    return root ? &root->GetObject() : nullptr;
}

bool UiEventSystem::HasUiRootAncestor(const SceneObject& object) const {
    return UiRoot::Of(object) != nullptr;
}

Widget* UiEventSystem::Raycast(glm::vec2 screen) const {
    const std::vector<UiRoot*> roots = owner.FindAll<UiRoot>();
    // Roots created later lie on top.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if ((*root)->inWorld) {
            continue;
        }
        // Each root has its own mapping from the screen, so the point is converted per root.
        const glm::vec2 point = (*root)->ScreenToVirtual(screen);
        const std::vector<Widget*> widgets = (*root)->GetWidgetsInDrawOrder();
        // Backwards through the draw order, so the first hit is the widget drawn last.
        for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
            if (HitsAt(**widget, point)) {
                return *widget;
            }
        }
    }
    return nullptr;
}

void UiEventSystem::SetSelectedObject(SceneObject* object) {
    // Pressing the selected object again sends no second selection.
    if (selected.Get() == object) {
        return;
    }
    SceneObject* previous = selected.Get();
    selected = object;
    Notify(previous, [](UiPointerHandler& handler) { handler.OnUiSelect(false); });
    Notify(object, [](UiPointerHandler& handler) { handler.OnUiSelect(true); });
}

glm::vec2 UiEventSystem::ToVirtual(glm::vec2 screenDelta, const SceneObject* target) const {
    const UiRoot* root = target ? UiRoot::Of(*target) : nullptr;
    // With no root above the target the delta stays in screen pixels.
    return root ? root->ScreenToVirtual(screenDelta) : screenDelta;
}

void UiEventSystem::ProcessFrame() {
    const InputState& state = Input::StateOf(owner);
    lastPointer = state.GetPointerPosition();
    const Widget* hit = Raycast(lastPointer);
    SceneObject* underPointer = hit ? &hit->GetObject() : fallThrough.Get();
    UpdateHover(underPointer);
    if (state.GetMouseButtonDown(kPrimaryButton)) {
        Press(underPointer);
    }
    // Runs before the release, so a pointer that passes the threshold in the very frame it goes up
    // ends a drag and makes no click.
    if (pressing) {
        UpdateDrag(state);
    }
    // A button that goes up without a press seen here is ignored.
    if (state.GetMouseButtonUp(kPrimaryButton) && pressing) {
        Release(underPointer);
        // A lifted finger hovers nothing.
        if (state.GetTouchCount() > 0 && !state.GetMouseButton(kPrimaryButton)) {
            UpdateHover(fallThrough.Get());
        }
    }
    SendWheelAndPan(state);
    SendKeys(state);
}

void UiEventSystem::UpdateHover(SceneObject* target) {
    // A destroyed hovered object reads as none, so it gets no leaving notice.
    if (hovered.Get() == target) {
        return;
    }
    SceneObject* previous = hovered.Get();
    hovered = target;
    if (previous) {
        Notify(previous, [](UiPointerHandler& handler) { handler.OnUiHover(false); });
        onHover.Invoke(previous, false);
    }
    if (target) {
        Notify(target, [](UiPointerHandler& handler) { handler.OnUiHover(true); });
        onHover.Invoke(target, true);
    }
}

void UiEventSystem::Press(SceneObject* target) {
    // A press over nothing still counts as one: `pressing` is set, the target is null and the
    // selection is cleared.
    pressing = true;
    dragging = false;
    pressed = target;
    pressPosition = lastPointer;
    SetSelectedObject(target);
    Notify(target, [](UiPointerHandler& handler) { handler.OnUiPress(true); });
    onPress.Invoke(target, true);
}

void UiEventSystem::UpdateDrag(const InputState& state) {
    SceneObject* target = pressed.Get();
    glm::vec2 screenDelta{0, 0};
    if (!dragging) {
        // With the default of 5, moving exactly 5 pixels is still a click.
        if (!(glm::distance(lastPointer, pressPosition) > dragThreshold)) {
            return;
        }
        dragging = true;
        Notify(target, [](UiPointerHandler& handler) { handler.OnUiDragStart(); });
        // The first delta covers the whole way since the press: 3 pixels in one frame and 4 more
        // the same way in the next give a drag of 7, so the content doesn't lag behind the
        // pointer.
        screenDelta = lastPointer - pressPosition;
    } else {
        screenDelta = state.GetPointerDelta();
        if (screenDelta == glm::vec2(0, 0)) {
            return;
        }
    }
    const glm::vec2 delta = ToVirtual(screenDelta, target);
    Notify(target, [delta](UiPointerHandler& handler) { handler.OnUiDrag(delta); });
    onDrag.Invoke(target, delta);
}

void UiEventSystem::Release(SceneObject* underPointer) {
    SceneObject* target = pressed.Get();
    const bool wasDrag = dragging;
    // Cleared before the handlers run, so GetPressedObject() and IsDragging() already report no
    // press.
    pressing = false;
    dragging = false;
    pressed.Reset();
    if (wasDrag) {
        Notify(target, [](UiPointerHandler& handler) { handler.OnUiDragEnd(); });
    }
    Notify(target, [](UiPointerHandler& handler) { handler.OnUiPress(false); });
    onPress.Invoke(target, false);
    // The pressed object may be gone by now, and then there is no click even if nothing is under
    // the pointer.
    if (!wasDrag && target && target == underPointer) {
        Notify(target, [](UiPointerHandler& handler) { handler.OnUiClick(); });
        onClick.Invoke(target);
    }
}

void UiEventSystem::SendWheelAndPan(const InputState& state) {
    SceneObject* target = hovered.Get();
    if (!target) {
        return;
    }
    const float wheel = state.GetWheelDelta().y;
    if (wheel != 0) {
        Notify(target, [wheel](UiPointerHandler& handler) { handler.OnUiScroll(wheel); });
    }
    const auto axis = [&state](Key negative, Key positive) {
        return (state.GetKey(positive) ? 1.0f : 0.0f) - (state.GetKey(negative) ? 1.0f : 0.0f);
    };
    const glm::vec2 direction{axis(Key::LeftArrow, Key::RightArrow),
                              axis(Key::DownArrow, Key::UpArrow)};
    if (direction != glm::vec2(0, 0)) {
        // At 400 pixels per second a frame of 0.02 s pans 8 pixels; a diagonal pans 8 on each
        // axis.
        const glm::vec2 delta = direction * panSpeed * static_cast<float>(state.GetDeltaTime());
        Notify(target, [delta](UiPointerHandler& handler) { handler.OnUiPan(delta); });
    }
}

void UiEventSystem::SendKeys(const InputState& state) {
    SceneObject* target = selected.Get();
    if (!target) {
        return;
    }
    // Sends every key that went down this frame, so arrows reach the selected object here as well
    // as panning the hovered one.
    for (int index = 0; index < kKeyCount; ++index) {
        const Key key = static_cast<Key>(index);
        if (state.GetKeyDown(key)) {
            Notify(target, [key](UiPointerHandler& handler) { handler.OnUiKey(key); });
        }
    }
}

}  // namespace Engine
