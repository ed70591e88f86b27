/*
 * Turns the scene's order into price rows, a total and a hand-off to the dealer's shop. Setup does
 * the rebuilding: it takes a fresh overview, copies a row per order line, then fills in the total,
 * the extras' rows and the send buttons. In retailer mode the prices arrive later:
 * StartBasketCheck sends the basket string, OnBasketReply stores the answer and runs Setup again,
 * and ReplyFitsShownBasket decides whether that answer may be shown. The driver, fader and door
 * stop counts are reached through static functions of KorvanProductOverview, so the button
 * handlers change them there first and refresh the window afterwards.
 */
#include "ui/PricelistWindow.h"

#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "furniture/KorvanProduct.h"
#include "platform/host/HostPageService.h"
#include "platform/host/LocalFormPage.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/net/HttpFormEncoding.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/WorldHttp.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "pricing/PriceFormat.h"
#include "pricing/PriceLabels.h"
#include "pricing/Pricelist.h"
#include "server/Dealer.h"
#include "server/Extensions.h"
#include "server/ServerSession.h"
#include "shell/Game.h"
#include "ui/PricelistItemTemplate.h"

using namespace Furniture;
using namespace Pricing;
using Dvar::DVar;

namespace Ui {

namespace {

// The basket string is appended straight after "ids=", so the path has to end there and the basket
// has to arrive already escaped.
constexpr const char* kBasketPath = "api/korvanapi/validatebasket?ids=";
// The retailer's shop takes the basket with the configuration it came from.
constexpr const char* kRetailerConfiguration = "&korvanConfigurationId=testconfig";

// The fallback ends in a space because the amount is appended directly: "Total: " and "250,-" give
// "Total: 250,-".
std::string TotalText() {
    return DVar::GetString("PRICELIST_TOTAL", "Total: ");
}

// An item number with its suffix as a link's query takes it.
std::string ForLink(std::string_view id) {
    // Percent-encoding keeps an & inside an item number from starting a new query parameter: "a&b"
    // becomes "a%26b".
    return Engine::HttpFormEncoding::EncodeComponent(id);
}

}  // namespace

// rowTemplate is visited as "template", a C++ keyword that a member cannot have as its name.
void PricelistWindow::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("pricelist", pricelist);
    visitor("scrollView", scrollView);
    visitor("grid", grid);
    visitor("template", rowTemplate);
    visitor("totalPriceLabel", totalPriceLabel);
    visitor("driver", driver);
    visitor("fader", fader);
    visitor("doorstop", doorstop);
    visitor("driverKey", driverKey);
    visitor("faderKey", faderKey);
    visitor("doorstopKey", doorstopKey);
    visitor("sendButtonNormal", sendButtonNormal);
    visitor("sendButtonMagento", sendButtonMagento);
    visitor("valuta", valuta);
}

// Nothing is cached here: the test flag and the dealer are asked on each call, so prices, total
// and texts follow a change at their next refresh.
bool PricelistWindow::IsRetailerMode() {
    return Shell::Game::IsTest && Server::Dealer::IsVAMO();
}

void PricelistWindow::Open() {
    WindowBase::Open();
    if (IsRetailerMode()) {
        overview = GetOverview();
        magentoProducts = MagentoProducts(*overview);
        const std::string basket = BasketOf(*overview);
        // An unchanged basket that is already priced skips the request, and Setup shows the stored
        // prices. After a failure, or while a check is still under way, opening asks again. The
        // check starts before Setup so that the total is drawn for the waiting state and not for
        // an earlier failure.
        if (retailerState != RetailerState::Priced || pricedBasket != basket) {
            StartBasketCheck(basket);
        }
    }
    Setup();
}

