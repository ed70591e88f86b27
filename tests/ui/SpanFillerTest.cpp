// Filling a stretch of wall with a row of modules from the demo catalogue: the rows that fit, by
// price, and a chosen row placed as one undo step.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ClickManager.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "persistence/CatalogueScene.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "ui/SpanFiller.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace StandardConfigurator;
using Ui::SpanFiller;

namespace {

// Works on the loaded demo room and its template products, with prices read from the price list
// that the server data holds. A test turns the templates into priced modules, has rows proposed
// for a span and, where needed, places one on a wall.
class SpanFillerTest : public Testing::CatalogueScene {
protected:
    SpanFillerTest() : CatalogueScene(true) {
        Persistence::RegisterSceneDocumentTypes();
        world.CreateObject("Input").AddComponent<ClickManager>();
        const nlohmann::json list = Testing::ReadJsonFile(
            std::filesystem::path(KORVAN_SERVER_DATA_DIR) / "pricelists" / "denmark.json");
        // Maps item number to price. A missing field throws here, so a broken list fails at once
        // and not as a wrong total later.
        for (const nlohmann::json& item : list.at("item"))
            prices[item.at("number").get<std::string>()] = item.at("price").get<int>();
    }

    // The price of one in its default finishes, as the order would have it.
    int PriceOf(KorvanProduct& source) {
        // The item number depends on the finishes, so it is read from a placed copy. The number is
        // taken before the copy is destroyed, and the copy must go so that it doesn't take up room
        // or count in the order.
        KorvanProduct& copy = Place(source);
        const std::string number = copy.GetVarenr();
        world.DestroyImmediate(copy.GetObject());
        // Throws if the list has no such number, so an unpriced module can't pass as free.
        return prices.at(number);
    }

    std::vector<SpanFiller::Module> Modules(SpanFiller::Kind kind) {
        // Pricing runs through the callback, so collecting modules places and removes products in
        // the scene on the way.
        return SpanFiller::ModulesOf(TemplateProducts(), kind,
                                     [this](KorvanProduct& source) { return PriceOf(source); });
    }

    // "key+key+...: total" of each row.
    static std::vector<std::string> Described(const std::vector<SpanFiller::Row>& rows) {
        std::vector<std::string> lines;
        for (const SpanFiller::Row& row : rows) {
            std::string line;
            for (const SpanFiller::Module& module : row.modules)
                line += (line.empty() ? "" : "+") + module.source->GetKey();
            lines.push_back(line + ": " + std::to_string(row.total));
        }
        return lines;
    }

    std::map<std::string, int> prices;
};

TEST_F(SpanFillerTest, ARowOfWallModulesFills240CentimetresThreeWaysCheapestFirst) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    const std::vector<SpanFiller::Module> modules = Modules(SpanFiller::Kind::Wall);
    ASSERT_EQ(modules.size(), 2u) << "the two wall cabinets; the hook is no module";
    const int forty = prices.at("1240-10");
    const int sixty = PriceOf(Template("lunde_wall_cabinet_60"));
    const std::vector<std::string> expected = {
        "lunde_wall_cabinet_60+lunde_wall_cabinet_60+lunde_wall_cabinet_60+lunde_wall_cabinet_60:"
        " " +
            std::to_string(4 * sixty),
        "lunde_wall_cabinet_60+lunde_wall_cabinet_60+nordvik_cabinet_40+nordvik_cabinet_40+"
        "nordvik_cabinet_40: " +
            std::to_string(2 * sixty + 3 * forty),
        "nordvik_cabinet_40+nordvik_cabinet_40+nordvik_cabinet_40+nordvik_cabinet_40+"
        "nordvik_cabinet_40+nordvik_cabinet_40: " +
            std::to_string(6 * forty),
    };
    // This one comparison settles the whole order: 4 sixties cost less than 2 sixties and 3
    // forties exactly when 2 sixties cost less than 3 forties, and then the mixed row also costs
    // less than 6 forties.
    ASSERT_LT(4 * sixty, 2 * sixty + 3 * forty) << "the seed prices rank them this way";
    // In 240 cm the number of sixties must be 4, 2 or 0; with 3 or 1, the remaining 60 or 180 cm
    // can't be made of forties.
    EXPECT_EQ(Described(SpanFiller::Propose(modules, 2.40f, 0.02f)), expected);
}

TEST_F(SpanFillerTest, TheToleranceDecidesWhatCountsAsFilled) {
    const std::vector<SpanFiller::Module> floor = Modules(SpanFiller::Kind::Floor);
    struct Case {
        float span;
        float tolerance;
        // Mixes count once, whatever the order of their modules. For 2.40 there are four without a
        // 60 (zero to three 80s, the rest 40s), two with two 60s and one with four, which makes
        // seven.
        std::size_t rows;
    };
    // Floor modules: the Nordvik cabinet 80 and box 40 and the Lunde bookcase, 80, 40 and 60 cm
    // wide, so every row is a multiple of 20 cm.
    const std::vector<Case> cases = {
        {2.40f, 0.0f, 7},   // the seven mixes of the three that make 2.40
        {2.39f, 0.0f, 0},   // exactly, only what the modules can make
        {2.39f, 0.05f, 0},  // and not too short: 2.20 is 19 cm short
        {2.50f, 0.10f, 7},  // the 2.40 rows, 10 cm short
        {0.50f, 0.05f, 0},  // the box alone is 10 cm short
        {0.50f, 0.10f, 1},
    };
    for (const Case& each : cases) {
        const std::vector<SpanFiller::Row> rows =
            SpanFiller::Propose(floor, each.span, each.tolerance);
        for (const SpanFiller::Row& row : rows) {
            // A row may be too short by the tolerance but not too long. The extra 1e-4 absorbs
            // rounding in the summed widths, which matters for 2.50 within 0.10, where 2.40 lies
            // right on the lower bound.
            EXPECT_LE(row.width, each.span + 1e-4f);
            EXPECT_GE(row.width, each.span - each.tolerance - 1e-4f);
        }
        EXPECT_EQ(rows.size(), each.rows) << each.span << " within " << each.tolerance;
    }
}

