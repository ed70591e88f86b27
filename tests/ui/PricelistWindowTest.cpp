/*
 * Drives the shipped price list window the way a user and a dealer's settings would, and checks
 * the rows, the total, the basket text and the hand-over to a web shop. The fixture starts the
 * screens with a canned price list and an empty room; a test then places products, adjusts the
 * dealer record or the host page, opens the window and reads its labels back. Web requests stay
 * pending in the client until a test completes or fails them, which makes the state between
 * request and reply visible. Driver and fader counts live outside the window in static storage, so
 * they carry over from one opening to the next.
 */
#include "ui/PricelistWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/DeviceLocale.h"
#include "platform/host/HostPageService.h"
#include "platform/host/LocalFormPage.h"
#include "platform/host/NativeHostPage.h"
#include "platform/host/ProcessLauncher.h"
#include "platform/host/ScriptedHostPage.h"
#include "platform/net/HttpTransfer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "pricing/PriceFormat.h"
#include "shell/Game.h"
#include "support/LogCapture.h"
#include "ui/PricelistItemTemplate.h"
#include "ui/StartScreens.h"

using namespace Ui;
using Engine::HostPageCall;
using Engine::HostPageCallKind;
using Pricing::KorvanProductOverview;

namespace {

// Takes the place of the real launcher under NativeHostPage, so a test can see what would be
// started without a browser opening.
class RecordingLauncher final : public Engine::ProcessLauncher {
public:
    std::string Launch(const std::vector<std::string>& argv) override {
        launched.push_back(argv);
        return {};
    }
    // One entry per launch, in order. The desktop test reads the link from the second argument of
    // the first entry.
    std::vector<std::vector<std::string>> launched;
};

// The shipped price list window on the demo catalogue, priced from a Danish price list in which
// the box has no entry and the LED strip has a SAP number.
class PricelistWindowTest : public ::testing::Test, public Testing::StartScreens {
protected:
    PricelistWindowTest() : StartScreens(true) {}

    // The locale and the canned reply are set before Build, so both are in force when the screens
    // start and ask for prices.
    void SetUp() override {
        // Pinned so that the expected texts do not depend on the settings of the machine that runs
        // the tests.
        StandardConfigurator::DeviceLocale::Set(std::locale::classic());
        replies["getPricelist.aspx"] =
            R"({"success":true,"item":[)"
            R"({"name":"Nordvik skab 80","number":"1280-10","price":1295},)"
            R"({"name":"Nordvik LED 80","number":"1293-00","price":495,"sap":"SAP-1293"},)"
            R"({"name":"LED-driver","number":"1295-00","price":395},)"
            R"({"name":"Fader","number":"1296-00","price":295}]})";
        Build(1);
        Settle();
        // The screens' fixture instantiates every template, the catalogue's too: the room
        // starts empty here.
        for (Furniture::KorvanProduct* product :
             StandardConfigurator::Product::AllOf<Furniture::KorvanProduct>()) {
            // Products directly under the root are destroyed here; the assertion below checks that
            // this leaves no product behind, since a leftover would add a row and change the
            // totals.
            if (product->GetObject().GetParent() == root) {
                world.World().Destroy(product->GetObject());
            }
        }
        Settle(1);
        ASSERT_TRUE(StandardConfigurator::Product::AllOf<Furniture::KorvanProduct>().empty());
    }
    // IsTest is static and would leak into the next test. The host page is a local of the test
    // body and is already gone at this point, so the service must let go of its pointer before the
    // world is torn down.
    void TearDown() override {
        Shell::Game::IsTest = false;
        Engine::HostPageService::Of(world.World()).Install(nullptr);
    }

