#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Grid.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpringPosition.h"
#include "platform/ui/Table.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"
#include "support/TestWorld.h"

namespace {

using Engine::Grid;
using Engine::Pivot;
using Engine::SceneObject;
using Engine::Table;

constexpr float kTolerance = 1e-4f;

class LayoutTest : public ::testing::Test, public Testing::TestWorld {
protected:
    void SetUp() override {
        root = &world.CreateObject("ui");
        root->AddComponent<Engine::UiRoot>();
        holder = &world.CreateObject("layout", root);
    }

    // A child with a widget of the given size, centred on its origin.
    SceneObject& AddCell(const std::string& name, float width, float height) {
        SceneObject& child = world.CreateObject(name, holder);
        auto& widget = child.AddComponent<Engine::Widget>();
        widget.width = width;
        widget.height = height;
        return child;
    }
    [[nodiscard]] glm::vec2 PositionOf(std::size_t child) const {
        const glm::vec3 p = holder->GetChild(child).transform.localPosition;
        return {p.x, p.y};
    }
    void ExpectPositions(const std::vector<glm::vec2>& expected, const char* what) const {
        ASSERT_EQ(holder->GetChildCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(PositionOf(i).x, expected[i].x, kTolerance) << what << ", child " << i;
            EXPECT_NEAR(PositionOf(i).y, expected[i].y, kTolerance) << what << ", child " << i;
        }
    }

