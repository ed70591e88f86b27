/*
 * Repeats the build checks every few frames and shows the result as a badge, a count and, while
 * the list is open, one entry per fault. OnLateFrame counts down to Refresh, which finds the
 * faults anew and has ShowEntries rebuild the list from them. Clicks on an entry work on a copy of
 * its fault, so they do not depend on the stored faults, which each check replaces.
 */
#include "ui/BuildChecksPanel.h"

#include <string>

#include "core/ResourceLookup.h"
#include "furniture/KorvanProduct.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "ui/ListEntries.h"

namespace Ui {

namespace {

constexpr int kRefreshFrames = 10;

}  // namespace

void BuildChecksPanel::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("badge", badge);
    visitor("count", count);
    visitor("list", list);
    visitor("entry", entry);
    visitor("entryHeight", entryHeight);
    visitor("header", header);
}

bool BuildChecksPanel::IsOpen() const {
    return list && list->GetObject().IsActiveSelf();
}

// Opening the list while there are no faults has no lasting effect, as Refresh closes an empty
// list again.
void BuildChecksPanel::Toggle() {
    if (!list)
        return;
    list->GetObject().SetActive(!IsOpen());
    Refresh();
}

void BuildChecksPanel::OnLateFrame() {
    // From 10, nine calls return early and the tenth refreshes. Zero or less refreshes on the next
    // call.
    if (--framesToRefresh > 0)
        return;
    framesToRefresh = kRefreshFrames;
    Refresh();
}

void BuildChecksPanel::Refresh() {
    std::vector<Furniture::BuildCheck*> rules;
    // Until the lookup is ready there are no rules, hence no faults: the badge stays hidden and
    // the list closed.
    if (StandardConfigurator::ResourceLookup::Initialized())
        rules = StandardConfigurator::ResourceLookup::GetReferencesOfType<Furniture::BuildCheck>();
    faults = BuildChecks::Find(rules);
    if (count)
        count->SetText(std::to_string(faults.size()));
    if (badge)
        badge->GetObject().SetActive(!faults.empty());
    if (faults.empty() && IsOpen())
        list->GetObject().SetActive(false);
    if (IsOpen())
        ShowEntries();
}

// Called only while the list is open, so the list is known to exist here.
void BuildChecksPanel::ShowEntries() {
    Engine::World* world = GetWorld();
    if (!entry || world == nullptr)
        return;
    // The old entries have to go at once, or they would still be there beside the new copies.
    for (const Engine::Ref<Engine::SceneObject>& old : entries) {
        if (old)
            world->DestroyImmediate(*old);
    }
    entries.clear();
    Engine::SceneObject& source = entry->GetObject();
    source.SetActive(false);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        Engine::SceneObject& copy = ListEntries::Copy(*world, source, i, entryHeight);
        entries.emplace_back(&copy);
        ListEntries::SetText(copy, "text", faults[i].Text());
        const BuildFault fault = faults[i];
        if (auto* focus = copy.GetComponent<Engine::Button>()) {
            focus->SetOnClick([fault] {
                if (fault.product)
                    fault.product->OnClick();
            });
        }
        if (Engine::SceneObject* fix = copy.Find("fix")) {
            if (auto* button = fix->GetComponent<Engine::Button>())
                // The entries are made anew on the next check, not while this one's click runs.
                button->SetOnClick([this, fault] {
                    if (fault.fix)
                        fault.fix();
                    framesToRefresh = 0;
                });
        }
    }
    // With a header of 40 and entries of 30, three faults make the list 130 high.
    list->height = header + entryHeight * static_cast<float>(faults.size());
}

}  // namespace Ui