    [[nodiscard]] PricelistWindow& Window() { return At<PricelistWindow>("pricelist"); }
    // Puts copies of a catalogue product into the room. A failed assertion here leaves this helper
    // but not the calling test, which then goes on with fewer products.
    void Place(const std::string& key, int count = 1) {
        auto* product =
            StandardConfigurator::ResourceLookup::GetReference<Furniture::KorvanProduct>(key);
        ASSERT_NE(product, nullptr) << key;
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject& placed = world.World().Instantiate(product->GetObject());
            // Leads the copy back to its catalogue product; copies of the same product share this
            // pointer.
            placed.GetComponent<Furniture::KorvanProduct>()->sourceTemplate = product;
        }
        Settle(2);
    }
    void OpenWindow() {
        Window().Open();
        Settle(2);
    }
    // The three texts of one row as shown. The defaulted comparison lets a test check a whole row
    // in one expectation.
    struct Row {
        std::string count;
        std::string text;
        std::string price;
        bool operator==(const Row&) const = default;
    };
    // Copies the texts at the time of the call, so a test must call it again after a press or a
    // reply to see the new ones.
    [[nodiscard]] std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (const Engine::Ref<PricelistItemTemplate>& item : Window().GetItems()) {
            rows.push_back(
                {item->countLabel->GetText(), item->label->GetText(), item->priceLabel->GetText()});
        }
        return rows;
    }
    [[nodiscard]] PricelistItemTemplate& RowAt(std::size_t index) {
        return *Window().GetItems().at(index);
    }
    [[nodiscard]] std::string Total() { return Window().totalPriceLabel->GetText(); }
    // The first separator goes between item number and count, the second between order lines: one
    // strip and two drivers give "1293-00%7C1,1295-00%7C2". %7C is the URL-encoded vertical bar,
    // the form the basket check also carries in its link.
    [[nodiscard]] std::string Basket() {
        return Window().GetMagentoProducts().SerializeToCSV("%7C", ",");
    }
    // Presses the plus or minus of the driver or fader row as the user does.
    void Press(std::size_t row, const std::string& extra, const std::string& button) {
        // The path starts at the row's own object, for example "driver/plus".
        Engine::SceneObject* controls = RowAt(row).GetObject().Find(extra + "/" + button);
        ASSERT_NE(controls, nullptr) << extra << "/" << button;
        // A click from code could reach a hidden button, which a user could not press, so
        // visibility is checked first.
        ASSERT_TRUE(controls->IsActiveInHierarchy()) << extra << "/" << button;
        ASSERT_TRUE(controls->GetComponent<Engine::Button>()->Click());
    }
    // Gives the live record, so a change takes effect on the running screens. The dealer must have
    // a record, as the optional is dereferenced unchecked.
    [[nodiscard]] Server::DealerData& DealerRecord() {
        return *Get<Server::Dealer>("server/dealer").data;
    }
    // Turns the dealer into the retailer but keeps the loaded record: it is copied before Enable
    // and put back afterwards, whatever Enable does to it. Test mode comes on here too, so a test
    // that wants it off must clear it after this call.
    void BecomeRetailer() {
        Server::Dealer& dealer = Get<Server::Dealer>("server/dealer");
        const std::optional<Server::DealerData> record = dealer.data;
        dealer.Enable({"vamo-dk", ""});
        dealer.email = "vamo-dk";
        dealer.data = record;
        Shell::Game::IsTest = true;
    }
    // Searches from the newest request backwards, so with two checks under way it finds the later
    // one. Finished checks are skipped, and null means that none is waiting. The client keeps
    // ownership of the transfer.
    [[nodiscard]] Engine::HttpTransfer* PendingBasketCheck() {
        for (auto it = client.GetSent().rbegin(); it != client.GetSent().rend(); ++it) {
            if ((*it)->GetRequest().url.find("validatebasket") != std::string::npos &&
                !(*it)->IsDone()) {
                return it->get();
            }
        }
        return nullptr;
    }

    // The retailer's reply for two cabinets and the strip: the cabinet 15 % off, the strip
    // unknown to it.
    static constexpr const char* kRetailerReply =
        R"({"success":true,"products":[{"id":"1280-10","quantity":2,)"
        R"("productPrice":{"price":{"value":1100.75},"discount":{"value":194.25},)"
        R"("priceBeforeDiscount":{"value":1295}},)"
        R"("totalLinePrice":{"price":{"value":2201.5},"discount":{"value":388.5},)"
        R"("priceBeforeDiscount":{"value":2590}}}],)"
        R"("summary":{"totalBeforeDiscount":{"value":2590},"discount":{"value":388.5},)"
        R"("total":{"value":2201.5}},)"
        R"("errors":[{"id":"1293-00","reason":"unknown item number"}]})";
};

