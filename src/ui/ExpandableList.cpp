/*
 * Makes lists that share a parent grid behave as an accordion, with one open at a time. Open
 * closes the group's current list, sets its own flag and calls Rearrange, which slides the lists
 * below down by the open list's content height. When the open list's slide ends, OnTweenFinished
 * switches its entries on, fades them in and has their blocks laid out. Groups are not stored:
 * they are found by comparing parents in one static list. Targets are worked out from startPos,
 * which therefore has to be taken before the first slide.
 */
#include "ui/ExpandableList.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenPosition.h"
#include "server/Extensions.h"
#include "ui/ExpandableListBlock.h"
#include "ui/MaterialButton.h"
#include "ui/UnmeasuredListMarker.h"

namespace Ui {

// Holds the lists of all groups together, from OnCreate to OnDestroy. The pointers are plain, so a
// destroyed list must be taken out or later searches would read it.
std::vector<ExpandableList*> ExpandableList::all;

namespace {

// Where an open list puts its entries' grid: below the title, and below the warning when the
// list has one.
constexpr float kGridY = -20;
constexpr float kGridYBelowWarning = -120;
// Equals the step between the two grid positions above, -20 and -120, so a warning moves the lists
// below as far as it moves the entries.
constexpr float kWarningHeight = 100;
// Room for an entry beside the blocks of a list that holds blocks.
constexpr float kEntryHeightBesideBlocks = 50;

// The blocks among the grid's entries that are switched on: the grid's own state is left out,
// since a closed list keeps its grid hidden until it has slid open.
void CollectBlocks(const Engine::SceneObject& object, std::vector<ExpandableListBlock*>& blocks) {
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        const Engine::SceneObject& child = object.GetChild(i);
        // A switched-off child is skipped together with everything under it, while a block that is
        // merely disabled is left out but still searched below.
        if (!child.IsActiveSelf())
            continue;
        for (std::size_t c = 0; c < child.GetComponentCount(); ++c) {
            Engine::Component& component = child.GetComponentAt(c);
            auto* block = dynamic_cast<ExpandableListBlock*>(&component);
            if (block != nullptr && component.IsEnabled())
                blocks.push_back(block);
        }
        CollectBlocks(child, blocks);
    }
}

std::vector<ExpandableListBlock*> ActiveBlocks(const Engine::Grid& grid) {
    std::vector<ExpandableListBlock*> blocks;
    CollectBlocks(grid.GetObject(), blocks);
    return blocks;
}

// Counts direct children only, unlike the block search, which goes down through all levels.
int ActiveEntryCount(const Engine::Grid& grid) {
    const Engine::SceneObject& object = grid.GetObject();
    int count = 0;
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        if (object.GetChild(i).IsActiveSelf())
            ++count;
    }
    return count;
}

void FadeTo(Engine::SceneObject& object, float alpha) {
    (void)Engine::TweenAlpha::Begin(object, ExpandableList::kSlideSeconds, alpha);
}

Engine::Task RepositionBlocksLater(Engine::Ref<Engine::Grid> grid) {
    if (!grid)
        co_return;
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (!grid)
        co_return;
    // Collected after the wait, so blocks switched on or off during those two frames are taken as
    // they are now.
    for (ExpandableListBlock* block : ActiveBlocks(*grid))
        block->RepositionGrid();
}

}  // namespace

void ExpandableList::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("parent", parent);
    visitor("open", open);
    visitor("startPos", startPos);
    visitor("grid", grid);
    visitor("extraHeight", extraHeight);
    visitor("warningMessage", warningMessage);
}

void ExpandableList::TakeDefaults() {
    if (!parent)
        parent = GetComponentInParent<Engine::Grid>(true);
    if (!grid)
        grid = GetComponentInChildren<Engine::Grid>(true);
    // The search starts at the object above, so a scroll view on the list's own object is not
    // taken.
    Engine::SceneObject* above = GetObject().GetParent();
    scrollView = above ? above->GetComponentInParent<Engine::ScrollView>(true) : nullptr;
}

void ExpandableList::OnCreate() {
    TakeDefaults();
    all.push_back(this);
    if (grid)
        grid->Reposition();
}