// Fills in the extras on demand. A template that is already set wins over its key, and one that
// could not be found stays empty and is looked up again at the next call.
void PricelistWindow::ResolveExtras() {
    const auto resolve = [](Engine::Ref<KorvanProduct>& product, const std::string& key) {
        if (!product)
            product = KorvanProduct::TemplateByKey(key);
    };
    resolve(driver, driverKey);
    resolve(fader, faderKey);
    resolve(doorstop, doorstopKey);
}

// The extras must be resolved first, since OfScene receives them as plain pointers and a still
// unset one would reach it as null.
KorvanProductOverview PricelistWindow::GetOverview() {
    ResolveExtras();
    return KorvanProductOverview::OfScene(pricelist.Get(), driver.Get(), fader.Get(),
                                          doorstop.Get());
}

void PricelistWindow::Clear() {
    // RemoveCopies takes references to the base class, and a vector of derived references does not
    // convert to that, so the rows are copied into a new vector. items and itemLines are emptied
    // together because RowOf pairs them by index.
    std::vector<Engine::Ref<MaterialButton>> rows(items.begin(), items.end());
    MaterialButton::RemoveCopies(rows);
    items.clear();
    itemLines.clear();
}

// Safe to repeat: it starts from Clear and reads the scene anew, so it serves opening, a changed
// count in retailer mode and the retailer's reply alike.
void PricelistWindow::Setup() {
    Clear();
    overview = GetOverview();
    // Must be set before rows and total are written, as RowPrice and UpdateTotal compare it with
    // pricedBasket.
    shownBasket = BasketOf(*overview);
    if (!rowTemplate || !grid) {
        Engine::Log::Warning(
            "PricelistWindow::Setup(): no row template or grid to show the order in; set "
            "template and grid",
            this);
    } else {
        // Counts the rows made, not the lines read: a line whose copy fails takes no number, so
        // the rows still read 1, 2, 3 without a gap.
        std::size_t position = 0;
        for (const Line& line : overview->products) {
            auto* row =
                dynamic_cast<PricelistItemTemplate*>(rowTemplate->CreateCopy(&grid->GetObject()));
            if (row == nullptr) {
                // A copy that is not a PricelistItemTemplate is left out of items and itemLines
                // both, which keeps their indexes in step.
                continue;
            }
            FillRow(*row, line, ++position);
            items.emplace_back(row);
            itemLines.push_back(line);
        }
    }
    UpdateTotal();
    // The extras come after the loop because UpdateExtraInfo finds its row through RowOf, which
    // searches the two vectors filled above. hasDrivers stands for the fader row as well.
    if (overview->hasDrivers) {
        UpdateDriverInfo();
        UpdateFaderInfo();
    }
    if (overview->hasDoorstops) {
        UpdateDoorstopInfo();
    }
    if (grid) {
        // The grid is laid out once the rows exist and the extras' controls are shown, and before
        // the scroll position is reset below.
        grid->Reposition();
    }
    if (scrollView && overview->hasDrivers) {
        scrollView->UpdateAnchors();
    }
    // Kept in step with the rows, because OpenMagentoShop sends this member and does not read the
    // scene again.
    magentoProducts = MagentoProducts(*overview);
    ShowSendButtons();
    if (scrollView) {
        scrollView->ResetPosition();
    }
}

