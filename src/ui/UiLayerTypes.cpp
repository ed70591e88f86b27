/*
 * Makes the screen layer's components and a chosen set of their methods reachable from authored
 * layouts. One function does it all in sequence: the platform and AR registrations, the hook that
 * lets the AR button close a window, this layer's types, and finally the callable methods. Types
 * go to the TypeRegistry and methods to the MethodRegistry, both shared instances, so the effect
 * outlasts the call.
 */
#include "ui/UiLayerTypes.h"

#include <string>

#include "ar/ARButton.h"
#include "ar/ArModeTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/AccessoryMenu.h"
#include "ui/AccessorySelector.h"
#include "ui/Countries.h"
#include "ui/CountrySelector.h"
#include "ui/DealerLogin.h"
#include "ui/DealerSplash.h"
#include "ui/DownloadProgressBar.h"
#include "ui/Duplicator.h"
#include "ui/EmailInterface.h"
#include "ui/GallerySelector.h"
#include "ui/GenericPopup.h"
#include "ui/HingeSelector.h"
#include "ui/LoadingScreen.h"
#include "ui/MaterialButton.h"
#include "ui/MaterialSelector.h"
#include "ui/MyWall.h"
#include "ui/PortraitAnchors.h"
#include "ui/PricelistItemTemplate.h"
#include "ui/PricelistWindow.h"
#include "ui/ProductInspector.h"
#include "ui/QuoteChangesWindow.h"
#include "ui/UIDragScrollViewConstrained.h"
#include "ui/UIProductInfo.h"
#include "ui/UITablePlus.h"
#include "ui/UIVisualToggle.h"
#include "ui/VorlinNav.h"
#include "ui/WindowBase.h"

