// The product inspector: switching between products with the close animation, the header and
// breadcrumbs of the support chain, the finish blocks it lays out from pools, the remove button,
// the floating hinge and variant buttons, and the keys.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "furniture/HingeBlocker.h"
#include "platform/input/Key.h"
#include "platform/ui/UiEventSystem.h"
#include "support/LogCapture.h"
#include "ui/InspectorScene.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace Ui;
using StandardConfigurator::RuntimeUndo;

namespace {

// Adds the readers that the tests share to the inspector scene. The scene supplies the inspector
// with its parts, makes products with Cabinet and BoxOn, and selects them with Click; the tests
// expect the product to be shown as soon as Click returns.
class ProductInspectorTest : public ::testing::Test, public Testing::InspectorScene {
protected:
    // The header's text, then each breadcrumb's text with "*" when it is in the bold font.
    [[nodiscard]] std::vector<std::string> HeaderAndCrumbs() const {
        std::vector<std::string> texts;
        const auto describe = [this](const MaterialButton& entry) {
            const Engine::Label& label = *entry.label;
            // The font is compared by identity with the panel's bold font, so another font that
            // looks bold would not count.
            return label.GetText() + (label.font.Get() == info->thickFont.Get() ? "*" : "");
        };
        texts.push_back(describe(*info->productHeader));
        for (const Engine::Ref<MaterialButton>& crumb : info->breadcrumbs)
            texts.push_back(describe(*crumb));
        return texts;
    }
    // Compares axis by axis, so a failure names the axis that is off: 0 is x, 1 is y, 2 is z.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "axis " << i;
    }
    // The blocks in use, in layout order. Plain pointers are returned so that a test can tell
    // whether a rebuild used the same objects.
    [[nodiscard]] std::vector<MaterialSelector*> Blocks() const {
        std::vector<MaterialSelector*> blocks;
        for (const auto& block : inspector->materialSelector.items)
            blocks.push_back(block.Get());
        return blocks;
    }
};

TEST_F(ProductInspectorTest, AnotherProductIsShownAfterTheCloseAnimation) {
    KorvanProduct& a = Cabinet(0);
    KorvanProduct& b = Cabinet(1);
    Click(a);
    ASSERT_EQ(Shown(), &a);

    // The shown product again: nothing closes.
    inspector->OnClickProduct(a);
    Frame();
    EXPECT_EQ(Shown(), &a);

    // Two fields track the switch: currentProduct is the one asked for and changes at once, while
    // activeProduct is the one whose content is on screen and follows when the close animation
    // ends.
    inspector->OnClickProduct(b);
    Frame();
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_EQ(inspector->activeProduct.Get(), &a) << "the content changes only after closing";
    EXPECT_EQ(inspector->currentProduct.Get(), &b);
    Settle();
    EXPECT_EQ(Shown(), &b);
    // A product with no parent product is its own root, so the header names it, in bold.
    EXPECT_EQ(HeaderAndCrumbs()[0], "Cabinet 50*");
}

TEST_F(ProductInspectorTest, AClickDuringTheCloseAnimationOpensThatProductAtOnce) {
    KorvanProduct& a = Cabinet(0);
    KorvanProduct& b = Cabinet(1);
    KorvanProduct& c = Cabinet(2);
    Click(a);
    inspector->OnClickProduct(b);
    // Far enough to be closing but not yet closed, which the assertion below confirms.
    Frames(3);
    ASSERT_FALSE(inspector->IsOpen());

    // No frame runs between this call and the check, so the third product must be shown within the
    // call itself.
    inspector->OnClickProduct(c);
    EXPECT_EQ(Shown(), &c);
    // The end of the first close animation finds nothing to do.
    Settle();
    // If the end of the interrupted animation still did its work, the inspector would close or
    // change here.
    EXPECT_EQ(Shown(), &c);
    EXPECT_EQ(inspector->currentProduct.Get(), &c);
}

