// The dimension lines: what they measure, where they stand and how they are labelled; and the
// scale copy.

#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "core/CopyScale.h"
#include "core/Measurer.h"
#include "core/Product.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "support/TestWorld.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"

using StandardConfigurator::Measurer;
using StandardConfigurator::Product;

namespace {

// A point separator and two decimals, whatever the machine's locale.
struct PointLocale : std::numpunct<char> {
    char do_decimal_point() const override { return '.'; }
};
// Only the separator is replaced. Digit grouping stays at the standard default of none, so
// thousands are not split.
struct CommaLocale : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Builds a complete Measurer by hand: four lines, each a container with two sprite halves and a
// label. Tests then add boxes and compare label texts, positions and widths.
class MeasurerTest : public ::testing::Test, public Testing::TestWorld {
protected:
    MeasurerTest() {
        // The locale is shared by all measurers, so setting it for each test also undoes the comma
        // locale another test leaves behind. std::locale takes ownership of the facet, hence the
        // plain `new`.
        Measurer::SetLocale(std::locale(std::locale::classic(), new PointLocale));
        Engine::SceneObject& object = world.CreateObject("Measurer");
        // Kept inactive until every line has its container, sprites and label, so the component
        // does not start with null parts.
        object.SetActive(false);
        measurer = &object.AddComponent<Measurer>();
        for (auto [line, name] :
             {std::pair{&measurer->left, "left"}, std::pair{&measurer->right, "right"},
              std::pair{&measurer->top, "top"}, std::pair{&measurer->bottom, "bottom"}}) {
            Engine::SceneObject& container = world.CreateObject(name, &object);
            line->container = &container;
            Engine::SceneObject& a = world.CreateObject("a", &container);
            // The halves begin 50 to either side of the middle, which leaves the gap of 100 that
            // the width checks subtract.
            a.transform.SetLocalPosition({-50, 0, 0});
            line->a = &a.AddComponent<Engine::Sprite>();
            Engine::SceneObject& b = world.CreateObject("b", &container);
            b.transform.SetLocalPosition({50, 0, 0});
            // Twice the scale of the first half, so this sprite needs half the width to look
            // equally long.
            b.transform.SetLocalScale({2, 1, 1});
            line->b = &b.AddComponent<Engine::Sprite>();
            line->label = &world.CreateObject("label", &container).AddComponent<Engine::Label>();
        }
        object.SetActive(true);
        Frame();
    }

    // A product whose one box spans [x0, x1] x [y0, y1] x [-0.3, 0.3].
    Product& Box(float x0, float x1, float y0, float y1) {
        Engine::SceneObject& object = world.CreateObject("product");
        // The mesh is centred on its object, so the object goes to the middle of the requested
        // span.
        object.transform.SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        Product& product = object.AddComponent<Product>();
        Engine::MeshRenderer& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.mesh.kind = Engine::MeshShapeKind::Box;
        renderer.mesh.size = {x1 - x0, y1 - y0, 0.6f};
        return product;
    }
    // Reads the containers' own flags, one horizontal and one vertical line, and not the
    // Measurer's `on`, which can be true while no line is visible.
    [[nodiscard]] bool LinesShown() const {
        return measurer->top.container->IsActiveSelf() && measurer->left.container->IsActiveSelf();
    }