TEST_F(PricelistWindowTest, OneRowPerOrderLineWithCountNameNumberPictureAndPrice) {
    Place("nordvik_cabinet_80", 2);
    Place("nordvik_led_80");
    Place("nordvik_box_40");
    // Capturing starts before the window opens, because the missing price is reported while the
    // rows are built.
    Testing::LogCapture log;
    OpenWindow();
    ASSERT_TRUE(Window().IsOpen());
    // Three order lines, then a driver row and a fader row because the room holds an LED strip:
    // five in all. The two cabinets share one line.
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0],
              (Row{"1.", "2 x Nordvik skab 80\n[b]Varenr:[/b] 1280-10", "2 x 1,295,- = 2,590,-"}));
    // With a count of one the price stands alone, without the multiplication. The SAP number takes
    // the place of the item number.
    EXPECT_EQ(rows[1], (Row{"2.", "1 x Nordvik LED 80\n[b]SAP:[/b] SAP-1293", "495,-"}));
    EXPECT_EQ(rows[2], (Row{"3.", "1 x \n[b]Varenr:[/b] 1245-10", "0,-"}))
        << "no price-list entry: no name, the item number, nothing to pay";
    // The list price of a driver is 395, but the row shows the cost of the drivers asked for, and
    // that is still none.
    EXPECT_EQ(rows[3], (Row{"4.",
                            "LED driver\nHusk driver på hvert skab med LED (1 per 6 led)\n"
                            "[b]Vnr:[/b] 1295-00",
                            "0,-"}));
    EXPECT_EQ(rows[4], (Row{"5.", "Fader\nEn fader pr driver\n[b]Vnr:[/b] 1296-00", "0,-"}));
    // 2 x 1295 + 495 = 3085; the box without a price and the two extra rows add nothing.
    EXPECT_EQ(Total(), "Total: 3,085,-");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No price found for varenr: 1245-10"));
    EXPECT_EQ(RowAt(0).sprite->spriteName, "nordvik_cabinet_80");
    EXPECT_TRUE(RowAt(0).sprite->atlas);
    // A row carries both sets of controls and shows the set that fits it, so an ordinary order
    // line hides the driver's.
    EXPECT_FALSE(RowAt(0).driverControls->IsActiveSelf());
    EXPECT_TRUE(RowAt(3).driverControls->IsActiveSelf());
    EXPECT_FALSE(RowAt(3).faderControls->IsActiveSelf());
    EXPECT_TRUE(RowAt(4).faderControls->IsActiveSelf());
    EXPECT_EQ(RowAt(3).driverAmount->GetText(), "0");

    // Opening again builds the rows anew, never twice.
    Window().Close();
    OpenWindow();
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(PricelistWindowTest, ThePlusAndMinusButtonsSetDriversAndFadersNeverMoreFadersThanDrivers) {
    Place("nordvik_led_80");
    OpenWindow();
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Basket(), "1293-00%7C1") << "no driver or fader asked for yet";
    // Row 0 is the strip, row 1 the driver and row 2 the fader. The press itself is accepted, but
    // the count stays at zero.
    Press(2, "fader", "plus");
    EXPECT_EQ(KorvanProductOverview::faderCountOffset(), 0) << "no fader without a driver";

    Testing::LogCapture log;
    Press(1, "driver", "plus");
    Press(1, "driver", "plus");
    Press(2, "fader", "plus");
    EXPECT_EQ(RowAt(1).driverAmount->GetText(), "2");
    // 2 x 395 = 790. With one fader at 295 and the strip at 495 the total below is 1580.
    EXPECT_EQ(RowAt(1).priceLabel->GetText(), "790,-");
    EXPECT_EQ(RowAt(2).faderAmount->GetText(), "1");
    EXPECT_EQ(RowAt(2).priceLabel->GetText(), "295,-");
    EXPECT_EQ(Total(), "Total: 1,580,-");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Message, "price under UpdateDriverInfo is set to: 790"));
    EXPECT_EQ(Basket(), "1293-00%7C1,1295-00%7C2,1296-00%7C1");
    // With a comma for both separators the basket becomes one flat list, the form the web shop
    // hand-over uses.
    EXPECT_EQ(Window().GetMagentoProducts().SerializeToCSV(",", ","),
              "1293-00,1,1295-00,2,1296-00,1");

    // From one fader the first press reaches two, the number of drivers, and the second changes
    // nothing.
    Press(2, "fader", "plus");
    Press(2, "fader", "plus");
    EXPECT_EQ(RowAt(2).faderAmount->GetText(), "2") << "as many faders as drivers, no more";
    Press(1, "driver", "minus");
    EXPECT_EQ(KorvanProductOverview::driverCountOffset(), 1);
    EXPECT_EQ(KorvanProductOverview::faderCountOffset(), 1) << "fewer drivers take a fader away";
    EXPECT_EQ(RowAt(2).faderAmount->GetText(), "1");
    // 495 + 395 + 295 = 1185: one strip, one driver and the one fader left.
    EXPECT_EQ(Total(), "Total: 1,185,-");
    // One driver is left, so the second press finds zero and must not take the count below it.
    Press(1, "driver", "minus");
    Press(1, "driver", "minus");
    EXPECT_EQ(KorvanProductOverview::driverCountOffset(), 0);
    EXPECT_EQ(KorvanProductOverview::faderCountOffset(), 0);
    EXPECT_EQ(Basket(), "1293-00%7C1");

    // The counts outlive the window.
    Press(1, "driver", "plus");
    Window().Close();
    OpenWindow();
    EXPECT_EQ(RowAt(1).driverAmount->GetText(), "1");
}

