/*
 * Runs the UI phase of a frame in a fixed order: animations, label text, anchors, layout groups,
 * scroll views, then the roots' cameras. Each stage works on what the earlier ones left, so tweens
 * have moved their objects before anchors are taken. Animations, labels and scroll views are
 * walked through snapshots of references, taken afresh for each kind, so a component destroyed
 * midway is skipped and one added midway waits for the next snapshot.
 */
#include "platform/ui/UiLayoutSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPosition.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"

namespace Engine {
namespace {

// Handlers run by these updates may destroy components, so they are held by reference.
template <class T>
std::vector<Ref<T>> Snapshot(const World& world) {
    std::vector<Ref<T>> refs;
    for (T* component : world.FindAll<T>()) {
        refs.emplace_back(component);
    }
    return refs;
}

// Counts parents: an object without one has depth 0, its grandchild 2.
int DepthOf(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* node = object.GetParent(); node; node = node->GetParent()) {
        ++depth;
    }
    return depth;
}

void UpdateAnchorsInTree(SceneObject& node) {
    // Skips the object's children as well.
    if (!node.IsActiveSelf()) {
        return;
    }
    // Parents first: children anchor to the rectangles their parents just took.
    for (Widget* widget : node.GetComponents<Widget>()) {
        if (widget->IsActiveAndEnabled() && widget->HasAnchors()) {
            widget->UpdateAnchors();
        }
    }
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) {
        UpdateAnchorsInTree(node.GetChild(i));
    }
}

}  // namespace

UiLayoutSystem::UiLayoutSystem(World& world) : owner(world) {
    systemId = world.AddSystem(SystemPhase::Ui,
                               [this](World& w) { Run(static_cast<float>(w.GetDeltaTime())); });
}

UiLayoutSystem::~UiLayoutSystem() {
    // The registered callback holds `this`, so it must go with the system.
    owner.RemoveSystem(systemId);
}

UiLayoutSystem& UiLayoutSystem::Of(World& world) {
    return world.GetExtension<UiLayoutSystem>();
}

void UiLayoutSystem::Run(float deltaSeconds) {
    UpdateAnimations(deltaSeconds);
    for (const Ref<Label>& label : Snapshot<Label>(owner)) {
        if (label) {
            // Inactive labels are processed too, unlike the animations and scroll views.
            label->ProcessText();
        }
    }
    for (UiRoot* root : owner.FindAll<UiRoot>()) {
        UpdateAnchorsInTree(root->GetObject());
    }
    UpdateLayouts();
    for (const Ref<ScrollView>& view : Snapshot<ScrollView>(owner)) {
        if (view && view->IsActiveAndEnabled()) {
            view->Update(deltaSeconds);
        }
    }
    for (UiRoot* root : owner.FindAll<UiRoot>()) {
        root->UpdateCamera();
    }
}

// Players come after the tweens, so they see tweens that finished in this same frame.
void UiLayoutSystem::UpdateAnimations(float deltaSeconds) {
    for (const Ref<Tween>& tween : Snapshot<Tween>(owner)) {
        if (tween && tween->IsActiveAndEnabled()) {
            tween->Update(deltaSeconds);
        }
    }
    for (const Ref<SpringPosition>& spring : Snapshot<SpringPosition>(owner)) {
        if (spring && spring->IsActiveAndEnabled()) {
            spring->Update(deltaSeconds);
        }
    }
    for (const Ref<AnimationPlayer>& player : Snapshot<AnimationPlayer>(owner)) {
        if (player && player->IsActiveAndEnabled()) {
            player->Update();
        }
    }
}

void UiLayoutSystem::UpdateLayouts() {
    std::vector<std::pair<int, Ref<LayoutGroup>>> pending;
    for (LayoutGroup* layout : owner.FindAll<LayoutGroup>()) {
        // A group that is flagged only while this pass runs is left for the next one.
        if (layout->repositionNow) {
            pending.emplace_back(DepthOf(layout->GetObject()), layout);
        }
    }
    // Inner layouts first, so an outer table measures children that are already placed.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Depths 1, 3 and 2 run as 3, 2, 1; groups of equal depth keep the order they were found in.
    for (const auto& [depth, layout] : pending) {
        // Checked again, since an earlier Reposition may have destroyed the group or already
        // cleared its flag.
        if (layout && layout->repositionNow) {
            layout->Reposition();
        }
    }
}

}  // namespace Engine