void ExpandableList::OnDestroy() {
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ExpandableList::OnFirstFrame() {
    // Zero stands for not set: the list's present place then becomes its home. An authored value
    // is kept.
    if (startPos == glm::vec2{0, 0}) {
        // A group grid that has yet to lay out would give every list the same home.
        if (parent && parent->repositionNow)
            parent->Reposition();
        const glm::vec3& position = GetTransform().localPosition;
        startPos = {position.x, position.y};
    }
    // Every list starts closed, even one whose open field was set. Nothing has been pushed yet, so
    // no Rearrange is needed.
    CloseSilent();
}

void ExpandableList::Toggle() {
    if (open)
        Close();
    else
        Open();
}

void ExpandableList::SetOpen(bool value) {
    if (value)
        Open();
    else
        Close();
}

void ExpandableList::Open() {
    // The current list may be this one. It is closed silently so that the group slides once,
    // straight to its new places, instead of first closing up.
    if (ExpandableList* current = GetCurrent(parent))
        current->CloseSilent();
    // Must be set before Rearrange, which finds the open list by this flag.
    open = true;
    Rearrange(parent);
    if (scrollView)
        scrollView->SetDragAmount(0, 0, false);
}

void ExpandableList::Close() {
    CloseSilent();
    Rearrange(parent);
}

void ExpandableList::CloseSilent() {
    if (grid) {
        Engine::SceneObject& entries = grid->GetObject();
        const Engine::Ref<Engine::SceneObject> hidden(entries);
        // The entries are switched off only once the fade has ended, or they would vanish at once.
        Engine::TweenAlpha::Begin(entries, kSlideSeconds, 0).SetOnFinished([hidden] {
            if (hidden)
                hidden->SetActive(false);
        });
    }
    if (warningMessage)
        FadeTo(warningMessage->GetObject(), 0);
    open = false;
}

// How far the lists below must move. Four active entries with cell height 30 and extraHeight 10
// give 130, or 230 with a warning. With blocks, cell height and extraHeight play no part: three
// entries, of which two are blocks of 200 and 150, give 350 plus 50, so 400.
float ExpandableList::GetPushDistance() const {
    const std::vector<ExpandableListBlock*> blocks =
        grid ? ActiveBlocks(*grid) : std::vector<ExpandableListBlock*>{};
    const int entries = grid ? ActiveEntryCount(*grid) : 0;
    float push = 0;
    if (blocks.empty()) {
        // A list with the marker adds nothing for its entries; a warning still counts.
        if (GetComponent<UnmeasuredListMarker>() == nullptr)
            push = (grid ? grid->cellHeight * static_cast<float>(entries) : 0) + extraHeight;
    } else {
        for (const ExpandableListBlock* block : blocks)
            push += block->GetHeight();
        const int plainEntries = entries - static_cast<int>(blocks.size());
        push += kEntryHeightBesideBlocks * static_cast<float>(plainEntries);
    }
    if (warningMessage)
        push += kWarningHeight;
    return push;
}

void ExpandableList::Rearrange(Engine::Grid* group) {
    ExpandableList* current = GetCurrent(group);
    // With no open list the index does not matter, since push stays 0 and every list goes home.
    const int openIndex = current ? current->GetObject().GetSiblingIndex() : 0;
    float push = 0;
    if (current) {
        push = current->GetPushDistance();
        if (current->grid) {
            Engine::Transform& grid = current->grid->GetTransform();
            grid.SetLocalPosition({grid.localPosition.x,
                                   current->warningMessage ? kGridYBelowWarning : kGridY,
                                   grid.localPosition.z});
        }
    }
    for (ExpandableList* list : GetGroup(group)) {
        const bool below = list->GetObject().GetSiblingIndex() > openIndex;
        // Measured from home and not from where the list stands, so a slide cut short by another
        // adds no drift. With a push of 130, a list below whose home is -80 goes to -210.
        const glm::vec3 target{list->GetTransform().localPosition.x,
                               below ? list->startPos.y - push : list->startPos.y, 0};
        const Engine::Ref<ExpandableList> slid(list);
        // The open list gets a slide too, though its target is its home, because the end of that
        // slide is what shows its entries.
        Engine::TweenPosition::Begin(list->GetObject(), kSlideSeconds, target)
            .SetOnFinished([slid] {
                if (slid)
                    slid->OnTweenFinished();
            });
    }
}

// Lists without a parent form a group of their own, the one for null.
ExpandableList* ExpandableList::GetCurrent(Engine::Grid* group) {
    for (ExpandableList* list : all) {
        if (list->parent.Get() == group && list->open)
            return list;
    }
    return nullptr;
}

std::vector<ExpandableList*> ExpandableList::GetGroup(Engine::Grid* group) {
    std::vector<ExpandableList*> members;
    for (ExpandableList* list : all) {
        if (list->parent.Get() == group)
            members.push_back(list);
    }
    return members;
}

void ExpandableList::OnTweenFinished() {
    // Runs for each list in the group. One that was closed while sliding stops here, so its
    // entries stay hidden.
    if (!open)
        return;
    if (grid) {
        Engine::SceneObject& entries = grid->GetObject();
        entries.SetActive(true);
        // A fade-out of an earlier close must not hide the entries after all.
        Engine::TweenAlpha::Begin(entries, kSlideSeconds, 1).onFinished.RemoveAllListeners();
    }
    if (warningMessage) {
        warningMessage->GetObject().SetActive(true);
        FadeTo(warningMessage->GetObject(), 1);
    }
    (void)Ostrum::ServerUtilities::Extensions::RunTask(*GetWorld(), ResetGrids());
}

Engine::Task ExpandableList::ResetGrids() {
    return RepositionBlocksLater(grid);
}

}  // namespace Ui