TEST_F(SpanFillerTest, AChosenRowIsPlacedSideBySideAsOneUndoStep) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    Engine::SceneObject* back = world.Find("Room/Walls/Back/surface");
    ASSERT_NE(back, nullptr);
    Surface& wall = *back->GetComponent<Surface>();
    const std::vector<SpanFiller::Module> modules = Modules(SpanFiller::Kind::Floor);
    const std::vector<SpanFiller::Row> rows = SpanFiller::Propose(modules, 2.40f, 0.02f);
    ASSERT_FALSE(rows.empty());
    // Cleared after the modules were priced, since that places copies too. The single step counted
    // below then comes from Place alone.
    RuntimeUndo::ClearHistory(true, true);

    // Wall coordinates have their origin in the middle, so -1.2 starts a 2.40 row that ends near
    // +1.2, and minus the vertical extent is the floor.
    const std::vector<KorvanProduct*> placed =
        SpanFiller::Place(rows.front(), wall, -1.2f, -wall.extents().y);
    Frames(2);
    ASSERT_EQ(placed.size(), rows.front().modules.size());
    float left = -1.2f;
    for (KorvanProduct* product : placed) {
        // Each footprint must start where the one before ended. An 80 cm module at -1.2 ends at
        // -0.4, and the next begins there, without gap or overlap.
        SurfaceCollider& footprint = *product->surfaceCollider();
        EXPECT_NEAR(footprint.rect.xMin(), left, 1e-3f) << product->GetKey();
        EXPECT_FALSE(footprint.CollidesWithAnything(true)) << product->GetKey();
        left = footprint.rect.xMax();
    }
    EXPECT_NEAR(left, -1.2f + rows.front().width, 1e-3f);
    const std::vector<std::string> before = OrderLines();
    EXPECT_FALSE(before.empty());
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);

    RuntimeUndo::Undo();
    EXPECT_TRUE(OrderLines().empty()) << Testing::Joined(OrderLines());
    RuntimeUndo::Redo();
    // Compares order lines and not pointers, so redo may bring the products back as new objects.
    EXPECT_EQ(OrderLines(), before);
}

TEST_F(SpanFillerTest, TheFreeStretchesOfAWallLeaveOutWhatStandsInTheBand) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    Surface& wall = *world.Find("Room/Walls/Back/surface")->GetComponent<Surface>();
    const float end = wall.extents().x;
    const float floor = -wall.extents().y;
    using Stretches = std::vector<std::pair<float, float>>;
    // Takes the band's lower and upper edge in wall coordinates and returns the free stretches as
    // pairs of left and right.
    const auto stretches = [&](float bottom, float top) {
        Stretches found;
        for (const SpanFiller::Stretch& each : SpanFiller::FreeStretches(wall, bottom, top))
            found.emplace_back(each.left, each.right);
        return found;
    };
    EXPECT_EQ(stretches(floor, floor + 0.9f), (Stretches{{-end, end}})) << "an empty wall";

    // A floor row of two cabinets from the left end, and a wall cabinet higher up.
    const std::vector<SpanFiller::Row> rows =
        SpanFiller::Propose(Modules(SpanFiller::Kind::Floor), 1.60f, 0.0f);
    ASSERT_FALSE(rows.empty());
    // With zero tolerance any proposed row is 1.60 wide, so the choice of the last one does not
    // affect the free width.
    SpanFiller::Place(rows.back(), wall, -end, floor);
    KorvanProduct& high = Place(Template("lunde_wall_cabinet_60"));
    high.surfaceCollider()->SetSurface(&wall);
    // Centred on x = 0, so the 60 cm wide cabinet covers -0.3 to 0.3, the inner edges expected of
    // the two upper stretches.
    high.surfaceCollider()->SetPosition({0, floor + 1.6f});
    Frames(2);
    // This band ends at 0.9 m, below the wall cabinet, so just the floor row takes width from it
    // and one stretch remains to its right.
    const Stretches low = stretches(floor, floor + 0.9f);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_NEAR(low[0].first, -end + 1.60f, 1e-3f);
    EXPECT_NEAR(low[0].second, end, 1e-3f);
    const Stretches upper = stretches(floor + 1.5f, floor + 2.0f);
    ASSERT_EQ(upper.size(), 2u);
    EXPECT_NEAR(upper[0].second, -0.3f, 1e-3f);
    EXPECT_NEAR(upper[1].first, 0.3f, 1e-3f);
}

}  // namespace