// Writes one row from its line. `position` is the number shown, starting at 1. Widgets the
// template lacks are skipped one by one, so a row with no sprite, for instance, still gets its
// text and price.
void PricelistWindow::FillRow(PricelistItemTemplate& row, const Line& line, std::size_t position) {
    row.TakeDefaultWidgets();
    row.GetObject().name = line->id;
    // Hides the extras' controls on this row; UpdateExtraInfo shows the right one later if the
    // line belongs to an extra.
    row.ShowExtraControls(nullptr);
    if (row.countLabel) {
        row.countLabel->SetText(std::to_string(position) + ".");
    }
    row.product = line->reference;
    // May be null when there is no price list or it does not know the id; the name is then left
    // out and the id serves as the number.
    const Pricelist::Product* entry = pricelist ? pricelist->GetPriceProduct(line->id) : nullptr;
    // A non-scene row shows its count between its plus and minus buttons, so its text starts at "
    // x ". A scene line of two reads "2 x " and the name, with the number on the next line.
    std::string text = line->nonSceneProduct ? std::string() : std::to_string(line->count);
    text += " x ";
    if (entry != nullptr) {
        text += entry->name;
    }
    // The SAP number is preferred; the line's own id stands in when the entry is missing or has an
    // empty one.
    if (entry == nullptr || entry->sap.empty()) {
        text += "\n[b]Varenr:[/b] " + line->id;
    } else {
        text += "\n[b]SAP:[/b] " + entry->sap;
    }
    if (row.label) {
        row.label->SetText(text);
    }
    if (row.sprite) {
        row.sprite->atlas = line->iconAtlas;
        row.sprite->spriteName = line->iconSprite;
    }
    if (row.nonSceneControls) {
        row.nonSceneControls->SetActive(line->nonSceneProduct);
    }
    if (line->nonSceneProduct) {
        // The click handlers keep this reference and test it at click time, and they hold their
        // own copy of the line, so they do not depend on this call's parameters.
        const Engine::Ref<PricelistWindow> self(this);
        if (row.nonSceneAdd) {
            row.nonSceneAdd->SetOnClick([self, line] {
                if (self) {
                    self->AddNonScene(line);
                }
            });
        }
        if (row.nonSceneRemove) {
            row.nonSceneRemove->SetOnClick([self, line] {
                if (self) {
                    self->SubtractNonScene(line);
                }
            });
        }
        if (row.nonSceneAmount) {
            row.nonSceneAmount->SetText(std::to_string(line->count));
        }
    }
    if (row.priceLabel) {
        row.priceLabel->SetText(RowPrice(line));
    }
}

// The text of a line's price. Outside retailer mode it is worked out from the line alone. In
// retailer mode the order of the tests matters: a missing reply gives an empty text, a count of
// zero gives a zero price, and only then does an item absent from the reply read as not available.
std::string PricelistWindow::RowPrice(const Line& line) const {
    const std::string format = valuta.Value();
    if (!IsRetailerMode()) {
        return PriceLabels::Line(line->count, line->singlePrice, format);
    }
    // No price at all until the retailer priced this basket: never one it may not charge.
    if (!ReplyFitsShownBasket()) {
        return {};
    }
    // A line of no units is not sent, so the retailer cannot have priced it.
    if (line->count == 0) {
        return PriceFormat::FormatPrice(0, format);
    }
    const Pricelist::Product* entry = pricelist ? pricelist->GetPriceProduct(line->id) : nullptr;
    // The retailer's reply is searched by the entry's number, not by the line id or the SAP
    // number, so an item outside the price list cannot be found in it.
    const Data::Product* priced = entry != nullptr ? vamoProducts.Find(entry->number) : nullptr;
    if (priced == nullptr) {
        return std::string(PriceLabels::notAvailable);
    }
    return PriceLabels::RetailerLine(line->count, *priced, format);
}

// Does nothing before the first overview exists. In retailer mode a fitting reply gives the total,
// a failed check the error text, and everything else the waiting text, including a reply that
// priced a different basket than the one shown.
void PricelistWindow::UpdateTotal() {
    if (!totalPriceLabel || !overview) {
        return;
    }
    const std::string format = valuta.Value();
    if (!IsRetailerMode()) {
        totalPriceLabel->SetText(TotalText() +
                                 PriceFormat::FormatPrice(overview->GetTotalPrice(), format));
        return;
    }
    if (ReplyFitsShownBasket()) {
        totalPriceLabel->SetText(
            PriceLabels::RetailerTotal(TotalText(), vamoProducts.summary, format));
    } else if (retailerState == RetailerState::Failed) {
        totalPriceLabel->SetText(
            DVar::GetString("PRICELIST_RETAILER_ERROR", "Priserne kan ikke hentes lige nu"));
    } else {
        totalPriceLabel->SetText(
            DVar::GetString("PRICELIST_RETAILER_WAITING", "Henter priser ..."));
    }
}

