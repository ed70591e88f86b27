#pragma once
// Passes presses, drags and arrow-key pans on a list entry to the scroll view around it, but not
// the mouse wheel: wheeling over such an entry leaves its list where it is. The scroll view is
// looked up among the ancestors again after each release, as the entry may have moved to
// another list.

#include <glm/vec2.hpp>

#include "platform/reflect/Ref.h"
#include "platform/ui/DragScrollView.h"

namespace Ui {

class UIDragScrollViewConstrained : public Engine::DragScrollView {
    KORVAN_OBJECT(UIDragScrollViewConstrained, Engine::DragScrollView)
public:
    // The older name of scrollView in authored data; moved into scrollView when enabled.
    Engine::Ref<Engine::ScrollView> legacyScrollView;

    // enabled, scrollView, legacyScrollView.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The scroll view presses and drags go to, or none.
    [[nodiscard]] Engine::ScrollView* GetCachedScrollView() const { return cached.Get(); }
    // The scroll view was found among the ancestors rather than set.
    [[nodiscard]] bool IsAutoFind() const { return autoFind; }

    void OnUiPress(bool isDown) override;
    void OnUiDrag(glm::vec2 delta) override;
    // Deliberately passes nothing on.
    void OnUiScroll(float amount) override;
    void OnUiPan(glm::vec2 delta) override;

protected:
    void OnEnable() override;
    void OnFirstFrame() override;

private:
    void FindScrollView();

    Engine::Ref<Engine::ScrollView> cached;
    bool autoFind = false;
    bool started = false;
};

}  // namespace Ui
