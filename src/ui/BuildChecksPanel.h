#pragma once
// The room's buildability checks on screen: a badge in the navigation bar counts the faults and
// opens a list of them, each entry focusing its product and carrying a button that fixes it.

#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"
#include "ui/BuildChecks.h"

namespace Ui {

class BuildChecksPanel : public Engine::Component {
    KORVAN_OBJECT(BuildChecksPanel, Engine::Component)
public:
    // Shown while the room has a fault; `count` on it says how many.
    Engine::Ref<Engine::Widget> badge;
    Engine::Ref<Engine::Label> count;
    // The list the badge opens, and the entry copied for each fault (kept hidden): its label
    // child "text", its button child "fix", and a button of its own that focuses the product.
    Engine::Ref<Engine::Widget> list;
    Engine::Ref<Engine::Widget> entry;
    // Virtual pixels from one entry to the next.
    float entryHeight = 46;
    // The list is grown to its entries below this much of header.
    float header = 48;

    // enabled, badge, count, list, entry, entryHeight, header.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Bound to the badge: opens or closes the list.
    void Toggle();
    // Checks the room again and shows what it found.
    void Refresh();

    [[nodiscard]] const std::vector<BuildFault>& Faults() const { return faults; }
    [[nodiscard]] bool IsOpen() const;

protected:
    void OnLateFrame() override;

private:
    void ShowEntries();

    std::vector<BuildFault> faults;
    std::vector<Engine::Ref<Engine::SceneObject>> entries;
    // Frames until the room is checked again: often enough to follow a drag, not every frame.
    int framesToRefresh = 0;
};

}  // namespace Ui
