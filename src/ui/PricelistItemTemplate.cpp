/*
 * Adds a product, price-list labels and extra control groups to the material button's fields, and
 * switches which of three groups shows.
 */
#include "ui/PricelistItemTemplate.h"

#include "furniture/KorvanProduct.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Ui {

void PricelistItemTemplate::VisitFields(Engine::FieldVisitor& visitor) {
    MaterialButton::VisitFields(visitor);
    visitor("product", product);
    visitor("amountLabel", amountLabel);
    visitor("countLabel", countLabel);
    visitor("priceLabel", priceLabel);
    visitor("driverControls", driverControls);
    visitor("faderControls", faderControls);
    visitor("doorstopControls", doorstopControls);
    visitor("driverAmount", driverAmount);
    visitor("faderAmount", faderAmount);
    visitor("doorstopAmount", doorstopAmount);
    visitor("nonSceneControls", nonSceneControls);
    visitor("nonSceneAmount", nonSceneAmount);
    visitor("nonSceneAdd", nonSceneAdd);
    visitor("nonSceneRemove", nonSceneRemove);
}

// Compares the addresses of the reference fields, not the objects they point to, so `shown` must
// point to this entry's own field. Passing &faderControls shows that group and hides the other
// two; null hides all three. nonSceneControls is not in the list and stays untouched.
void PricelistItemTemplate::ShowExtraControls(const Engine::Ref<Engine::SceneObject>* shown) {
    for (const Engine::Ref<Engine::SceneObject>* controls :
         {&driverControls, &faderControls, &doorstopControls}) {
        // A group the layout leaves unset is skipped.
        if (*controls) {
            (*controls)->SetActive(controls == shown);
        }
    }
}

}  // namespace Ui
