#pragma once
// The two floating buttons beside a product with hinges that mirror it to the other hinge side;
// only the button toward the other side is usable, and neither when a hinge would clash there.

#include "platform/ui/Fwd.h"
#include "ui/ProductFollower.h"

namespace Ui {

class HingeSelector : public ProductFollower {
    KORVAN_OBJECT(HingeSelector, ProductFollower)
public:
    // The selector created last that still exists, or none.
    static Engine::Ref<HingeSelector> instance;

    Engine::Ref<Engine::Button> leftButton;
    Engine::Ref<Engine::Button> rightButton;
    // Whether that button switches the product to the other side; follows the product's side
    // every frame, so an undone flip shows the right button again.
    bool left = false;
    bool right = false;

    // enabled, leftButton, rightButton.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Show(Furniture::KorvanProduct& target);
    void OnClickLeft();
    void OnClickRight();
    // Left-hinged is a positive (or zero) x scale, right-hinged a negative one; the attached
    // products follow the mirrored layout. Records nothing.
    static void OnClick(Furniture::KorvanProduct& target, bool left);
    // OnClick as the user's one undo step; a product already on that side is left alone.
    static void Flip(Furniture::KorvanProduct& target, bool left);
    // Every hinge blocker of the product, mirrored across the selector's x, lands on a free spot.
    [[nodiscard]] bool IsFlipAllowed() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateFrame() override;

private:
    int leftListener = 0;
    int rightListener = 0;
};

}  // namespace Ui
