#pragma once
// The navigation bar: shown while no window is open (or one of its whitelisted windows is) and
// AR mode is off, hidden otherwise, and kept hidden while the series menu has hidden it. It
// follows every window change and every AR toggle; it deactivates its object when created, so
// only the layout shows it.

#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {
class AnimationPlayer;
class Widget;
}  // namespace Engine

namespace Ui {
class WindowBase;
}  // namespace Ui

namespace Ui {

class VorlinNav : public Engine::Component {
    KORVAN_OBJECT(VorlinNav, Engine::Component)
public:
    // Forward shows the bar, reverse hides it.
    Engine::Ref<Engine::AnimationPlayer> tweener;
    // Windows during which the bar stays shown.
    std::vector<Engine::Ref<WindowBase>> whitelist;
    // The bar's root widget; its alpha hides the bar.
    Engine::Ref<Engine::Widget> widget;
    bool hidden = false;

    // enabled, tweener, whitelist, widget, hidden.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The bar created last that still exists, or none.
    [[nodiscard]] static VorlinNav* GetInstance();

    void Show();
    void Hide();
    // Shows the bar with AR off and no window or a whitelisted one; hides it otherwise; does
    // nothing while hidden.
    void OnChanged(bool arOn, WindowBase* window);
    // With the AR state last reported.
    void OnWindowChanged(WindowBase* window);
    // With the current window.
    void OnARChanged(bool arOn);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static Engine::Ref<VorlinNav> instance;
    bool arState = false;
    int windowListener = 0;
    int arListener = 0;
};

}  // namespace Ui
