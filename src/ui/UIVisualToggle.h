#pragma once
// The plus and minus buttons floating above a product with visual variants: they step through
// the variants and are usable while there is a variant further that way.

#include "platform/ui/Fwd.h"
#include "ui/ProductFollower.h"

namespace Ui {

class UIVisualToggle : public ProductFollower {
    KORVAN_OBJECT(UIVisualToggle, ProductFollower)
public:
    // The toggle created last that still exists, or none.
    static Engine::Ref<UIVisualToggle> instance;

    Engine::Ref<Engine::Button> buttonPlus;
    Engine::Ref<Engine::Button> buttonMinus;

    // enabled, buttonPlus, buttonMinus.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Show(Furniture::KorvanProduct& target);
    // Each step is one undo step.
    void OnClickPlus();
    void OnClickMinus();
    void UpdateButtons();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Step(bool next);

    int plusListener = 0;
    int minusListener = 0;
};

}  // namespace Ui
