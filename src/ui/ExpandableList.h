#pragma once
// A titled list of entries that opens and closes: the lists under one grid form a group of
// which at most one is open, and opening one slides the lists after it down out of its way
// while the others return home. The entries' grid fades in once the slide has ended; its object
// needs a widget for the fade.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Fwd.h"

namespace Ui {
class MaterialButton;
}  // namespace Ui

namespace Ui {

class ExpandableList : public Engine::Component {
    KORVAN_OBJECT(ExpandableList, Engine::Component)
public:
    // Seconds a slide or a fade takes.
    static constexpr float kSlideSeconds = 0.2f;

    // Every list alive, in creation order.
    static std::vector<ExpandableList*> all;

    // The grid that holds the lists of this one's group. None when created: the nearest grid
    // on this object or above it.
    Engine::Ref<Engine::Grid> parent;
    bool open = false;
    // Home position; (0, 0) on the first frame takes the position the list then has.
    glm::vec2 startPos{0, 0};
    // The grid of the entries. None when created: the first grid on this object or below it.
    Engine::Ref<Engine::Grid> grid;
    // Virtual pixels of space below the entries of an open list.
    float extraHeight = 20;
    // The nearest scroll view above the list, found when the list is created.
    Engine::Ref<Engine::ScrollView> scrollView;
    // Shown above the entries while the list is open; none for most lists.
    Engine::Ref<MaterialButton> warningMessage;

    // enabled, parent, open, startPos, grid, extraHeight, warningMessage.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Fills parent, grid and scrollView where unset. The created hook does it; a list copied
    // under a hidden window is filled before that hook has run.
    void TakeDefaults();

    void Toggle();
    void SetOpen(bool value);
    // Closes the group's open list (this one too) without moving anything, then opens this one.
    void Open();
    void Close();
    // Hides the entries and marks the list closed; nothing slides.
    void CloseSilent();

    // Slides the lists of the group to their places for its open list.
    static void Rearrange(Engine::Grid* group);
    // The group's first open list in `all` order, or none.
    [[nodiscard]] static ExpandableList* GetCurrent(Engine::Grid* group);
    [[nodiscard]] static std::vector<ExpandableList*> GetGroup(Engine::Grid* group);

    // How far the lists after this one move down while it is open.
    [[nodiscard]] float GetPushDistance() const;

    // After each slide of this list: an open list shows its entries and warning.
    void OnTweenFinished();
    // Two frames after opening, lays out the grids of the blocks among the entries again.
    Engine::Task ResetGrids();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;
};

}  // namespace Ui