// Finds the row made for a line by comparing the line handles in itemLines, whose indexes match
// those in items. Returns null for an empty line or one that has no row.
PricelistItemTemplate* PricelistWindow::RowOf(const Line& line) const {
    if (!line) {
        return nullptr;
    }
    for (std::size_t i = 0; i < itemLines.size() && i < items.size(); ++i) {
        if (itemLines[i] == line) {
            return items[i].Get();
        }
    }
    return nullptr;
}

// Shared by driver, fader and door stop. The two member pointers pick which controls and which
// amount label of the row to use, so a further extra needs just its own call. `chosen` is the
// user's own count for the amount label, while the price comes from the line. Without a row for
// the line nothing happens.
void PricelistWindow::UpdateExtraInfo(
    const Line& line, KorvanProduct* product,
    Engine::Ref<Engine::SceneObject> PricelistItemTemplate::*controls,
    Engine::Ref<Engine::Label> PricelistItemTemplate::*amount, const char* infoKey,
    const char* infoFallback, const char* logName, int chosen) {
    PricelistItemTemplate* row = RowOf(line);
    if (row == nullptr) {
        return;
    }
    row->ShowExtraControls(&(row->*controls));
    if (row->label) {
        const std::string name = product != nullptr ? product->key.Value() : std::string();
        // With no product template the line's id takes the place of the item number, and the name
        // stays empty.
        const std::string number = product != nullptr ? product->GetVarenr() : line->id;
        row->label->SetText(name + "\n" + DVar::GetString(infoKey, infoFallback) + "\n[b]" +
                            DVar::GetString("PRICELIST_VNR", "Vnr") + ":[/b] " + number);
    }
    if (row->priceLabel) {
        row->priceLabel->SetText(
            IsRetailerMode() ? RowPrice(line)
                             : PriceFormat::FormatPrice(line->totalPrice(), valuta.Value()));
    }
    Engine::Log::Message(std::string("price under ") + logName +
                         " is set to: " + std::to_string(line->totalPrice()));
    if (row->*amount) {
        (row->*amount)->SetText(std::to_string(chosen));
    }
    // The retailer's total priced the basket the window shows; it is not replaced here.
    if (!IsRetailerMode()) {
        UpdateTotal();
    }
}

void PricelistWindow::UpdateDriverInfo() {
    UpdateExtraInfo(KorvanProductOverview::driverProduct(), driver.Get(),
                    &PricelistItemTemplate::driverControls, &PricelistItemTemplate::driverAmount,
                    "DRIVERINFO", "Husk driver på hvert skab med LED (1 per 6 led)",
                    "UpdateDriverInfo", KorvanProductOverview::driverCountOffset());
}

void PricelistWindow::UpdateFaderInfo() {
    UpdateExtraInfo(KorvanProductOverview::faderProduct(), fader.Get(),
                    &PricelistItemTemplate::faderControls, &PricelistItemTemplate::faderAmount,
                    "FADERINFO", "En fader pr driver", "UpdateFaderInfo",
                    KorvanProductOverview::faderCountOffset());
}

void PricelistWindow::UpdateDoorstopInfo() {
    UpdateExtraInfo(KorvanProductOverview::doorstopProduct(), doorstop.Get(),
                    &PricelistItemTemplate::doorstopControls,
                    &PricelistItemTemplate::doorstopAmount, "DOORSTOPINFO", "Dørstop",
                    "UpdateDoorstopInfo", KorvanProductOverview::doorstopCountOffset());
}

