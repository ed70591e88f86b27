/*
 * Steps a product through its visual variants with a plus and a minus button. Clicks arrive
 * through listeners added in OnCreate and both end in Step, which moves the product's index,
 * refreshes the buttons and records the move for undo. The followed product comes from the base
 * class, so Show must have set it before a click has any effect.
 */
#include "ui/UIVisualToggle.h"

#include "furniture/KorvanProduct.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "undo/ActionCommand.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;

namespace Ui {

Engine::Ref<UIVisualToggle> UIVisualToggle::instance;

namespace {

constexpr float kButtonX = 200;
constexpr float kButtonY = 300;

}  // namespace

void UIVisualToggle::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("buttonPlus", buttonPlus);
    visitor("buttonMinus", buttonMinus);
}

void UIVisualToggle::OnCreate() {
    instance = this;
    // The listeners hold a Ref and test it, so a click after this component is gone does nothing.
    Engine::Ref<UIVisualToggle> self(this);
    if (buttonPlus)
        plusListener = buttonPlus->onClick.AddListener([self] {
            if (self)
                self->OnClickPlus();
        });
    if (buttonMinus)
        minusListener = buttonMinus->onClick.AddListener([self] {
            if (self)
                self->OnClickMinus();
        });
    Hide();
}

void UIVisualToggle::OnDestroy() {
    if (buttonPlus)
        buttonPlus->onClick.RemoveListener(plusListener);
    if (buttonMinus)
        buttonMinus->onClick.RemoveListener(minusListener);
}

void UIVisualToggle::Show(KorvanProduct& target) {
    (void)Follow(target);
    if (buttonPlus)
        buttonPlus->GetTransform().SetLocalPosition({kButtonX, kButtonY, 0});
    if (buttonMinus)
        buttonMinus->GetTransform().SetLocalPosition({-kButtonX, kButtonY, 0});
    UpdateButtons();
}

void UIVisualToggle::UpdateButtons() {
    if (!product)
        return;
    const VisualToggle& toggles = product->visualToggles;
    // The cast comes before the subtraction, so no groups gives -1 and neither button is usable at
    // index 0. With three groups last is 2: index 0 allows only plus, index 1 both, index 2 only
    // minus.
    const int last = static_cast<int>(toggles.groups.size()) - 1;
    if (buttonPlus)
        SetUsable(*buttonPlus, toggles.index < last);
    if (buttonMinus)
        SetUsable(*buttonMinus, toggles.index > 0);
}

void UIVisualToggle::OnClickPlus() {
    Step(true);
}

void UIVisualToggle::OnClickMinus() {
    Step(false);
}

void UIVisualToggle::Step(bool next) {
    if (!product)
        return;
    VisualToggle& toggles = product->visualToggles;
    const int from = toggles.index;
    if (next)
        toggles.NextIndex();
    else
        toggles.PreviousIndex();
    const int to = toggles.index;
    UpdateButtons();
    // Captured apart from the member, because the buttons may follow another product by the time
    // the step is undone.
    Engine::Ref<KorvanProduct> stepped = product;
    Engine::Ref<UIVisualToggle> self(this);
    // Undo and redo both swap between the two variants of the step.
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::ActionCommand>([stepped, self, from, to] {
            if (!stepped)
                return;
            VisualToggle& variants = stepped->visualToggles;
            // For a step from 1 to 2, undo finds 2 and sets 1, then redo finds 1 and sets 2.
            variants.SetIndex(variants.index == to ? from : to);
            if (self && self->product.Get() == stepped.Get())
                self->UpdateButtons();
        }));
}

}  // namespace Ui
