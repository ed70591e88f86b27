#pragma once
// One row of the price list: position, picture, count with name and item number, and price;
// the LED driver, fader and door stop rows also show their plus and minus controls with the
// amount the user chose.

#include "platform/reflect/Ref.h"
#include "ui/MaterialButton.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class PricelistItemTemplate : public MaterialButton {
    KORVAN_OBJECT(PricelistItemTemplate, MaterialButton)
public:
    // The first scene product of the row's line; none for driver, fader and package rows.
    Engine::Ref<Furniture::KorvanProduct> product;
    // Not used by the rows.
    Engine::Ref<Engine::Label> amountLabel;
    Engine::Ref<Engine::Label> countLabel;
    Engine::Ref<Engine::Label> priceLabel;
    // Shown on that extra's row only.
    Engine::Ref<Engine::SceneObject> driverControls;
    Engine::Ref<Engine::SceneObject> faderControls;
    Engine::Ref<Engine::SceneObject> doorstopControls;
    Engine::Ref<Engine::Label> driverAmount;
    Engine::Ref<Engine::Label> faderAmount;
    Engine::Ref<Engine::Label> doorstopAmount;
    Engine::Ref<Engine::SceneObject> nonSceneControls;
    Engine::Ref<Engine::Label> nonSceneAmount;
    Engine::Ref<Engine::Button> nonSceneAdd;
    Engine::Ref<Engine::Button> nonSceneRemove;

    // The entry's fields, then product, amountLabel, countLabel, priceLabel, the three extras'
    // controls and amounts, nonSceneControls, nonSceneAmount, nonSceneAdd, nonSceneRemove.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Shows one extra's controls (none: no extra) and hides the others'. The layout keeps them
    // hidden on the template.
    void ShowExtraControls(const Engine::Ref<Engine::SceneObject>* shown);
};

}  // namespace Ui