TEST_F(ProductInspectorTest, ClosingClearsTheSelection) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the fixture and
        // the cabinet come in as arguments.
        void (*close)(ProductInspectorTest&, KorvanProduct&);
    };
    const Case cases[] = {
        {"a click on nothing",
         [](ProductInspectorTest& t, KorvanProduct&) { t.clicks->onClickNothing.Invoke(); }},
        {"Esc",
         [](ProductInspectorTest& t, KorvanProduct&) {
             // Keys are read frame by frame, so one must run while the key is down.
             t.input.KeyDown(Engine::Key::Escape);
             t.Frame();
             t.input.KeyUp(Engine::Key::Escape);
         }},
        {"the product hidden",
         [](ProductInspectorTest&, KorvanProduct& p) { p.GetObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KorvanProduct& cabinet = Cabinet();
        Click(cabinet);
        ASSERT_EQ(Shown(), &cabinet);
        // Makes sure the buttons were visible, as the check that they are hidden would otherwise
        // prove nothing.
        ASSERT_TRUE(hingeSelector->GetObject().IsActiveSelf());
        c.close(*this, cabinet);
        Settle();
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(inspector->currentProduct.Get(), nullptr);
        EXPECT_FALSE(hingeSelector->GetObject().IsActiveSelf());
        EXPECT_FALSE(visualToggle->GetObject().IsActiveSelf());
        // Gone at once, so the next round starts with a cabinet of its own, even after the case
        // that hides it.
        world.DestroyImmediate(cabinet.GetObject());
    }
}

TEST_F(ProductInspectorTest, HeaderIsTheRootAndTheCrumbsTheLastTwoOfTheChain) {
    // A chain of four: the cabinet carries the first box, which carries the second, which carries
    // the third.
    KorvanProduct& cabinet = Cabinet();
    KorvanProduct& first = BoxOn(cabinet);
    KorvanProduct& second = BoxOn(first);
    KorvanProduct& third = BoxOn(second);
    // The fallback text is what the header and crumbs show, so distinct names make the chain
    // readable in the expectations.
    first.key.fallback = "Box 1";
    second.key.fallback = "Box 2";
    third.key.fallback = "Box 3";
    struct Case {
        KorvanProduct* product;
        std::vector<std::string> expected;
    };
    // For the third box the chain is Cabinet, Box 1, Box 2, Box 3: the header takes the root, the
    // crumbs take the last two, and Box 1 drops out. The bold entry is the shown product.
    const Case cases[] = {
        {&cabinet, {"Cabinet 50*"}},
        {&first, {"Cabinet 50", "Box 1*"}},
        {&second, {"Cabinet 50", "Box 1", "Box 2*"}},
        {&third, {"Cabinet 50", "Box 2", "Box 3*"}},
        // Fewer crumbs than before: the surplus goes, the rest are reused.
        {&first, {"Cabinet 50", "Box 1*"}},
    };
    std::vector<MaterialButton*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.back());
        Click(*c.product);
        ASSERT_EQ(Shown(), c.product);
        EXPECT_EQ(HeaderAndCrumbs(), c.expected);
        // The cabinet alone has no crumbs, and taking the front of an empty list is not allowed.
        if (!info->breadcrumbs.empty()) {
            MaterialButton* firstCrumb = info->breadcrumbs.front().Get();
            if (!seen.empty()) {
                EXPECT_EQ(firstCrumb, seen.front()) << "the first crumb is reused";
            }
            seen.push_back(firstCrumb);
        }
    }
    // Gives the surplus crumb a frame to leave the table before the children are counted.
    Frame();
    // Only the template and the one crumb in use remain under the table.
    EXPECT_EQ(info->breadcrumbTable->GetObject().GetChildCount(), 2u);

    // A crumb opens the inspector on its product.
    Click(third);
    // With the third box shown the crumbs are Box 2 and Box 3, so the first one leads to the
    // second box. The header below leads to the root.
    info->breadcrumbs.front()->button->Click();
    Settle();
    EXPECT_EQ(Shown(), &second);
    info->productHeader->button->Click();
    Settle();
    EXPECT_EQ(Shown(), &cabinet);
}