// `update` refreshes one extra's row in place and is used outside retailer mode. In retailer mode
// the whole window is rebuilt instead, since new prices concern more than that row.
void PricelistWindow::AfterCountChange(void (PricelistWindow::*update)()) {
    if (IsRetailerMode() && overview) {
        // The basket changed, so the retailer's prices of the old one no longer hold.
        StartBasketCheck(BasketOf(*overview));
        // Comes after StartBasketCheck, which has set the state to Waiting. The other way round, a
        // window whose last check failed would go on showing the error text while the new request
        // runs.
        Setup();
        return;
    }
    (this->*update)();
}

namespace {

using Overview = KorvanProductOverview;

// Moves one of the user's counts by `delta` through its clamping setter and gives its line the
// count that was kept.
void StepCount(void (*set)(int), int (*get)(), const PricelistWindow::Line& (*line)(), int delta) {
    set(get() + delta);
    // The count is read back because the setter may have clamped it: if a step from 0 to -1 is
    // kept as 0, the line gets 0. An extra without a line still has its count changed.
    if (const PricelistWindow::Line& counted = line()) {
        counted->count = get();
    }
}

}  // namespace

void PricelistWindow::AddDriver() {
    StepCount(&Overview::SetDriverCountOffset, &Overview::driverCountOffset,
              &Overview::driverProduct, 1);
    AfterCountChange(&PricelistWindow::UpdateDriverInfo);
}

void PricelistWindow::SubtractDriver() {
    StepCount(&Overview::SetDriverCountOffset, &Overview::driverCountOffset,
              &Overview::driverProduct, -1);
    // Keeps faders at or below drivers. From 2 drivers and 2 faders, one step down leaves 1
    // driver; 1 < 2 holds, so the faders go to 1 too. In retailer mode this starts two basket
    // checks, and the generation number makes the later one count.
    if (Overview::driverCountOffset() < Overview::faderCountOffset()) {
        SubtractFader();
    }
    AfterCountChange(&PricelistWindow::UpdateDriverInfo);
}

void PricelistWindow::AddFader() {
    StepCount(&Overview::SetFaderCountOffset, &Overview::faderCountOffset, &Overview::faderProduct,
              1);
    AfterCountChange(&PricelistWindow::UpdateFaderInfo);
}

void PricelistWindow::SubtractFader() {
    StepCount(&Overview::SetFaderCountOffset, &Overview::faderCountOffset, &Overview::faderProduct,
              -1);
    AfterCountChange(&PricelistWindow::UpdateFaderInfo);
}

void PricelistWindow::AddDoorstop() {
    StepCount(&Overview::SetDoorstopCountOffset, &Overview::doorstopCountOffset,
              &Overview::doorstopProduct, 1);
    AfterCountChange(&PricelistWindow::UpdateDoorstopInfo);
}

void PricelistWindow::SubtractDoorstop() {
    StepCount(&Overview::SetDoorstopCountOffset, &Overview::doorstopCountOffset,
              &Overview::doorstopProduct, -1);
    AfterCountChange(&PricelistWindow::UpdateDoorstopInfo);
}

// Non-scene counts are kept per product in KorvanProductOverview, so a line without a product
// reference has no count to change and is ignored.
void PricelistWindow::AddNonScene(const Line& line) {
    if (!line || !line->reference) {
        return;
    }
    ++KorvanProductOverview::nonSceneProductCounts()[line->reference.Get()];
    UpdateNonSceneInfo(line);
}

void PricelistWindow::SubtractNonScene(const Line& line) {
    if (!line || !line->reference) {
        return;
    }
    int& count = KorvanProductOverview::nonSceneProductCounts()[line->reference.Get()];
    // `count` refers to the stored value, so this writes it back. It stops at zero: 1 becomes 0,
    // and 0 stays 0.
    count = std::max(0, count - 1);
    UpdateNonSceneInfo(line);
}

