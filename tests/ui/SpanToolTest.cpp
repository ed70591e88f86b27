// The fill-a-span window on the demo catalogue and room, priced from the seed's Danish price
// list: picking a stretch of the back wall by two clicks or a typed width, the proposals it
// lists, and a proposal placed as one undo step.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ClickManager.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "persistence/CatalogueScene.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "platform/input/Key.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Widget.h"
#include "pricing/PriceFormat.h"
#include "pricing/Pricelist.h"
#include "server/DealerData.h"
#include "ui/NumberInput.h"
#include "ui/PricelistWindow.h"
#include "ui/SpanTool.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace StandardConfigurator;
using Ui::SpanTool;

namespace {

// Wires up a span window by hand over the catalogue room: a price list, a series covering the
// whole catalogue, the order window that adds up the room, and the tool with the widgets it writes
// to. Each test therefore starts with the window already open and waiting for the first click.
class SpanToolTest : public Testing::CatalogueScene {
protected:
    SpanToolTest() : CatalogueScene(true) {
        Persistence::RegisterSceneDocumentTypes();
        world.CreateObject("Input").AddComponent<ClickManager>();

        // The data has to exist before the loop below can append to its items. Only the number and
        // the price come from the file; the other fields get fixed values.
        prices.data.emplace();
        const nlohmann::json list = Testing::ReadJsonFile(
            std::filesystem::path(KORVAN_SERVER_DATA_DIR) / "pricelists" / "denmark.json");
        for (const nlohmann::json& item : list.at("item"))
            prices.data->item.push_back(
                {"", 0, 1, item.at("number").get<std::string>(), item.at("price").get<int>(), ""});

        // One series that offers every product of the catalogue.
        Server::DealerData::Category category;
        category.key = "ALL";
        for (KorvanProduct* product : TemplateProducts())
            category.products.push_back({product->GetKey(), {}});
        series.key = "SERIENAVN_ALL";
        series.categories.push_back(category);
        // Only the address is handed over, so the series must stay alive while it is current. The
        // destructor clears the pointer before the member goes away, so nothing later sees a dead
        // series.
        Server::DealerData::Series::SetCurrent(&series);

        Engine::SceneObject& orderObject = world.CreateObject("pricelist");
        order = &orderObject.AddComponent<Ui::PricelistWindow>();
        order->pricelist = &prices;

        Engine::SceneObject& root = world.CreateObject("span");
        tool = &root.AddComponent<SpanTool>();
        tool->order = order;
        Engine::SceneObject& field = world.CreateObject("width", &root);
        tool->width = &field.AddComponent<Ui::NumberInput>();
        tool->width->inputField = &field.AddComponent<Engine::TextInput>();
        tool->status = &world.CreateObject("status", &root).AddComponent<Engine::Label>();
        Engine::SceneObject& entry = world.CreateObject("entry", &root);
        tool->entry = &entry.AddComponent<Engine::Widget>();
        entry.AddComponent<Engine::Button>();
        world.CreateObject("modules", &entry).AddComponent<Engine::Label>();
        world.CreateObject("price", &entry).AddComponent<Engine::Label>();
        // Open comes last, once the references are wired and the new components have had two
        // frames.
        Frames(2);
        tool->Open();
    }
    ~SpanToolTest() override { Server::DealerData::Series::SetCurrent(nullptr); }

    Surface& BackWall() { return *world.Find("Room/Walls/Back/surface")->GetComponent<Surface>(); }
    // A cabinet 80 standing on the floor against the back wall, centred at `x`.
    KorvanProduct& Stand(float x) {
        KorvanProduct& cabinet = Place(Template("nordvik_cabinet_80"));
        cabinet.surfaceCollider()->SetSurface(&BackWall());
        // Wall coordinates are in metres, with the floor at y = -extents().y.
        cabinet.surfaceCollider()->SetPosition({x, -BackWall().extents().y});
        Frames(2);
        return cabinet;
    }
    [[nodiscard]] std::string Status() const { return tool->status->GetText(); }
    [[nodiscard]] int RoomTotal() { return order->GetOverview().GetTotalPrice(); }

    Pricing::Pricelist prices;
    Server::DealerData::Series series;
    Ui::PricelistWindow* order = nullptr;
    SpanTool* tool = nullptr;
};

TEST_F(SpanToolTest, TwoClicksOnTheWallProposeTheRowsAndOneIsPlacedAsOneUndoStep) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    // The cabinet takes 1.6 to 2.4, outside the stretch clicked below, and gives the order a total
    // above zero for the row's price to be added to.
    Stand(2.0f);
    const int before = RoomTotal();
    ASSERT_GT(before, 0);
    EXPECT_EQ(Status(), "Click the wall at one end of the stretch, or type a width");

    tool->PickAt(BackWall(), 1.0f);
    EXPECT_EQ(Status(), "Now click the other end");
    // The second click lies left of the first, so the span has to put its ends in order: left is
    // -1.4 and the width is 1.0 - (-1.4) = 2.40.
    tool->PickAt(BackWall(), -1.4f);
    ASSERT_TRUE(tool->GetSpan());
    EXPECT_NEAR(tool->GetSpan()->left, -1.4f, 1e-4f);
    EXPECT_NEAR(tool->GetSpan()->Width(), 2.40f, 1e-4f);
    EXPECT_EQ(Status(), "Rows for 240 cm, cheapest first");