TEST_F(ProductInspectorTest, FinishBlocksStackUnderTheirGroupTitles) {
    KorvanProduct& cabinet = Cabinet();
    Click(cabinet);
    // Group 0 "Carcass": its title, then one titled block of four finishes (2 rows).
    // Group 1 has no name: an untitled block of two, then the titled glass block of one.
    ASSERT_EQ(inspector->materialHeaders.items.size(), 1u);
    const Engine::Label& title = *inspector->materialHeaders.items[0];
    EXPECT_EQ(title.GetText(), "Carcass");
    EXPECT_EQ(title.GetTransform().localPosition.y, 0);
    // Positions count downwards from zero as negative y. A position is the top of the grid, below
    // its own title, while the height includes that title.
    struct Expected {
        int group;
        std::size_t buttons;
        float y, height;
        std::string label;
    };
    // A group title takes 50 and a block title 40. The first block starts at 50, so its grid lies
    // at 90, and its height of 390 ends it at 440. The untitled block runs from there to 640. The
    // glass block's title moves its grid to 680, and its height is 40 + 200.
    const Expected expected[] = {
        {0, 4, -(50 + 40), 440 - 50, "Wood"},
        {1, 2, -440, 200, ""},
        {1, 1, -(640 + 40), 240, "Glass"},
    };
    const std::vector<MaterialSelector*> blocks = Blocks();
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(blocks.size(), std::size(expected));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const MaterialSelector& block = *blocks[i];
        EXPECT_EQ(block.group, expected[i].group);
        EXPECT_EQ(block.buttons.items.size(), expected[i].buttons);
        EXPECT_FLOAT_EQ(block.GetTransform().localPosition.y, expected[i].y);
        EXPECT_FLOAT_EQ(block.GetHeight(), expected[i].height);
        EXPECT_EQ(block.label->GetObject().IsActiveSelf(), !expected[i].label.empty());
        EXPECT_EQ(block.label->GetText(), expected[i].label);
    }
}

TEST_F(ProductInspectorTest, RebuildingTakesBlocksAndButtonsFromThePools) {
    KorvanProduct& a = Cabinet(0);
    KorvanProduct& b = Cabinet(1);
    Click(a);
    std::vector<MaterialSelector*> before = Blocks();
    // The pools may hand the blocks out in another order, so the sets are compared rather than the
    // sequences.
    std::sort(before.begin(), before.end());
    Engine::SceneObject& content = *before.front()->GetObject().GetParent();
    // Counts the children that are hidden as well, so a spare block left behind by a rebuild would
    // show up.
    const std::size_t objects = content.GetChildCount();
    // The other product is chosen in every round, because clicking the shown one again would
    // rebuild nothing.
    for (KorvanProduct* product : {&b, &a, &b}) {
        Click(*product);
        Frame();
        std::vector<MaterialSelector*> now = Blocks();
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, before);
        EXPECT_EQ(content.GetChildCount(), objects) << "no block or title made or lost";
        // Buttons left from the previous product would make this number grow with the rounds.
        EXPECT_EQ(Blocks()[0]->grid->GetObject().GetChildCount(), 4u + 1) << "the template and 4";
    }
    // A product with fewer finishes leaves the spare blocks pooled and hidden.
    KorvanProduct& box = BoxOn(a);
    Click(box);
    EXPECT_TRUE(Blocks().empty());
    for (MaterialSelector* block : before)
        EXPECT_FALSE(block->GetObject().IsActiveSelf());
}

