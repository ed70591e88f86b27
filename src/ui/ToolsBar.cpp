/*
 * Recomputes on each late frame whether the bar shows and where it stands. Place gives the bar the
 * menu's visibility, narrows the free span between menu and cards, centres the bar in it and last
 * lifts it over corner buttons, since that test needs the final x. Here y grows upwards.
 */
#include "ui/ToolsBar.h"

#include <algorithm>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"

namespace Ui {

namespace {

bool Shows(const Engine::Widget* widget) {
    return widget != nullptr && widget->GetObject().IsActiveInHierarchy() && widget->IsVisible();
}

}  // namespace

void ToolsBar::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("bar", bar);
    visitor("menu", menu);
    visitor("cards", cards);
    visitor("margin", margin);
    visitor("keepAbove", keepAbove);
}

void ToolsBar::Place() {
    Engine::Widget* widget = bar.Get();
    if (widget == nullptr)
        return;
    const bool inRoom = Shows(menu.Get());
    widget->GetObject().SetActive(inRoom);
    const Engine::UiRoot* root = widget->GetRoot();
    if (!inRoom || root == nullptr)
        return;
    const Engine::Rect screen = root->GetRect();
    const float left = menu->GetVirtualRect().xMax();
    float right = screen.xMax();
    // Beside a card where it leaves room for the bar; under it (the card is the one in use) on
    // a screen too narrow for both.
    for (const Engine::Ref<Engine::Widget>& card : cards) {
        // With the menu ending at 300 and a bar 400 wide, a card at 800 leaves 500, so the bar
        // starts at 350; a card at 600 leaves 300 and is ignored.
        if (Shows(card.Get()) && card->GetVirtualRect().x - left >= widget->width)
            right = std::min(right, card->GetVirtualRect().x);
    }
    const float x = (left + right - widget->width) / 2;
    float y = screen.y + margin;
    for (const Engine::Ref<Engine::Widget>& corner : keepAbove) {
        if (!Shows(corner.Get()))
            continue;
        const Engine::Rect taken = corner->GetVirtualRect();
        // A corner lying wholly below the bar passes this test too; max keeps it from pulling y
        // down.
        if (taken.xMax() > x && taken.xMin() < x + widget->width &&
            taken.yMin() < y + widget->height)
            y = std::max(y, taken.yMax() + margin);
    }
    widget->SetVirtualRect({x, y, widget->width, widget->height});
}

}  // namespace Ui