namespace Ui {

namespace {

// CreateCopy returns the copy, which an authored call has no use for.
void CreateCopyFromLayout(Engine::Object& target, const std::string&) {
    (void)static_cast<MaterialButton&>(target).CreateCopy();
}

}  // namespace

// The type list here and the three group functions together cover the layer. A method becomes
// callable by name only through an entry in the second half, so adding a public method to a class
// does not by itself expose it.
void RegisterUiLayerTypes() {
    Engine::RegisterPlatformTypes();
    // The screens carry the AR button and hint; the button closes the open window through us.
    Ar::RegisterArModeTypes();
    // The callback captures nothing and looks up the current window each time it runs, so it can
    // be installed before any window exists. With no window open it does nothing. Close is
    // virtual, so a window that overrides it closes in its own way.
    Ar::ARButton::SetWindowCloser([] {
        if (WindowBase* window = WindowBase::GetCurrent()) {
            window->Close();
        }
    });
    Engine::TypeRegistry& types = Engine::TypeRegistry::Instance();
    types.Register<Countries>();
    types.Register<WindowBase>();
    types.Register<GenericPopup>();
    types.Register<MaterialButton>();
    types.Register<UITablePlus>();
    types.Register<UIDragScrollViewConstrained>();
    types.Register<ProductInspector>();
    types.Register<UIProductInfo>();
    types.Register<MaterialSelector>();
    types.Register<AccessorySelector>();
    types.Register<AccessoryMenu>();
    types.Register<PortraitAnchors>();
    types.Register<ProductFollower>();
    types.Register<HingeSelector>();
    types.Register<UIVisualToggle>();
    types.Register<MyWall>();
    types.Register<Duplicator>();
    types.Register<LoadingScreen>();
    types.Register<DownloadProgressBar>();
    types.Register<CountrySelector>();
    types.Register<DealerLogin>();
    types.Register<DealerSplash>();
    types.Register<VorlinNav>();
    types.Register<EmailInterface>();
    types.Register<GallerySelector>();
    types.Register<PricelistWindow>();
    types.Register<PricelistItemTemplate>();
    types.Register<QuoteChangesWindow>();
    // The grouped types are added before any method is registered, so the method section below
    // starts with the whole layer's types in place.
    RegisterControlTypes();
    RegisterMenuTypes();
    RegisterToolTypes();

    Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    // These three are virtual, so a call through the registered pointer runs the override of the
    // actual window.
    methods.Register<WindowBase>("Open", &WindowBase::Open);
    methods.Register<WindowBase>("Close", &WindowBase::Close);
    methods.Register<WindowBase>("Toggle", &WindowBase::Toggle);
    methods.Register<GenericPopup>("OnOk", &GenericPopup::OnOk);
    methods.Register<GenericPopup>("OnCancel", &GenericPopup::OnCancel);
    // Goes through the adapter above, which drops both the text argument and the returned copy.
    // Its cast to MaterialButton is unchecked, so the adapter must stay registered under
    // MaterialButton or a type derived from it.
    methods.Register(Engine::TypeOf<MaterialButton>(), "CreateCopy", &CreateCopyFromLayout);
    // Reposition is virtual too, so a table derived from UITablePlus lays itself out by its own
    // rules when called from a layout.
    methods.Register<UITablePlus>("Reposition", &UITablePlus::Reposition);
    // The start-up screens' entry points for their layouts: buttons and the downloaders'
    // success and error events.
    methods.Register<LoadingScreen>("Load", &LoadingScreen::Load);
    methods.Register<LoadingScreen>("DealerCheck", &LoadingScreen::DealerCheck);
    methods.Register<LoadingScreen>("Start", &LoadingScreen::Start);
    methods.Register<LoadingScreen>("ShowAndLoad", &LoadingScreen::ShowAndLoad);
    methods.Register<LoadingScreen>("HideCustomButton", &LoadingScreen::HideCustomButton);
    methods.Register<LoadingScreen>("OpenNextWindow", &LoadingScreen::OpenNextWindow);
    methods.Register<CountrySelector>("Setup", &CountrySelector::Setup);
    methods.Register<CountrySelector>("OnConfirmCountry", &CountrySelector::OnConfirmCountry);
    methods.Register<CountrySelector>("OnChooseAgain", &CountrySelector::OnChooseAgain);
    methods.Register<CountrySelector>("ClearCountry", &CountrySelector::ClearCountry);
    methods.Register<DealerLogin>("Login", &DealerLogin::Login);
    methods.Register<DealerLogin>("ShowLoginError", &DealerLogin::ShowLoginError);
    // DealerSplash binds its own Open and Close here, apart from the pair registered for
    // WindowBase.
    methods.Register<DealerSplash>("Open", &DealerSplash::Open);
    methods.Register<DealerSplash>("Close", &DealerSplash::Close);
    methods.Register<DealerSplash>("OnButton", &DealerSplash::OnButton);
    methods.Register<EmailInterface>("Send", &EmailInterface::Send);
    methods.Register<VorlinNav>("Show", &VorlinNav::Show);
    methods.Register<VorlinNav>("Hide", &VorlinNav::Hide);
    methods.Register<MyWall>("Setup", &MyWall::Setup);
    // The registered name differs from the method's: a layout says SetColor and reaches
    // SetColorByName. Renaming the method is harmless to layouts, while changing the string breaks
    // those that use it.
    methods.Register<MyWall>("SetColor", &MyWall::SetColorByName);
    methods.Register<MyWall>("Clear", &MyWall::Clear);
    // The inspector's buttons.
    methods.Register<ProductInspector>("OnPressRemove", &ProductInspector::OnPressRemove);
    methods.Register<ProductInspector>("OpenMaterialSelector",
                                       &ProductInspector::OpenMaterialSelector);
    // Left and right are separate entries, so the side is fixed by which method a button calls.
    methods.Register<AccessorySelector>("OnClickHingeLeft", &AccessorySelector::OnClickHingeLeft);
    methods.Register<AccessorySelector>("OnClickHingeRight", &AccessorySelector::OnClickHingeRight);
    // The price list's extras and web-shop buttons.
    methods.Register<PricelistWindow>("Setup", &PricelistWindow::Setup);
    // Each extra has one entry to add and one to subtract, so the method name alone tells both the
    // extra and the direction.
    methods.Register<PricelistWindow>("AddDriver", &PricelistWindow::AddDriver);
    methods.Register<PricelistWindow>("SubtractDriver", &PricelistWindow::SubtractDriver);
    methods.Register<PricelistWindow>("AddFader", &PricelistWindow::AddFader);
    methods.Register<PricelistWindow>("SubtractFader", &PricelistWindow::SubtractFader);
    methods.Register<PricelistWindow>("AddDoorstop", &PricelistWindow::AddDoorstop);
    methods.Register<PricelistWindow>("SubtractDoorstop", &PricelistWindow::SubtractDoorstop);
    methods.Register<PricelistWindow>("OpenMagentoShop", &PricelistWindow::OpenMagentoShop);
}

}  // namespace Ui
