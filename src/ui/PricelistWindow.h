#pragma once
// The configuration as an order: one row per order line with its item number (or SAP number),
// count and price, the LED driver and fader rows the user sets by hand, and the total. It hands
// the order to the dealer's web shop, and for the retailer dealer in test mode it prices the
// basket with the retailer's basket check and shows the retailer's prices and discounts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dvar/DVarString.h"
#include "platform/reflect/Ref.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/MagentoProducts.h"
#include "pricing/RetailerBasket.h"
#include "ui/WindowBase.h"

namespace Engine {
class HttpTransfer;
class ScrollView;
}  // namespace Engine

namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Ui {
class PricelistItemTemplate;
}  // namespace Ui

namespace Ui {

class PricelistWindow : public WindowBase {
    KORVAN_OBJECT(PricelistWindow, WindowBase)
public:
    using Data = Pricing::RetailerBasket;
    using Line = Pricing::KorvanProductOverview::Line;

    // Where the retailer's prices stand for the basket the window shows.
    enum class RetailerState {
        // No check asked for yet.
        None,
        // A check for the shown basket is on its way: no price is shown until it answers.
        Waiting,
        // The retailer priced exactly the shown basket.
        Priced,
        // The last check failed: the window says so and shows no price.
        Failed
    };

    Engine::Ref<Pricing::Pricelist> pricelist;
    Engine::Ref<Engine::ScrollView> scrollView;
    // Holds the rows.
    Engine::Ref<Engine::Grid> grid;
    // The row every order line copies. Authored as "template".
    Engine::Ref<PricelistItemTemplate> rowTemplate;
    Engine::Ref<Engine::Label> totalPriceLabel;
    // The templates of the extras; when unset, the products of the resource keys below.
    Engine::Ref<Furniture::KorvanProduct> driver;
    Engine::Ref<Furniture::KorvanProduct> fader;
    Engine::Ref<Furniture::KorvanProduct> doorstop;
    std::string driverKey = "korvan_led_driver";
    std::string faderKey = "korvan_fader";
    std::string doorstopKey = "korvan_doorstop";
    Engine::Ref<Engine::SceneObject> sendButtonNormal;
    Engine::Ref<Engine::SceneObject> sendButtonMagento;
    // The currency format; "#" stands for the amount.
    Dvar::DVarString valuta{"VALUTA", "#,-"};

    // The window's fields, then pricelist, scrollView, grid, template, totalPriceLabel, driver,
    // fader, doorstop, driverKey, faderKey, doorstopKey, sendButtonNormal, sendButtonMagento,
    // valuta.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Opens, then fills the rows; for the retailer dealer in test mode it first asks the
    // retailer to price the basket unless it priced this very basket already.
    void Open() override;
    // Rebuilds every row and the total from the scene as it stands.
    void Setup();
    // Takes every row away.
    void Clear();
    // The order of the scene with this window's price list and extras.
    [[nodiscard]] Pricing::KorvanProductOverview GetOverview();

    // The extras' plus and minus buttons. Never more faders than drivers: fewer drivers than
    // faders takes a fader away too.
    void AddDriver();
    void SubtractDriver();
    void AddFader();
    void SubtractFader();
    void AddDoorstop();
    void SubtractDoorstop();
    void AddNonScene(const Line& line);
    void SubtractNonScene(const Line& line);

    // Hands the order to the dealer's web shop: the hosting page's "OpenMagento" without a shop
    // address, a link with the items when there is no post address, else a post of the items
    // and then the shop. On the desktop the post is a local page that the browser posts itself.
    void OpenMagentoShop();

    // The retailer dealer in test mode: prices come from the retailer's basket check.
    [[nodiscard]] static bool IsRetailerMode();

    [[nodiscard]] const std::vector<Engine::Ref<PricelistItemTemplate>>& GetItems() const {
        return items;
    }
    [[nodiscard]] const std::optional<Pricing::KorvanProductOverview>& GetCurrentOverview() const {
        return overview;
    }
    [[nodiscard]] const Pricing::MagentoProducts& GetMagentoProducts() const {
        return magentoProducts;
    }
    [[nodiscard]] const Data& GetVamoProducts() const { return vamoProducts; }
    [[nodiscard]] RetailerState GetRetailerState() const { return retailerState; }

private:
    void ResolveExtras();
    void FillRow(PricelistItemTemplate& row, const Line& line, std::size_t position);
    [[nodiscard]] std::string RowPrice(const Line& line) const;
    void UpdateExtraInfo(const Line& line, Furniture::KorvanProduct* product,
                         Engine::Ref<Engine::SceneObject> PricelistItemTemplate::*controls,
                         Engine::Ref<Engine::Label> PricelistItemTemplate::*amount,
                         const char* infoKey, const char* infoFallback, const char* logName,
                         int chosen);
    void UpdateDriverInfo();
    void UpdateFaderInfo();
    void UpdateDoorstopInfo();
    void UpdateNonSceneInfo(const Line& line);
    void UpdateTotal();
    void ShowSendButtons();
    // After the user changed a count: the retailer prices the new basket, others recount.
    void AfterCountChange(void (PricelistWindow::*update)());
    [[nodiscard]] PricelistItemTemplate* RowOf(const Line& line) const;
    // The basket as the retailer's check asks for it.
    [[nodiscard]] std::string BasketOf(const Pricing::KorvanProductOverview& order) const;
    [[nodiscard]] bool ReplyFitsShownBasket() const;
    void StartBasketCheck(const std::string& basket);
    void OnBasketReply(const Engine::HttpTransfer& reply, int generation, const std::string& basket,
                       const std::string& address);

    std::optional<Pricing::KorvanProductOverview> overview;
    std::vector<Engine::Ref<PricelistItemTemplate>> items;
    std::vector<Line> itemLines;
    Data vamoProducts;
    // The basket the retailer's reply priced, and the basket shown now.
    std::string pricedBasket;
    std::string shownBasket;
    RetailerState retailerState = RetailerState::None;
    // Only the latest check's answer counts: a reply for an older basket is left aside.
    int checkGeneration = 0;
    Pricing::MagentoProducts magentoProducts;
};

}  // namespace Ui
