/*
 * Places two buttons beside a product and mirrors the product when one is pressed, using the sign
 * of its x scale as the side. Show positions the buttons for a target; OnLateFrame then reads the
 * side again and makes usable only the button that leads to the other side, provided IsFlipAllowed
 * agrees. A press goes through Flip, which turns the product and records the turn for undo.
 */
#include "ui/HingeSelector.h"

#include <algorithm>

#include "furniture/AccessoryGroup.h"
#include "furniture/HingeBlocker.h"
#include "furniture/KorvanProduct.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "undo/ActionCommand.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;

namespace Ui {

Engine::Ref<HingeSelector> HingeSelector::instance;

namespace {

// Button x per metre of product width, less the inset; never closer to the centre than kNearest.
constexpr float kSpread = 500;
constexpr float kInset = 50;
constexpr float kNearest = 80;
constexpr float kHeight = 150;
constexpr float kFallbackHeight = 100;

void Place(const Engine::Ref<Engine::Button>& button, float x, float y) {
    if (button)
        button->GetTransform().SetLocalPosition({x, y, 0});
}

}  // namespace

void HingeSelector::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("leftButton", leftButton);
    visitor("rightButton", rightButton);
}

void HingeSelector::OnCreate() {
    instance = this;
    Engine::Ref<HingeSelector> self(this);
    if (leftButton)
        leftListener = leftButton->onClick.AddListener([self] {
            if (self)
                self->OnClickLeft();
        });
    if (rightButton)
        rightListener = rightButton->onClick.AddListener([self] {
            if (self)
                self->OnClickRight();
        });
    Hide();
}

void HingeSelector::OnDestroy() {
    if (leftButton)
        leftButton->onClick.RemoveListener(leftListener);
    if (rightButton)
        rightButton->onClick.RemoveListener(rightListener);
}

void HingeSelector::Show(KorvanProduct& target) {
    // The flags name the button that can be pressed, not the side the product is on: Flip counts
    // an x scale of 0 or more as left, so `left` is set for a negative one.
    left = target.GetTransform().localScale.x < 0;
    right = !left;
    if (const std::optional<Engine::Bounds> box = Follow(target)) {
        const float width = box->Size().x;
        // A product 1 m wide puts the buttons at -450 and 450. At 0.2 m the sum gives only 50, so
        // they stay at -80 and 80.
        Place(leftButton, std::min(-kSpread * width + kInset, -kNearest), kHeight);
        Place(rightButton, std::max(kSpread * width - kInset, kNearest), kHeight);
    } else {
        Place(leftButton, -kNearest, kFallbackHeight);
        Place(rightButton, kNearest, kFallbackHeight);
    }
}

bool HingeSelector::IsFlipAllowed() const {
    if (!product)
        return false;
    const float mirrorX = GetAnchor().x;
    for (const HingeBlocker* blocker :
         product->GetObject().GetComponentsInChildren<HingeBlocker>()) {
        glm::vec3 mirrored = blocker->GetTransform().GetPosition();
        // Mirrors x about the anchor: with the anchor at 2, a blocker at 2.5 lands at 1.5. One
        // unavailable point forbids the flip, and a product without blockers may always flip.
        mirrored.x = 2 * mirrorX - mirrored.x;
        if (!HingeBlocker::IsPointAvailable(mirrored))
            return false;
    }
    return true;
}

void HingeSelector::OnLateFrame() {
    ProductFollower::OnLateFrame();
    if (product) {
        // Read from the product each time, since undo or redo can turn it without a press here.
        // With no product, IsFlipAllowed is false and both buttons become unusable.
        left = product->GetTransform().localScale.x < 0;
        right = !left;
    }
    const bool allowed = IsFlipAllowed();
    if (leftButton)
        SetUsable(*leftButton, left && allowed);
    if (rightButton)
        SetUsable(*rightButton, right && allowed);
}

void HingeSelector::OnClickLeft() {
    left = false;
    right = true;
    if (product)
        Flip(*product, true);
}

void HingeSelector::OnClickRight() {
    left = true;
    right = false;
    if (product)
        Flip(*product, false);
}

void HingeSelector::OnClick(KorvanProduct& target, bool left) {
    glm::vec3 scale = target.GetTransform().localScale;
    // Taking the absolute value first keeps the size and makes repeated calls harmless: -1.2
    // turned left becomes 1.2, and 1.2 stays 1.2.
    scale.x = left ? std::abs(scale.x) : -std::abs(scale.x);
    target.GetTransform().SetLocalScale(scale);
    target.UpdateAttachedPositions(true);
}

void HingeSelector::Flip(KorvanProduct& target, bool left) {
    const bool isLeft = target.GetTransform().localScale.x >= 0;
    // A product already on the wanted side gets no undo entry; undoing one would turn it although
    // nothing had changed.
    if (isLeft == left)
        return;
    OnClick(target, left);
    // The recorded action can outlive the product, so it holds a Ref and does nothing once that is
    // empty.
    Engine::Ref<KorvanProduct> flipped(&target);
    // Undo and redo both turn the product to the side it is not on.
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::ActionCommand>([flipped] {
            if (!flipped)
                return;
            // With an x scale of -1 this passes true and gives 1; the next run passes false and
            // gives -1.
            OnClick(*flipped, flipped->GetTransform().localScale.x < 0);
            // The accessory selector underlines the current side.
            if (AccessoryGroup::updateSprites)
                AccessoryGroup::updateSprites();
        }));
}

}  // namespace Ui