TEST_F(PricelistWindowTest, AnUnlitRoomHasNoDriverRowsWhateverTheStoredCount) {
    // Stored before the window opens. Were it counted without an LED strip in the room, three
    // drivers would add 1185 to the total.
    KorvanProductOverview::SetDriverCountOffset(3);
    Place("nordvik_cabinet_80");
    OpenWindow();
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Basket(), "1280-10%7C1");
    EXPECT_EQ(Total(), "Total: 1,295,-");
}

TEST_F(PricelistWindowTest, EachWebShopKindHandsOverTheItemsItsWay) {
    Place("nordvik_cabinet_80", 2);
    Engine::ScriptedHostPage page("https://configurator.example/");
    Engine::HostPageService::Of(world.World()).Install(&page);
    // Despite its name the text is added after the item number: 1280-10 becomes 1280-10-BW.
    DealerRecord().productIdPrefix = "-BW";

    // No shop address: the page's own function gets the items.
    DealerRecord().magentoUrl = "";
    // A post address is given as well, yet the items go to the page's function.
    DealerRecord().magentoPost = "https://shop.example/post";
    OpenWindow();
    EXPECT_TRUE(Window().sendButtonMagento->IsActiveSelf());
    EXPECT_FALSE(Window().sendButtonNormal->IsActiveSelf());
    Window().OpenMagentoShop();
    EXPECT_EQ(page.GetCalls().back(),
              (HostPageCall{HostPageCallKind::CallFunction, "OpenMagento", "1280-10-BW,2"}));

    // A shop address alone: a new tab with the items in its link, each item number encoded.
    DealerRecord().magentoUrl = "https://shop.example/basket?products=";
    DealerRecord().magentoPost = "";
    // Left as they are, the ampersand and the equals sign would start a parameter of their own in
    // the link. They must arrive as %26 and %3D, while the comma before the count stays plain.
    DealerRecord().productIdPrefix = "&admin=1";
    // The record was changed while the window stayed open, without a new Setup, so the addresses
    // are read at the moment of the press.
    Window().OpenMagentoShop();
    EXPECT_EQ(
        page.GetCalls().back(),
        (HostPageCall{HostPageCallKind::EvaluateScript,
                      "window.open(\"https://shop.example/basket?products=1280-10%26admin%3D1,2\", "
                      "\"_blank\")",
                      ""}));

    // Both: the items are posted, then the shop opens.
    DealerRecord().productIdPrefix = "";
    DealerRecord().magentoPost = "https://shop.example/post";
    // Forgets the earlier hand-overs, so the empty list checked below speaks for this press alone.
    page.ClearCalls();
    Window().OpenMagentoShop();
    Engine::HttpTransfer* post = client.FindPending("/post");
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(post->GetRequest().form.size(), 1u);
    EXPECT_EQ(post->GetRequest().form[0].key, "products");
    EXPECT_EQ(post->GetRequest().form[0].value, "1280-10,2");
    EXPECT_TRUE(page.GetCalls().empty()) << "the shop opens once the post went through";
    post->Complete(200, "OK", R"({"success":true})");
    Settle(2);
    // The link opens without items, since they already went with the post.
    EXPECT_EQ(page.GetCalls(),
              (std::vector<HostPageCall>{
                  {HostPageCallKind::EvaluateScript,
                   "window.open(\"https://shop.example/basket?products=\", \"_blank\")", ""}}));
}