// Both callers have checked that the line and its reference are set; this relies on it. Rows are
// matched by product and not by line, so two rows of the same product would show the same amount.
void PricelistWindow::UpdateNonSceneInfo(const Line& line) {
    const int count = KorvanProductOverview::nonSceneProductCounts()[line->reference.Get()];
    for (const Engine::Ref<PricelistItemTemplate>& row : items) {
        if (row && row->product == line->reference && row->nonSceneAmount) {
            row->nonSceneAmount->SetText(std::to_string(count));
        }
    }
    UpdateTotal();
}

// Shows one of the two send buttons and hides the other. For the retailer dealer the test flag
// decides. For other dealers a shop address is enough; with just a post address the shop button
// also needs a hosting page; with neither, or without a dealer record, the normal button stays.
void PricelistWindow::ShowSendButtons() {
    const Server::Dealer* dealer = Server::Dealer::GetInstance();
    bool shop = false;
    if (Server::Dealer::IsVAMO()) {
        shop = Shell::Game::IsTest;
    } else if (dealer != nullptr && dealer->data) {
        const bool link = !dealer->data->magentoUrl.empty();
        // A hand-off through the hosting page needs a page: without one (the desktop) the
        // button would do nothing, so the ordinary send button stays.
        const bool page = dealer->data->magentoUrl.empty() && !dealer->data->magentoPost.empty();
        shop = link || (page && Engine::HostPageService::Of(*GetWorld()).HasPage());
    }
    if (sendButtonMagento) {
        sendButtonMagento->SetActive(shop);
    }
    if (sendButtonNormal) {
        sendButtonNormal->SetActive(!shop);
    }
}

void PricelistWindow::OpenMagentoShop() {
    const Server::Dealer* dealer = Server::Dealer::GetInstance();
    if (dealer == nullptr || !dealer->data) {
        Engine::Log::Warning(
            "PricelistWindow::OpenMagentoShop(): no dealer record to hand the "
            "order to; download the dealer first",
            this);
        return;
    }
    Engine::World& world = *GetWorld();
    Engine::HostPageService& page = Engine::HostPageService::Of(world);
    const std::string& shopAddress = dealer->data->magentoUrl;
    const std::string& postAddress = dealer->data->magentoPost;
    const std::string prefix = MagentoProducts::DealerPrefix();
    // The two addresses select the route: no shop address goes to the hosting page, a shop address
    // alone opens a link, and both together post the items. The link variants escape the item
    // numbers with ForLink; the page and the post take them as they are.
    if (shopAddress.empty()) {
        page.OpenMagento(magentoProducts.SerializeToCSV(",", ",", prefix));
        return;
    }
    if (postAddress.empty()) {
        // "%7C" is the escaped form of "|". The retailer's link uses it as a separator and ends
        // with the configuration parameter, while other shops get commas.
        const std::string link =
            Server::Dealer::IsVAMO()
                ? shopAddress + magentoProducts.SerializeToCSV("%7C", ",", prefix, ForLink) +
                      kRetailerConfiguration
                : shopAddress + magentoProducts.SerializeToCSV(",", ",", prefix, ForLink);
        page.OpenInNewTab(link);
        return;
    }
    // This local hides the member `items`, which holds the rows.
    const std::string items = magentoProducts.SerializeToCSV(",", ",", prefix);
    if (!page.HasPage()) {
        // Without a hosting page the form is written to a local page and its link opened. A failed
        // write is logged and nothing is opened.
        const Engine::LocalFormPage::Written written =
            Engine::LocalFormPage::Write(postAddress, {{"products", items}});
        if (!written) {
            Engine::Log::Warning("PricelistWindow::OpenMagentoShop(): " + written.error, this);
            return;
        }
        page.OpenInNewTab(written.link);
        return;
    }
    Ostrum::ServerUtilities::WWWFormPlus form;
    form.AddField("products", items);
    Engine::World* target = &world;
    // The shop opens from the success callback, so it does not appear before the items were
    // posted; an error is just logged. The address is captured as a copy, since the dealer record
    // could change before the reply arrives.
    Ostrum::ServerUtilities::Extensions::Request(
        world, form, postAddress, [](const std::string& error) { Engine::Log::Warning(error); },
        [target, shopAddress] { Engine::HostPageService::Of(*target).OpenInNewTab(shopAddress); });
}