TEST_F(ProductInspectorTest, FinishesTheDealerExcludesAreNotOffered) {
    // Set before the click, because the blocks are filled when the product is shown. The entries
    // are the finish ids behind a prefix: FINISH_16 takes out the finish with id 16.
    ExcludeFinishes({"FINISH_16", "FINISH_13"});
    Click(Cabinet());
    std::vector<std::vector<std::string>> shown;
    for (MaterialSelector* block : Blocks()) {
        std::vector<std::string> ids;
        for (const auto& finish : block->GetShownMaterials())
            ids.push_back(finish->id);
        shown.push_back(ids);
    }
    // Without the exclusion the blocks hold four, two and one: 13 is missing from the first, 16
    // from the second. The order of the others is kept.
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"11", "12", "14"}, {"15"}, {"17"}}));
}

TEST_F(ProductInspectorTest, TheRemoveButtonFollowsWhetherTheProductMayGo) {
    KorvanProduct& cabinet = Cabinet();
    struct Case {
        const char* name;
        bool locked;
        // Three states: no value means the box is in no group, otherwise the value says whether
        // its group may be taken off.
        std::optional<bool> groupDetachable;
        bool usable;
    };
    // The button is usable when the part is not locked and its group, if it has one, is
    // detachable. The last case shows that the lock outweighs a detachable group.
    const Case cases[] = {
        {"a free product", false, std::nullopt, true},
        {"locked to its parent", true, std::nullopt, false},
        {"in a detachable group", false, true, true},
        {"in a group that stays on", false, false, false},
        {"locked, in a detachable group", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KorvanProduct& box = BoxOn(cabinet);
        box.lockToParentProduct = c.locked;
        if (c.groupDetachable) {
            box.group.emplace();
            box.group->detachable = *c.groupDetachable;
        }
        Click(box);
        EXPECT_EQ(info->removeBtn->isEnabled, c.usable);
        world.DestroyImmediate(box.GetObject());
        // Lets the inspector notice that its product is gone before the next box is shown.
        Settle();
    }
}

TEST_F(ProductInspectorTest, RemoveAndTheEraseShortcutEraseTheShownProductAsOneStep) {
    KorvanProduct& cabinet = Cabinet();
    Click(cabinet);
    inspector->OnPressRemove();
    Settle();
    // Erasing switches the object off and does not destroy it, so the reference stays valid and a
    // single undo can bring the product back.
    EXPECT_FALSE(cabinet.GetObject().IsActiveInHierarchy());
    EXPECT_EQ(Shown(), nullptr);
    RuntimeUndo::Undo();
    EXPECT_TRUE(cabinet.GetObject().IsActiveInHierarchy());

    // A part locked to its parent stays.
    KorvanProduct& box = BoxOn(cabinet);
    box.lockToParentProduct = true;
    Click(box);
    // Called directly and not through the button, so the refusal must come from the method itself,
    // not merely from a disabled button.
    inspector->OnPressRemove();
    EXPECT_TRUE(box.GetObject().IsActiveInHierarchy());
}

TEST_F(ProductInspectorTest, HingeButtonsSitBesideTheProductsWidth) {
    struct Case {
        float width;
        float left, right;
    };
    // The values fit half the width at 1000 per unit, less 50: 0.5 gives 250 - 50 = 200 and 1.0
    // gives 500 - 50 = 450. For 0.1 that would be 0, which would put both buttons on the same
    // spot; they stay at 80 instead.
    const Case cases[] = {{0.5f, -200, 200}, {0.1f, -80, 80}, {1.0f, -450, 450}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        KorvanProduct& cabinet = Cabinet();
        // The cabinet is made 0.5 wide, so a width of 1.0 needs a scale of 2. Both parts are
        // scaled, because the width is that of their boxes together.
        for (const char* part : {"body", "front"}) {
            Engine::Transform& frame = cabinet.GetObject().Find(part)->transform;
            frame.SetLocalScale({c.width / 0.5f, frame.localScale.y, frame.localScale.z});
        }
        Click(cabinet);
        EXPECT_NEAR(hingeSelector->leftButton->GetTransform().localPosition.x, c.left, 1e-3f);
        EXPECT_NEAR(hingeSelector->rightButton->GetTransform().localPosition.x, c.right, 1e-3f);
        EXPECT_EQ(hingeSelector->leftButton->GetTransform().localPosition.y, 150);
        world.DestroyImmediate(cabinet.GetObject());
        Settle();
    }
}

TEST_F(ProductInspectorTest, HingeButtonsFollowTheProductAndFlipItAsOneUndoStep) {
    KorvanProduct& cabinet = Cabinet(0.5f);
    Click(cabinet);
    // The anchor: the top of the united boxes, centred, 0.05 inside the -z face.
    ExpectNear(hingeSelector->GetTransform().GetPosition(), {0.5f, 0.6f, -0.15f});
    cabinet.GetTransform().SetPosition({1.5f, 0, 0});
    // The buttons catch up in the next frame, not at the moment the product moves.
    Frame();
    ExpectNear(hingeSelector->GetTransform().GetPosition(), {1.5f, 0.6f, -0.15f});

    // Left-hinged: only the button to the right side is usable.
    EXPECT_FALSE(hingeSelector->leftButton->isEnabled);
    EXPECT_TRUE(hingeSelector->rightButton->isEnabled);
    hingeSelector->rightButton->Click();
    Frame();
    // A flip mirrors the product by a negative x scale, so the sign tells which side the hinge is
    // on.
    EXPECT_LT(cabinet.GetTransform().localScale.x, 0);
    EXPECT_TRUE(hingeSelector->leftButton->isEnabled);
    EXPECT_FALSE(hingeSelector->rightButton->isEnabled);
    // One undo must take back the whole flip, and a frame lets the buttons read the new side.
    RuntimeUndo::Undo();
    Frame();
    EXPECT_GT(cabinet.GetTransform().localScale.x, 0);
    EXPECT_TRUE(hingeSelector->rightButton->isEnabled);
    RuntimeUndo::Redo();
    // The scale is restored by the redo itself, so no frame is needed for this check.
    EXPECT_LT(cabinet.GetTransform().localScale.x, 0);
}

TEST_F(ProductInspectorTest, NoFlipWhereTheMirroredHingeWouldClash) {
    KorvanProduct& cabinet = Cabinet();
    Click(cabinet);
    // The blocker at x = -0.2 mirrors to +0.2, where another hinge sits.
    Engine::SceneObject& other = world.CreateObject("other hinge");
    other.transform.SetPosition({0.2f, 0.3f, 0.2f});
    other.AddComponent<HingeBlocker>();
    // Put on the button by the test, so that there is a colour from which the fading can be read.
    auto& disc = hingeSelector->rightButton->GetObject().AddComponent<Engine::Sprite>();
    Frame();
    // The left button is off because the cabinet already hinges there, the right one because of
    // the clash, so neither can be used.
    EXPECT_FALSE(hingeSelector->leftButton->isEnabled);
    EXPECT_FALSE(hingeSelector->rightButton->isEnabled);
    EXPECT_LT(disc.color.a, 0.5f) << "an unusable button is faded";
    // Moved 0.1 along x, away from the mirrored place at +0.2; that distance is enough to end the
    // clash.
    other.transform.SetPosition({0.3f, 0.3f, 0.2f});
    Frame();
    EXPECT_TRUE(hingeSelector->rightButton->isEnabled);
    EXPECT_FLOAT_EQ(disc.color.a, 1);
}

TEST_F(ProductInspectorTest, VariantButtonsStepThroughTheVariants) {
    // The box has a single variant and no hinge to flip, so it must show neither set of buttons.
    KorvanProduct& single = BoxOn(Cabinet(3));
    Click(single);
    EXPECT_FALSE(visualToggle->GetObject().IsActiveSelf()) << "one variant: no buttons";
    EXPECT_FALSE(hingeSelector->GetObject().IsActiveSelf());

    KorvanProduct& cabinet = Cabinet();
    Click(cabinet);
    ASSERT_TRUE(visualToggle->GetObject().IsActiveSelf());
    EXPECT_EQ(visualToggle->buttonPlus->GetTransform().localPosition, glm::vec3(200, 300, 0));
    EXPECT_TRUE(visualToggle->buttonPlus->isEnabled);
    // The steps do not wrap round: minus is off at the first variant and plus at the last. The
    // cabinet has two, so one of them is off at either end.
    EXPECT_FALSE(visualToggle->buttonMinus->isEnabled);
    // The child that the second variant shows; it must follow the index on the way forward and on
    // undo.
    Engine::SceneObject& framed = *cabinet.GetObject().Find("framed");
    visualToggle->buttonPlus->Click();
    EXPECT_EQ(cabinet.visualToggles.index, 1);
    EXPECT_TRUE(framed.IsActiveSelf());
    EXPECT_FALSE(visualToggle->buttonPlus->isEnabled);
    EXPECT_TRUE(visualToggle->buttonMinus->isEnabled);
    RuntimeUndo::Undo();
    EXPECT_EQ(cabinet.visualToggles.index, 0);
    EXPECT_FALSE(framed.IsActiveSelf());
    // No frame runs after the undo, so the buttons must be refreshed along with the index.
    EXPECT_TRUE(visualToggle->buttonPlus->isEnabled);
}

TEST_F(ProductInspectorTest, TabMovesTheFocusAndEnterPressesIt) {
    KorvanProduct& cabinet = Cabinet();
    KorvanProduct& box = BoxOn(cabinet);
    Click(box);
    Engine::UiEventSystem& events = Engine::UiEventSystem::Of(world);
    // One frame sees the key down and another sees it released, so that a second press of the same
    // key counts as new.
    const auto press = [this](Engine::Key key) {
        input.KeyDown(key);
        Frame();
        input.KeyUp(key);
        Frame();
    };
    press(Engine::Key::Tab);
    // Nothing had the focus before, so the first Tab lands on the first entry.
    EXPECT_EQ(events.GetSelectedObject(), &info->productHeader->GetObject());
    press(Engine::Key::Tab);
    EXPECT_EQ(events.GetSelectedObject(), &info->breadcrumbs.front()->GetObject())
        << "after the header, in layout order";
    press(Engine::Key::Tab);
    EXPECT_EQ(events.GetSelectedObject(), &info->removeBtn->GetObject());
    press(Engine::Key::Tab);
    EXPECT_EQ(events.GetSelectedObject(), &info->productHeader->GetObject()) << "round again";
    // Moves on to the crumb, so that the step back with Shift has an entry to return from.
    press(Engine::Key::Tab);
    // Back to the header and press it: the inspector opens on the cabinet.
    input.KeyDown(Engine::Key::LeftShift);
    press(Engine::Key::Tab);
    input.KeyUp(Engine::Key::LeftShift);
    EXPECT_EQ(events.GetSelectedObject(), &info->productHeader->GetObject());
    press(Engine::Key::Enter);
    Settle();
    // The box was shown and the header stands for the root of its chain, so Enter leads to the
    // cabinet.
    EXPECT_EQ(Shown(), &cabinet);
}

TEST_F(ProductInspectorTest, WarningsForWhatCannotBeShown) {
    Testing::LogCapture log;
    // Called with no product chosen: the inspector has nothing to show, so it stays closed and
    // leaves a warning that tells the caller which field to set.
    inspector->Open();
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_TRUE(log.Contains(
        Engine::LogLevel::Warning,
        "Don't open ProductInspecter by calling Open. Instead, set currentProduct to non-null"));
}

}  // namespace
