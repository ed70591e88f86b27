#include "ui/BtnClearScene.h"

#include "core/Product.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/World.h"
#include "ui/ConfirmationPopup.h"

namespace Ui {

void BtnClearScene::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("popupTitle", popupTitle);
    visitor("popupText", popupText);
    visitor("popupCancel", popupCancel);
    visitor("popupOk", popupOk);
}

void BtnClearScene::OnClick() {
    ConfirmationPopup::Show("BtnClearScene::OnClick()", popupTitle, popupText, popupCancel, popupOk,
                            &BtnClearScene::ClearAll, this);
}

void BtnClearScene::ClearAll() {
    using StandardConfigurator::Product;
    // Destroying is deferred to the end of the frame, so the registry stays as it is meanwhile.
    for (auto product = Product::All().rbegin(); product != Product::All().rend(); ++product) {
        if (Engine::World* world = (*product)->GetWorld())
            world->Destroy((*product)->GetObject());
    }
}

}  // namespace Ui
