/*
 * Turns the primary button into presses, drags and clicks on the clickables found by a ray from
 * the main camera. On button down, PressUnderPointer fills currentPressed; while the button is
 * held, OnFrame sends drags once the pointer has moved far enough; on button up, Release ends the
 * press and empties the set. The camera's lock is set while a clickable is pressed. Callbacks may
 * replace the set or destroy its members, so the loops walk a copy and look each reference up
 * again before a call.
 */
#include "core/ClickManager.h"

#include <limits>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "camera/MOPZCamera.h"
#include "core/IClickable.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/UiQueryService.h"

namespace StandardConfigurator {

Engine::Ref<ClickManager> ClickManager::instance;

namespace {

constexpr int kPrimaryButton = 0;
// Densities outside this range are not believed; such screens are treated as 150 dpi.
constexpr float kMinPlausibleDpi = 25.0f;
constexpr float kMaxPlausibleDpi = 1000.0f;
constexpr float kFallbackDpi = 150.0f;
// 0.08 inch, kept as hundredths so that whole-pixel thresholds (8 px at 100 dpi) stay exact.
constexpr float kDragThresholdHundredthsOfInch = 8.0f;

// The limits themselves are accepted: 25 and 1000 are used as they are, while 10 or 2000 become
// 150.
[[nodiscard]] float PlausibleDpi(Engine::World& world) {
    const float dpi = Engine::Input::StateOf(world).GetDpi();
    return dpi > kMaxPlausibleDpi || dpi < kMinPlausibleDpi ? kFallbackDpi : dpi;
}

[[nodiscard]] IClickable* AsClickable(const Engine::Ref<Engine::Component>& pressed) {
    return dynamic_cast<IClickable*>(pressed.Get());
}

// Every clickable on the object and on its parents, nearest object first.
[[nodiscard]] std::vector<Engine::Component*> ClickablesFrom(Engine::SceneObject& hit) {
    std::vector<Engine::Component*> found;
    for (Engine::SceneObject* node = &hit; node != nullptr; node = node->GetParent()) {
        for (std::size_t i = 0; i < node->GetComponentCount(); ++i) {
            Engine::Component& component = node->GetComponentAt(i);
            if (dynamic_cast<IClickable*>(&component) != nullptr)
                found.push_back(&component);
        }
    }
    return found;
}

}  // namespace

void ClickManager::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    // Authored as a signed 32-bit value: -1 is every layer.
    int mask = static_cast<int>(layerMask);
    visitor("layerMask", mask);
    // Written back whatever the visitor did, so the same code serves visitors that read the field
    // and those that change it.
    layerMask = static_cast<Engine::LayerMask>(mask);
}

// Starts a press only: release and click follow from OnFrame when the button goes up. Entries that
// are null or not components are left out.
void ClickManager::SimulateClick(const std::vector<IClickable*>& clickables) {
    // The set is replaced before the calls, so that a clickable which hands the press on from
    // inside OnPress is not overwritten afterwards.
    currentPressed.clear();
    for (IClickable* clickable : clickables) {
        if (auto* component = dynamic_cast<Engine::Component*>(clickable))
            currentPressed.emplace_back(component);
    }
    const std::vector<Engine::Ref<Engine::Component>> pressed = currentPressed;
    for (const Engine::Ref<Engine::Component>& ref : pressed) {
        if (IClickable* clickable = AsClickable(ref))
            clickable->OnPress(true);
    }
}

// Goes by the selected object, whereas IsHoveringUI goes by the hovered one. The UI root itself
// does not count as UI.
bool ClickManager::isOverUI() const {
    Engine::World* world = GetWorld();
    if (world == nullptr)
        return false;
    const Engine::UiQueries& ui = Engine::UiQueryService::Of(*world);
    const Engine::SceneObject* selected = ui.GetSelectedObject();
    return selected != nullptr && selected != ui.GetUiRoot();
}

bool ClickManager::IsHoveringUI(Engine::World& world) {
    const Engine::UiQueries& ui = Engine::UiQueryService::Of(world);
    const Engine::SceneObject* hovered = ui.GetHoveredObject();
    return hovered != nullptr && hovered != ui.GetFallThroughObject() &&
           ui.HasUiRootAncestor(*hovered);
}

float ClickManager::InchToPixels(Engine::World& world, float inch) {
    return inch * PlausibleDpi(world);
}