// The same string serves as the query of the check and as the key that pricedBasket and
// shownBasket are compared by. A change to its format therefore affects both uses.
std::string PricelistWindow::BasketOf(const KorvanProductOverview& order) const {
    return MagentoProducts(order).SerializeToCSV("%7C", ",", MagentoProducts::DealerPrefix(),
                                                 ForLink);
}

// The state alone is not enough: the user may have changed the scene since the reply, and its
// prices then belong to a different basket.
bool PricelistWindow::ReplyFitsShownBasket() const {
    return retailerState == RetailerState::Priced && pricedBasket == shownBasket;
}

namespace {

// Runs `onDone` once the transfer has ended, with or without an error. A transfer that is already
// done is not awaited. The shared pointer is held by the task, so the transfer stays alive until
// `onDone` returns.
Engine::Task BasketCheckTask(std::shared_ptr<Engine::HttpTransfer> request,
                             std::function<void(const Engine::HttpTransfer&)> onDone) {
    if (!request->IsDone()) {
        co_await *request;
    }
    onDone(*request);
}

}  // namespace

void PricelistWindow::StartBasketCheck(const std::string& basket) {
    Engine::World& world = *GetWorld();
    const auto& settings = Ostrum::ServerUtilities::ServerSession::Of(world).settings;
    const std::string address = settings.retailerApiAddress + kBasketPath + basket;
    // State and generation are set before the request is sent, so a reply that is there at once is
    // already accepted as the latest.
    retailerState = RetailerState::Waiting;
    const int generation = ++checkGeneration;
    const Engine::Ref<PricelistWindow> self(this);
    Ostrum::ServerUtilities::Extensions::RunTask(
        world,
        BasketCheckTask(Engine::WorldHttp::Of(world).Send(Engine::HttpRequest::Get(address)),
                        [self, generation, basket, address](const Engine::HttpTransfer& reply) {
                            if (self) {
                                self->OnBasketReply(reply, generation, basket, address);
                            }
                        }));
}

void PricelistWindow::OnBasketReply(const Engine::HttpTransfer& reply, int generation,
                                    const std::string& basket, const std::string& address) {
    // With checks 3 and 4 both under way, checkGeneration is 4 and the reply to 3 returns here,
    // whichever comes first. It changes neither the prices nor the state.
    if (generation != checkGeneration) {
        return;
    }
    if (reply.HasError()) {
        Engine::Log::Warning("Error: " + reply.GetError(), this);
        retailerState = RetailerState::Failed;
    } else {
        Engine::Log::Message("Request Succes (" + address + ") With result" + reply.GetBody());
        // Read into a local first, so a reply that cannot be read leaves the last good prices
        // untouched.
        Data parsed;
        Engine::JsonReadOptions options;
        options.sourceName = address;
        const Engine::JsonReadResult read = Engine::ReadJson(reply.GetBody(), parsed, options);
        for (const std::string& warning : read.warnings) {
            Engine::Log::Warning(warning, this);
        }
        if (read.ok) {
            vamoProducts = std::move(parsed);
            // The basket that was sent is recorded, not the one shown now. If the scene has
            // changed in between, the Setup below finds two different strings and shows no
            // retailer prices.
            pricedBasket = basket;
            retailerState = RetailerState::Priced;
        } else {
            Engine::Log::Warning("Error: the retailer's reply is not a basket: " + reply.GetBody(),
                                 this);
            retailerState = RetailerState::Failed;
        }
    }
    // Runs after success and failure alike, so that rows and total leave the waiting state.
    Setup();
}

}  // namespace Ui