    // The seven mixes of the 80, 60 and 40 cm floor modules; the window shows the cheapest four,
    // each with the room's order total as it would be with that row.
    const std::vector<Ui::SpanFiller::Row>& rows = tool->GetRows();
    // In steps of 20 cm the stretch is 12 and the modules are 4, 3 and 2. That gives three 80s;
    // two 80s and two 40s; an 80 with four 40s, or with two 60s and a 40; and without an 80, six
    // 40s, two 60s and three 40s, or four 60s.
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].total, rows[i].total);
    const std::vector<std::string> shown = tool->ShownProposals();
    ASSERT_EQ(shown.size(), 4u);
    const auto price = [](int value) { return Pricing::PriceFormat::FormatPrice(value, "#,-"); };
    EXPECT_NE(shown[0].find(" | " + price(rows[0].total) + "  ·  Order total " +
                            price(before + rows[0].total)),
              std::string::npos)
        << shown[0];
    // Each of the seven mixes repeats at least one module, so the count sign is due whichever mix
    // turns out cheapest.
    EXPECT_NE(shown[0].find(" × "), std::string::npos) << "equal modules are counted: " << shown[0];

    // Without this, steps recorded while the room was set up could enter the size check below,
    // which is meant for the placement alone.
    RuntimeUndo::ClearHistory(true, true);
    const std::size_t products = Product::All().size();
    tool->Place(0);
    Frames(2);
    EXPECT_FALSE(tool->IsOpen());
    EXPECT_EQ(RoomTotal(), before + rows[0].total);
    EXPECT_GT(Product::All().size(), products);
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
    // A 240 cm row is at least three modules, yet a single undo has to take them all out again.
    RuntimeUndo::Undo();
    Frames(2);
    EXPECT_EQ(RoomTotal(), before);
}

TEST_F(SpanToolTest, AStretchThatIsNotFreeOrThatNoRowFitsIsSaidSo) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    Stand(0);

    struct Case {
        std::vector<float> clicks;
        std::string status;
    };
    // The cases share one window and run in order. A refused click or stretch must leave no end
    // pending, or the next case's first click would count as its second. The case that succeeds is
    // last because the checks after the loop read its span.
    const std::vector<Case> cases = {
        // Across the cabinet, and a first click on it.
        {{-1.0f, 1.0f}, "That stretch of the wall is not free"},
        {{0.1f}, "That stretch of the wall is not free"},
        // Near the wall's end a click takes the end: 235 cm, which no row comes within 10 cm of.
        {{-2.9f, -0.65f}, "No rows fit 235 cm"},
        // From 2 cm beside the cabinet, which the click snaps to: 80 cm, filled.
        {{0.42f, 1.2f}, "Rows for 80 cm, cheapest first"},
    };
    // In the third case the click at -2.9 becomes the wall's end at -3.00, so the width is -0.65 -
    // (-3.00) = 2.35. Modules of 80, 60 and 40 add up to multiples of 20 cm: 220 falls 15 short
    // and 240 is too wide.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.status);
        for (float x : each.clicks)
            tool->PickAt(BackWall(), x);
        EXPECT_EQ(Status(), each.status);
        // Searching backwards from position 0 can match only at the very start, so the list must
        // be empty exactly when the status does not begin with "Rows".
        EXPECT_EQ(tool->ShownProposals().empty(), each.status.rfind("Rows", 0) != 0);
    }
    ASSERT_TRUE(tool->GetSpan());
    EXPECT_NEAR(tool->GetSpan()->left, 0.40f, 1e-4f) << "snapped to the cabinet's side";
}

TEST_F(SpanToolTest, ATypedWidthTakesAFreeStretchThatWide) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Type a width in cm"},
        {"0", "Type a width in cm"},
        {"900", "No wall has a free stretch of 900 cm"},
        {"240", "Rows for 240 cm, cheapest first"},
    };
    // Setting the field does not pick anything by itself; UseWidth acts on it. The 240 case is
    // last, so the checks below see its centimetres as 2.40 metres, with as many rows as two
    // clicks on the same width give.
    for (const auto& [typed, status] : cases) {
        tool->width->inputField->SetValue(typed);
        tool->UseWidth();
        EXPECT_EQ(Status(), status) << typed;
    }
    ASSERT_TRUE(tool->GetSpan());
    EXPECT_NEAR(tool->GetSpan()->Width(), 2.40f, 1e-4f);
    EXPECT_EQ(tool->GetRows().size(), 7u);
}

TEST_F(SpanToolTest, WallModulesHangAboveTheFloorRowAndEscapeCloses) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    const float floor = -BackWall().extents().y;
    // A floor cabinet does not take the wall modules' band.
    KorvanProduct& standing = Stand(0);
    // The wall modules are chosen before the clicks: the cabinet covers -0.4 to 0.4, inside this
    // stretch, and would make it not free for floor modules.
    tool->ChooseWall();
    tool->PickAt(BackWall(), -1.2f);
    tool->PickAt(BackWall(), 1.2f);
    ASSERT_EQ(tool->GetRows().size(), 3u) << Status();
    tool->Place(tool->GetRows().size() - 1);
    Frames(2);
    int hung = 0;
    // Skips the floor cabinet, products without a collider and those on other surfaces; the rest
    // must have their lower edge at the hanging height. The count makes sure the loop checked
    // something.
    for (KorvanProduct* product : Product::AllOf<KorvanProduct>()) {
        if (product == &standing || !product->surfaceCollider() ||
            product->surfaceCollider()->surface.Get() != &BackWall())
            continue;
        EXPECT_NEAR(product->surfaceCollider()->rect.yMin(), floor + tool->hangAt, 1e-3f);
        ++hung;
    }
    EXPECT_GT(hung, 0);

    tool->Open();
    // A single click leaves the stretch incomplete. The key is handled in the next frame, and
    // closing must leave no span behind.
    tool->PickAt(BackWall(), -1.2f);
    input.KeyDown(Engine::Key::Escape);
    Frame();
    EXPECT_FALSE(tool->IsOpen());
    EXPECT_FALSE(tool->GetSpan());
}

}  // namespace
