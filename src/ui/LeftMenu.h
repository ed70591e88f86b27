#pragma once
// The left panel over the room that holds the product menu: it rebuilds the menu whenever the
// current series changes and shows that series' small logo.

#include "platform/reflect/Ref.h"
#include "platform/ui/Fwd.h"
#include "ui/WindowBase.h"

namespace Server {
class LogoResources;
}  // namespace Server

namespace Ui {
class ProductMenu;
}  // namespace Ui

namespace Ui {

class LeftMenu : public WindowBase {
    KORVAN_OBJECT(LeftMenu, WindowBase)
public:
    Engine::Ref<Engine::Sprite> logo;
    Engine::Ref<ProductMenu> productMenu;
    Engine::Ref<Server::LogoResources> logoResources;
    // Shows or hides the menu: active and opaque, or transparent and inactive.
    Engine::Ref<Engine::Widget> panel;

    // The window's fields, logo, productMenu, logoResources, panel.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The menu created last that still exists, or none.
    [[nodiscard]] static LeftMenu* GetInstance();

    void Show();
    void Hide();
    void OnAvailableProductsChange();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static Engine::Ref<LeftMenu> instance;
    int seriesListener = 0;
};

}  // namespace Ui
