/*
 * Opens an authored table layout, lets UITablePlus place its children and compares their local
 * positions with hand-worked numbers. The fixture's accessors look objects up by path, so a test
 * can change fields on the live table and call Reposition() to see the effect. The first test
 * sweeps columns, padding, direction and cell alignment; the others start from the authored
 * settings and cover placement without an explicit call, scaled and inactive children, the pivot
 * and springs.
 */
#include "ui/UITablePlus.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/SpringPosition.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

using Engine::Pivot;
using Engine::TableDirection;

// The table layout: children "wide" 100 x 40, "narrow" 50 x 30 and "middle" 80 x 20, all
// centred on their origins, padding (10, 5), and an inactive 500 x 500 "hidden" at (7, 8).
class UITablePlusTest : public ::testing::Test, public Testing::UiScene {
protected:
    UITablePlusTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("table"); }

    [[nodiscard]] UITablePlus& Table() { return Get<UITablePlus>("table"); }
    [[nodiscard]] glm::vec3 Position(const std::string& child) {
        return At("table/" + child).transform.localPosition;
    }
};

constexpr float kTolerance = 1e-3f;

void ExpectAt(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// One set of table settings and the x and y expected for the three active children; a columns
// value of 0 means one unbroken row.
struct PlacementCase {
    const char* name;
    int columns;
    bool removeFirstSpace;
    TableDirection direction;
    Pivot cellAlignment;
    glm::vec2 wide;
    glm::vec2 narrow;
    glm::vec2 middle;
};

TEST_F(UITablePlusTest, PlacesCellsByColumnWidthRowHeightAndPadding) {
    // A column takes its widest cell plus twice the x padding. In the flush row the second column
    // starts at 100 + 20 = 120, so the narrow centre is 120 + 25 = 145; the third starts at 120 +
    // 50 + 20 = 190, which puts middle at 190 + 40 = 230. The padded variant adds (10, -5) to
    // every cell.
    const std::vector<PlacementCase> cases{
        {"one row, flush",
         0,
         true,
         TableDirection::Down,
         Pivot::TopLeft,
         {50, -20},
         {145, -15},
         {230, -10}},
        {"one row, padded",
         0,
         false,
         TableDirection::Down,
         Pivot::TopLeft,
         {60, -25},
         {155, -20},
         {240, -15}},
        // The third child starts the second row at xOffset 0, below a 40 high row and 2 py.
        {"two columns",
         2,
         true,
         TableDirection::Down,
         Pivot::TopLeft,
         {50, -20},
         {145, -15},
         {40, -60}},
        // Right aligned in the 100 wide first column; bottom aligned in the 40 high first row.
        {"two columns, bottom right",
         2,
         true,
         TableDirection::Down,
         Pivot::BottomRight,
         {50, -20},
         {145, -25},
         {60, -60}},
        // Rows grow upward; removeFirstSpace lowers every cell by py.
        {"upward, flush",
         2,
         true,
         TableDirection::Up,
         Pivot::TopLeft,
         {50, 20},
         {145, 25},
         {40, 60}},
        {"upward, padded",
         2,
         false,
         TableDirection::Up,
         Pivot::TopLeft,
         {60, 25},
         {155, 30},
         {50, 65}},
    };
    // The cases share one table, so the numbers also show that a placement does not build on the
    // positions left by the previous one.
    for (const PlacementCase& placement : cases) {
        SCOPED_TRACE(placement.name);
        Table().columns = placement.columns;
        Table().removeFirstSpace = placement.removeFirstSpace;
        Table().direction = placement.direction;
        Table().cellAlignment = placement.cellAlignment;
        Table().Reposition();
        ExpectAt(Position("wide"), glm::vec3(placement.wide, 0), "wide");
        ExpectAt(Position("narrow"), glm::vec3(placement.narrow, 0), "narrow");
        ExpectAt(Position("middle"), glm::vec3(placement.middle, 0), "middle");
    }
}

TEST_F(UITablePlusTest, TheLayoutPhasePlacesTheAuthoredTableFlushAndKeepsZ) {
    EXPECT_TRUE(Table().removeFirstSpace) << "flush by default";
    ExpectAt(Position("wide"), glm::vec3(50, -20, 0), "wide");
    ExpectAt(Position("hidden"), glm::vec3(7, 8, 0), "an inactive child takes no cell");

    Engine::Transform& middle = At("table/middle").transform;
    // Only z changes here, so the 3 must survive the next placement.
    middle.SetLocalPosition({middle.localPosition.x, middle.localPosition.y, 3});
    // At scale 2 narrow takes 100 x 60, so the third column starts at 120 + 100 + 20 = 240 and the
    // centre of middle lands on 280; its y stays -10 because it is top aligned.
    At("table/narrow").transform.SetLocalScale({2, 2, 1});
    Table().Reposition();
    ExpectAt(Position("middle"), glm::vec3(280, -10, 3), "the cell box is scaled");
}

TEST_F(UITablePlusTest, ACentredPivotMovesEveryDirectChildAndSpringTargets) {
    // The spring is disabled, yet its target still takes the pivot shift, while narrow itself
    // keeps the (145, -15) of its cell.
    auto& spring = Engine::SpringPosition::Begin(At("table/narrow"), {0, 0, 0}, 10);
    spring.SetEnabled(false);
    Table().pivot = Pivot::Center;
    Table().Reposition();
    // The placed block spans x 0..270 and y -40..0: the centre moves by (-135, +20).
    ExpectAt(Position("wide"), glm::vec3(-85, 0, 0), "wide");
    ExpectAt(Position("middle"), glm::vec3(95, 10, 0), "middle");
    ExpectAt(Position("hidden"), glm::vec3(-128, 28, 0), "children outside the list move too");
    ExpectAt(Position("narrow"), glm::vec3(145, -15, 0), "a spring's target moves instead");
    ExpectAt(spring.target, glm::vec3(-135, 20, 0), "spring target");
}

}  // namespace
