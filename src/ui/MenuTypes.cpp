// The menus' collapsible lists and scene buttons, registered by name for authored layouts, with
// the methods their buttons call.

#include <string>

#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/BtnClearScene.h"
#include "ui/BtnReturnToSeries.h"
#include "ui/ExpandableList.h"
#include "ui/LeftMenu.h"
#include "ui/LoadSceneButton.h"
#include "ui/ProductMenu.h"
#include "ui/SeriesMenu.h"
#include "ui/UiLayerTypes.h"

namespace Ui {

namespace {

// Gives the static ClearAll the object-and-text signature it is registered with below; neither
// argument is used.
void ClearAllFromLayout(Engine::Object&, const std::string&) {
    BtnClearScene::ClearAll();
}

}  // namespace

// The quoted names are what a layout's text has to match. Renaming a C++ method leaves layouts
// working as long as its string stays the same, while changing a string breaks the layouts that
// use it.
void RegisterMenuTypes() {
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    // A component type needs its own line here before a layout can name it, and a line among the
    // methods below for each call its buttons make by name.
    types.Register<ExpandableList>();
    types.Register<BtnReturnToSeries>();
    types.Register<BtnClearScene>();
    types.Register<LoadSceneButton>();
    types.Register<SeriesMenu>();
    types.Register<LeftMenu>();
    types.Register<ProductMenu>();

    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    methods.Register<ExpandableList>("Toggle", &ExpandableList::Toggle);
    methods.Register<ExpandableList>("SetOpen", &ExpandableList::SetOpen);
    methods.Register<ExpandableList>("Open", &ExpandableList::Open);
    methods.Register<ExpandableList>("Close", &ExpandableList::Close);
    methods.Register<ExpandableList>("CloseSilent", &ExpandableList::CloseSilent);
    methods.Register<BtnReturnToSeries>("OnClick", &BtnReturnToSeries::OnClick);
    methods.Register<BtnClearScene>("OnClick", &BtnClearScene::OnClick);
    // A free function carries no class in its type, so the owner is passed explicitly as
    // BtnClearScene's type; the member pointers around it are registered through the template
    // argument instead.
    methods.Register(Engine::TypeOf<BtnClearScene>(), "ClearAll", &ClearAllFromLayout);
    methods.Register<LoadSceneButton>("OnClick", &LoadSceneButton::OnClick);
    methods.Register<SeriesMenu>("OnSelect3DMode", &SeriesMenu::OnSelect3DMode);
    methods.Register<LeftMenu>("Show", &LeftMenu::Show);
    methods.Register<LeftMenu>("Hide", &LeftMenu::Hide);
    methods.Register<ProductMenu>("Setup", &ProductMenu::Setup);
}

}  // namespace Ui