    Measurer* measurer = nullptr;
};

TEST_F(MeasurerTest, StartsHiddenAndLabelsWidthAndHeightFromTheFloor) {
    EXPECT_FALSE(LinesShown());
    EXPECT_FALSE(measurer->on);
    struct Case {
        const char* name;
        float x0, x1, y0, y1;
        const char* width;
        const char* height;
    };
    // Width is the box's extent, but height runs from the floor to its top edge: the shelf from
    // 1.0 to 1.4 m reads 140 cm, not 40.
    const Case cases[] = {
        {"a cabinet on the floor", -0.4f, 0.4f, 0, 0.6f, "80.00 cm", "60.00 cm"},
        {"a shelf hanging 1.0 to 1.4 m up", 0, 0.6f, 1.0f, 1.4f, "60.00 cm", "140.00 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Product& product = Box(c.x0, c.x1, c.y0, c.y1);
        measurer->Show();
        EXPECT_TRUE(LinesShown());
        EXPECT_EQ(measurer->top.label->GetText(), c.width);
        EXPECT_EQ(measurer->bottom.label->GetText(), c.width);
        EXPECT_EQ(measurer->left.label->GetText(), c.height);
        EXPECT_EQ(measurer->right.label->GetText(), c.height);
        measurer->Hide();
        // Removed at once, because no frame runs between the cases and a leftover box would widen
        // the next measurement.
        world.DestroyImmediate(product.GetObject());
    }
}

TEST_F(MeasurerTest, LinesStandAroundTheBoxInMillimetres) {
    Product& cabinet = Box(0.2f, 1.0f, 0, 0.6f);
    measurer->Toggle();
    ASSERT_TRUE(measurer->on);
    const glm::vec3 at = measurer->GetTransform().GetPosition();
    // The middle of the box: (0.2 + 1.0) / 2.
    EXPECT_NEAR(at.x, 0.6f, 1e-5f);
    EXPECT_NEAR(at.y, 0, 1e-5f);
    EXPECT_NEAR(at.z, -0.29f, 1e-5f) << "1 cm in front of the front face";
    const auto near = [](const glm::vec3& actual, const glm::vec3& expected) {
        return glm::all(glm::lessThan(glm::abs(actual - expected), glm::vec3(1e-2f)));
    };
    // Containers are placed in millimetres relative to the Measurer, 160 beyond the box: 600 + 160
    // = 760 above it and 400 + 160 = 560 to each side, with the side lines at half the height,
    // 300.
    EXPECT_TRUE(near(measurer->top.container->transform.localPosition, {0, 760, 0}));
    EXPECT_TRUE(near(measurer->left.container->transform.localPosition, {-560, 300, 0}));
    EXPECT_TRUE(near(measurer->right.container->transform.localPosition, {560, 300, 0}));
    EXPECT_TRUE(near(measurer->bottom.container->transform.localPosition, {0, 0.01f, -600}));
    // 800 mm less the 100 between the halves: 350 each, the second at twice the scale.
    EXPECT_EQ(measurer->top.a->width, 350);
    EXPECT_EQ(measurer->top.b->width, 175);
    // The vertical lines follow the same sum with the height: (600 - 100) / 2 = 250.
    EXPECT_EQ(measurer->left.a->width, 250);
    measurer->Toggle();
    EXPECT_FALSE(LinesShown());

    // Smaller than the gap between the halves: they shrink to nothing, not below it.
    world.DestroyImmediate(cabinet.GetObject());
    // 50 mm wide and 40 mm high: taking off the gap of 100 would leave -25 and -30 for each half.
    Box(2.0f, 2.05f, 0, 0.04f);
    measurer->Toggle();
    EXPECT_GE(measurer->top.a->width, 0);
    EXPECT_GE(measurer->left.b->width, 0);
    measurer->Toggle();
    EXPECT_FALSE(LinesShown());
}

TEST_F(MeasurerTest, OnlyVisibleProductsCountAndRefreshFollowsThem) {
    measurer->Show();
    EXPECT_FALSE(LinesShown()) << "nothing in the room: no lines";
    // `on` records that measuring was asked for, not that something is shown, so lines can appear
    // once a product turns up.
    EXPECT_TRUE(measurer->on);
    Product& wide = Box(-1, 1, 0, 0.5f);
    // Lies within the wide box, so it adds nothing to the total until that one is hidden; then the
    // width drops from 200 to 60 cm.
    Product& small = Box(-0.3f, 0.3f, 0, 0.5f);
    Measurer::Refresh();
    EXPECT_EQ(measurer->top.label->GetText(), "200.00 cm");
    wide.GetObject().SetActive(false);
    Measurer::Refresh();
    EXPECT_EQ(measurer->top.label->GetText(), "60.00 cm");
    measurer->Hide();
    small.GetObject().SetActive(false);
    Measurer::Refresh();
    EXPECT_EQ(measurer->top.label->GetText(), "60.00 cm") << "a hidden measurer is not refreshed";
}

TEST_F(MeasurerTest, UndoAndRedoOfADropRefreshTheShownLines) {
    Box(-0.3f, 0.3f, 0, 0.5f);
    Product& wide = Box(-1, 1, 0, 0.5f);
    // Recording only stores the command for a product already in the room, so the first
    // measurement still includes the wide box.
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<StandardConfigurator::SpawnCommand>(wide));
    measurer->Show();
    EXPECT_EQ(measurer->top.label->GetText(), "200.00 cm");
    // The test makes no Refresh call here or after Redo: the undo history has to trigger it, or
    // the label would keep its old text.
    StandardConfigurator::RuntimeUndo::Undo();
    EXPECT_EQ(measurer->top.label->GetText(), "60.00 cm");
    StandardConfigurator::RuntimeUndo::Redo();
    EXPECT_EQ(measurer->top.label->GetText(), "200.00 cm");
}

TEST_F(MeasurerTest, TheLocaleGivesTheDecimalSeparator) {
    EXPECT_EQ(Measurer::FormatCentimetres(80), "80.00 cm");
    // Replaces the locale the fixture set, and takes effect on the very next call.
    Measurer::SetLocale(std::locale(std::locale::classic(), new CommaLocale));
    EXPECT_EQ(Measurer::FormatCentimetres(80), "80,00 cm");
    // Four digits before the comma show that no thousands separator is inserted.
    EXPECT_EQ(Measurer::FormatCentimetres(1234.5f), "1234,50 cm");
}

TEST(CopyScaleTest, FollowsItsTargetsScaleEveryFrame) {
    Testing::TestWorld scene;
    Engine::SceneObject& target = scene.world.CreateObject("target");
    auto& copy = scene.world.CreateObject("copy").AddComponent<StandardConfigurator::CopyScale>();
    copy.target = &target;
    // Three different factors, so a swapped or repeated axis would show up.
    target.transform.SetLocalScale({2, 3, 4});
    // The copy is made by the frame update, so the new scale arrives only once a frame has run.
    scene.Frame();
    EXPECT_EQ(copy.GetTransform().localScale, glm::vec3(2, 3, 4));
}

}  // namespace