    SceneObject* root = nullptr;
    SceneObject* holder = nullptr;
};

TEST_F(LayoutTest, GridPlacesChildrenInEqualCells) {
    struct Case {
        const char* what;
        Engine::GridArrangement arrangement;
        Pivot pivot;
        std::vector<glm::vec2> positions;
    };
    const Case cases[] = {
        {"rows",
         Engine::GridArrangement::Horizontal,
         Pivot::TopLeft,
         {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
        {"columns",
         Engine::GridArrangement::Vertical,
         Pivot::TopLeft,
         {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
        // The block of 2 x 3 cell origins is 100 x 100; its middle moves to the origin.
        {"rows around the centre",
         Engine::GridArrangement::Horizontal,
         Pivot::Center,
         {{-50, 50}, {50, 50}, {-50, 0}, {50, 0}, {-50, -50}}},
        {"rows from the bottom right",
         Engine::GridArrangement::Horizontal,
         Pivot::BottomRight,
         {{-100, 100}, {0, 100}, {-100, 50}, {0, 50}, {-100, 0}}},
    };
    for (int i = 0; i < 5; ++i) {
        AddCell("cell" + std::to_string(i), 80, 40);
    }
    Grid& grid = holder->AddComponent<Grid>();
    grid.cellWidth = 100;
    grid.cellHeight = 50;
    grid.maxPerLine = 2;
    for (const Case& c : cases) {
        grid.arrangement = c.arrangement;
        grid.pivot = c.pivot;
        grid.Reposition();
        ExpectPositions(c.positions, c.what);
    }
}

TEST_F(LayoutTest, GridLeavesInactiveChildrenOutAndSortsByName) {
    AddCell("b", 10, 10);
    AddCell("hidden", 10, 10).SetActive(false);
    AddCell("a", 10, 10);
    Grid& grid = holder->AddComponent<Grid>();
    grid.cellWidth = 100;
    grid.sorting = Engine::LayoutSorting::Alphabetic;
    int repositioned = 0;
    grid.onReposition.AddListener([&repositioned] { ++repositioned; });
    holder->GetChild(1).transform.SetLocalPosition({7, 7, 0});
    // Enabling a layout asks for a reposition in the next layout phase.
    Frame();
    EXPECT_EQ(repositioned, 1);
    ExpectPositions({{100, 0}, {7, 7}, {0, 0}}, "a before b, the hidden child untouched");
    Frame();
    EXPECT_EQ(repositioned, 1) << "nothing pending";
}

TEST_F(LayoutTest, TablePlacesCellsByTheirContent) {
    struct Case {
        const char* what;
        int columns;
        Engine::TableDirection direction;
        Pivot cellAlignment;
        glm::vec2 padding;
        std::vector<glm::vec2> positions;
    };
    // Cells of 100 x 30, 50 x 20 and 80 x 40, each centred on its child's origin.
    const Case cases[] = {
        // One padding before the first cell; cells two paddings apart.
        {"one row",
         0,
         Engine::TableDirection::Down,
         Pivot::TopLeft,
         {10, 5},
         {{60, -20}, {155, -15}, {240, -25}}},
        // The third child starts the second row, at x offset 0, below the row's 30 pixels.
        {"two columns",
         2,
         Engine::TableDirection::Down,
         Pivot::TopLeft,
         {0, 0},
         {{50, -15}, {125, -10}, {40, -50}}},
        {"two columns upwards",
         2,
         Engine::TableDirection::Up,
         Pivot::TopLeft,
         {0, 0},
         {{50, 15}, {125, 20}, {40, 50}}},
        // Centred in their column and row: the 80-wide cell in the 100-wide column.
        {"two columns centred",
         2,
         Engine::TableDirection::Down,
         Pivot::Center,
         {0, 0},
         {{50, -15}, {125, -15}, {50, -50}}},
    };
    AddCell("wide", 100, 30);
    AddCell("small", 50, 20);
    AddCell("tall", 80, 40);
    Table& table = holder->AddComponent<Table>();
    for (const Case& c : cases) {
        table.columns = c.columns;
        table.direction = c.direction;
        table.cellAlignment = c.cellAlignment;
        table.padding = c.padding;
        table.Reposition();
        ExpectPositions(c.positions, c.what);
    }
}

TEST_F(LayoutTest, TablePivotMovesEveryDirectChild) {
    AddCell("wide", 100, 30);
    AddCell("small", 50, 20);
    AddCell("tall", 80, 40);
    SceneObject& hidden = AddCell("hidden", 10, 10);
    hidden.SetActive(false);
    SceneObject& sprung = AddCell("sprung", 10, 10);
    sprung.SetActive(false);
    auto& spring = sprung.AddComponent<Engine::SpringPosition>();
    spring.target = {5, 5, 0};
    Table& table = holder->AddComponent<Table>();
    table.padding = {10, 5};
    table.pivot = Pivot::Center;
    table.Reposition();
    // Placed as in the one-row case, the visible widgets span 270 x 40 pixels; everything moves
    // back by half of that. Children outside the list move too, springs by their target.
    ExpectPositions(
        {{60 - 135, -20 + 20}, {155 - 135, -15 + 20}, {240 - 135, -25 + 20}, {-135, 20}, {0, 0}},
        "centred");
    EXPECT_NEAR(spring.target.x, 5 - 135, kTolerance);
    EXPECT_NEAR(spring.target.y, 5 + 20, kTolerance);
}

TEST_F(LayoutTest, TableKeptWithinItsPanel) {
    auto& panel = holder->AddComponent<Engine::Panel>();
    panel.width = 200;
    panel.height = 100;
    SceneObject& tableObject = world.CreateObject("table", holder);
    tableObject.transform.SetLocalPosition({80, 40, 0});
    SceneObject& cell = world.CreateObject("cell", &tableObject);
    auto& widget = cell.AddComponent<Engine::Widget>();
    widget.width = 50;
    widget.height = 20;
    Table& table = tableObject.AddComponent<Table>();
    table.keepWithinPanel = true;
    table.Reposition();
    // The cell spans x 80..130 in the panel, whose right edge is at 100.
    EXPECT_EQ(table.GetPanel(), &panel);
    EXPECT_NEAR(tableObject.transform.localPosition.x, 50, kTolerance);
    EXPECT_NEAR(tableObject.transform.localPosition.y, 40, kTolerance);
}

}  // namespace