TEST_F(PricelistWindowTest, OnTheDesktopTheFormPostIsALocalPageThatPostsItselfInTheBrowser) {
    RecordingLauncher launcher;
    Engine::NativeHostPage native(launcher);
    Engine::HostPageService::Of(world.World()).Install(&native);
    Place("nordvik_cabinet_80");
    DealerRecord().magentoUrl = "https://shop.example/basket";
    DealerRecord().magentoPost = "https://shop.example/post?a=1&b=2";
    // Closes a quoted attribute and opens a tag if written raw into the page, so it shows whether
    // the value is escaped.
    DealerRecord().productIdPrefix = "\"><script>";
    OpenWindow();
    EXPECT_TRUE(Window().sendButtonMagento->IsActiveSelf());
    // Counted before the press, because starting the screens has already sent requests.
    const std::size_t requests = client.GetSent().size();
    Window().OpenMagentoShop();
    EXPECT_EQ(client.GetSent().size(), requests) << "the browser posts, not the application";
    ASSERT_EQ(launcher.launched.size(), 1u);
    ASSERT_EQ(launcher.launched[0].size(), 2u);
    const std::string link = launcher.launched[0][1];
    ASSERT_TRUE(Engine::LocalFormPage::IsPageLink(link)) << link;
    // The last part of the link is the file's name, which leads to the page on disk.
    const std::filesystem::path file =
        Engine::LocalFormPage::Folder() / link.substr(link.rfind('/') + 1);
    std::ifstream in(file);
    std::stringstream html;
    html << in.rdbuf();
    // The expected page is built from the unescaped values, so Html itself must do the escaping;
    // the check after it makes sure the tag did not survive.
    EXPECT_EQ(html.str(), Engine::LocalFormPage::Html("https://shop.example/post?a=1&b=2",
                                                      {{"products", "1280-10\"><script>,1"}}));
    EXPECT_EQ(html.str().find("<script>"), std::string::npos);
    std::filesystem::remove(file);

    // A hand-off through the page has no page here: the ordinary send button stays.
    DealerRecord().magentoUrl = "";
    // Setup chooses the send button again from the changed record, without closing the window.
    Window().Setup();
    EXPECT_FALSE(Window().sendButtonMagento->IsActiveSelf());
    EXPECT_TRUE(Window().sendButtonNormal->IsActiveSelf());
}

