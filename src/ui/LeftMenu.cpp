#include "ui/LeftMenu.h"

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "server/Dealer.h"
#include "server/LogoResources.h"
#include "ui/ProductMenu.h"

using namespace Server;

namespace Ui {

Engine::Ref<LeftMenu> LeftMenu::instance;

void LeftMenu::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("logo", logo);
    visitor("productMenu", productMenu);
    visitor("logoResources", logoResources);
    visitor("panel", panel);
}

LeftMenu* LeftMenu::GetInstance() {
    return instance.Get();
}

void LeftMenu::OnCreate() {
    WindowBase::OnCreate();
    instance = this;
    Dealer::Series::onChanged.RemoveListener(seriesListener);
    const Engine::Ref<LeftMenu> self(this);
    seriesListener = Dealer::Series::onChanged.AddListener([self] {
        if (self) {
            self->OnAvailableProductsChange();
        }
    });
}

void LeftMenu::OnDestroy() {
    Dealer::Series::onChanged.RemoveListener(seriesListener);
    WindowBase::OnDestroy();
}

void LeftMenu::Show() {
    if (panel) {
        panel->GetObject().SetActive(true);
        panel->SetAlpha(1);
    }
}

void LeftMenu::Hide() {
    if (panel) {
        panel->SetAlpha(0);
        // A hidden menu must not take the pointer from what lies under it.
        panel->GetObject().SetActive(false);
    }
}

void LeftMenu::OnAvailableProductsChange() {
    const Dealer::Series* current = Dealer::Series::GetCurrent();
    if (logo) {
        const bool hasLogo = current != nullptr && logoResources &&
                             logoResources->HasLogo(static_cast<Server::Series>(current->serieID));
        // The logo record names its atlas by asset name, which this layer cannot resolve; the
        // sprite keeps the layout's atlas and takes the record's sprite.
        if (hasLogo) {
            logo->spriteName =
                logoResources->GetSmallLogo(static_cast<Server::Series>(current->serieID)).sprite;
        }
        logo->SetEnabled(hasLogo);
    }
    if (productMenu) {
        productMenu->Setup();
    }
}

}  // namespace Ui