// Gives 8 pixels at 100 dpi and 12 at the fallback density.
float ClickManager::DragThreshold(Engine::World& world) {
    return PlausibleDpi(world) * kDragThresholdHundredthsOfInch / 100.0f;
}

void ClickManager::OnCreate() {
    instance = this;
}

void ClickManager::OnFrame() {
    Engine::World& world = *GetWorld();
    const Engine::InputState& input = Engine::Input::StateOf(world);
    if (input.GetMouseButtonDown(kPrimaryButton)) {
        // A press on the UI ends here, before the ray, so objects behind the UI are not pressed.
        if (isOverUI()) {
            LockCamera(true);
            return;
        }
        startMousePos = input.GetPointerPosition();
        PressUnderPointer();
    }
    // Handled after the press, so a button that goes down and up within one frame still gets both.
    if (input.GetMouseButtonUp(kPrimaryButton))
        Release();
    // Runs in each frame without the button, so a camera lock set elsewhere is lifted here as
    // well.
    if (!input.GetMouseButton(kPrimaryButton)) {
        LockCamera(false);
        return;
    }
    if (!dragging) {
        const float moved = glm::distance(input.GetPointerPosition(), startMousePos);
        // The distance must exceed the threshold; exactly 8 pixels at 100 dpi is still a click.
        // Once dragging is set, moving back does not undo it.
        if (!(moved > DragThreshold(world)))
            return;
        dragging = true;
    }
    const std::vector<Engine::Ref<Engine::Component>> pressed = currentPressed;
    for (const Engine::Ref<Engine::Component>& ref : pressed) {
        if (IClickable* clickable = AsClickable(ref))
            clickable->OnDrag();
    }
}

void ClickManager::PressUnderPointer() {
    Engine::World& world = *GetWorld();
    // Emptied before the early returns, so a ray that hits nothing leaves no clickable from an
    // earlier press.
    currentPressed.clear();
    const Engine::Camera* camera = Engine::Camera::GetMain(world);
    if (camera == nullptr)
        return;
    const Engine::Ray ray = camera->ScreenPointToRay(startMousePos);
    const std::optional<Engine::RaycastHit> hit = Engine::PhysicsWorld::Of(world).Raycast(
        ray, std::numeric_limits<float>::infinity(), layerMask);
    if (!hit || hit->collider == nullptr)
        return;
    // The hit object and all its parents take part, so a collider on a child also presses a
    // clickable further up.
    const std::vector<Engine::Component*> clickables = ClickablesFrom(hit->collider->GetObject());
    for (Engine::Component* component : clickables)
        currentPressed.emplace_back(component);
    if (clickables.empty())
        return;
    // Reached only when something clickable was hit; elsewhere the drag stays free to turn the
    // camera.
    LockCamera(true);
    // OnPress may call SimulateClick, which replaces currentPressed and would invalidate a loop
    // over it.
    const std::vector<Engine::Ref<Engine::Component>> pressed = currentPressed;
    for (const Engine::Ref<Engine::Component>& ref : pressed) {
        if (IClickable* clickable = AsClickable(ref))
            clickable->OnPress(true);
    }
}

// Pressed clickables get the release and, unless the pointer was dragged, a click. With nothing
// pressed, onClickNothing is raised only off the UI and without a drag, so turning the view does
// not count as a click on nothing.
void ClickManager::Release() {
    if (isOverUI() || !currentPressed.empty()) {
        const std::vector<Engine::Ref<Engine::Component>> pressed = currentPressed;
        // Saved before the callbacks, so each clickable is judged by the same state.
        const bool wasDrag = dragging;
        for (const Engine::Ref<Engine::Component>& ref : pressed) {
            IClickable* clickable = AsClickable(ref);
            if (clickable == nullptr)
                continue;
            clickable->OnPress(false);
            // The release may have destroyed it (a module dropped away from every snap point).
            if (!wasDrag && (clickable = AsClickable(ref)) != nullptr)
                clickable->OnClick();
        }
    } else if (!dragging) {
        onClickNothing.Invoke();
    }
    // Cleared after the callbacks, so a set handed over during them does not outlast this release.
    currentPressed.clear();
    dragging = false;
    LockCamera(false);
}

void ClickManager::LockCamera(bool locked) {
    // Pressing a product or the UI must not turn the view.
    if (MOPZCamera* camera = MOPZCamera::instance.Get())
        camera->lockControls = locked;
}

}  // namespace StandardConfigurator