TEST_F(PricelistWindowTest, TheRetailerShowsNoPriceUntilItPricedTheBasketThenItsDiscounts) {
    Place("nordvik_cabinet_80", 2);
    Place("nordvik_led_80");
    BecomeRetailer();
    OpenWindow();
    Engine::HttpTransfer* check = PendingBasketCheck();
    ASSERT_NE(check, nullptr);
    // The check lists the placed products and leaves out the driver and fader, whose counts are
    // zero.
    EXPECT_NE(
        check->GetRequest().url.find("api/korvanapi/validatebasket?ids=1280-10%7C2,1293-00%7C1"),
        std::string::npos)
        << check->GetRequest().url;
    EXPECT_EQ(Window().GetRetailerState(), PricelistWindow::RetailerState::Waiting);
    ASSERT_EQ(Rows().size(), 4u);
    // The list prices are already known here, but must not appear as if they were the retailer's.
    for (const Row& row : Rows()) {
        EXPECT_EQ(row.price, "") << row.text;
    }
    EXPECT_EQ(Total(), "Henter priser ...");
    EXPECT_TRUE(Window().sendButtonMagento->IsActiveSelf()) << "the retailer's shop in test mode";

    Testing::LogCapture log;
    check->Complete(200, "OK", kRetailerReply);
    Settle(2);
    EXPECT_TRUE(log.Contains(
        Engine::LogLevel::Message,
        "Request Succes (" + check->GetRequest().url + ") With result" + kRetailerReply));
    EXPECT_EQ(Window().GetRetailerState(), PricelistWindow::RetailerState::Priced);
    const std::vector<Row> rows = Rows();
    // Fractions are cut, not rounded: 1295 - 194.25 = 1100.75 shows as 1,100, and 2201.5 for two
    // as 2,201.
    EXPECT_EQ(rows[0].price, "2 x [s]1,295,-[/s] 1,100,- = [s]2,590,-[/s] 2,201,-");
    EXPECT_EQ(rows[1].price, "Ikke tilgængelig");
    EXPECT_EQ(rows[2].price, "0,-") << "no driver asked for";
    // The total comes to the retailer's summary; the strip it does not know adds nothing, although
    // it has a list price of 495.
    EXPECT_EQ(Total(), "Total: [s]2,590,-[/s] 2,201,-");

    // Reopened on the same basket: no new check.
    Window().Close();
    OpenWindow();
    // The first check is finished, so a repeated one would be found here.
    EXPECT_EQ(PendingBasketCheck(), nullptr);
    EXPECT_EQ(Total(), "Total: [s]2,590,-[/s] 2,201,-");
}

TEST_F(PricelistWindowTest, AChangedBasketIsPricedAgainAndAFailedCheckSaysSoWithoutAPrice) {
    Place("nordvik_led_80");
    BecomeRetailer();
    OpenWindow();
    Engine::HttpTransfer* first = PendingBasketCheck();
    ASSERT_NE(first, nullptr);
    Press(1, "driver", "plus");
    Engine::HttpTransfer* second = PendingBasketCheck();
    // The first check is still unanswered, so this also relies on the search starting at the
    // newest request.
    ASSERT_NE(second, first) << "the driver changed the basket";
    EXPECT_NE(second->GetRequest().url.find("ids=1293-00%7C1,1295-00%7C1"), std::string::npos);

    // The older basket's answer does not price the new one.
    first->Complete(200, "OK", kRetailerReply);
    Settle(2);
    EXPECT_EQ(Total(), "Henter priser ...");

    Testing::LogCapture log;
    second->Fail("Connection refused");
    Settle(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Error: Connection refused"));
    EXPECT_EQ(Window().GetRetailerState(), PricelistWindow::RetailerState::Failed);
    EXPECT_EQ(Total(), "Priserne kan ikke hentes lige nu");
    for (const Row& row : Rows()) {
        EXPECT_EQ(row.price, "") << row.text;
    }

    // A reply that is no basket is a failure too.
    Press(1, "driver", "plus");
    // Two drivers make a new basket, so a new check goes out even though the last one failed.
    ASSERT_NE(PendingBasketCheck(), nullptr);
    // The status says success; it is the body, which is not JSON, that makes this a failure.
    PendingBasketCheck()->Complete(200, "OK", "<html>gateway</html>");
    Settle(2);
    EXPECT_EQ(Window().GetRetailerState(), PricelistWindow::RetailerState::Failed);
}

TEST_F(PricelistWindowTest, OutsideTestModeTheRetailerDealerSeesTheListPrices) {
    Place("nordvik_cabinet_80");
    BecomeRetailer();
    // Must follow BecomeRetailer, which switches test mode on. The retailer's identity alone then
    // brings neither a basket check nor the retailer's shop button.
    Shell::Game::IsTest = false;
    OpenWindow();
    EXPECT_EQ(PendingBasketCheck(), nullptr);
    EXPECT_EQ(Rows().at(0).price, "1,295,-");
    EXPECT_EQ(Total(), "Total: 1,295,-");
    EXPECT_FALSE(Window().sendButtonMagento->IsActiveSelf());
    EXPECT_TRUE(Window().sendButtonNormal->IsActiveSelf());
}

}  // namespace
