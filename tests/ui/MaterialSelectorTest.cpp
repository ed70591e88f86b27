// The finish blocks: their height rule, how a finish is shown, and a finish choice as one undo
// step that marks the chosen finish.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "ui/InspectorScene.h"
#include "undo/ActionCommand.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace Ui;
using StandardConfigurator::RuntimeUndo;

namespace {

class MaterialSelectorTest : public ::testing::Test, public Testing::InspectorScene {
protected:
    // The prototype block, set up directly by most tests here; the last one uses a block the
    // inspector made for a clicked product.
    MaterialSelector& Block() { return *inspector->materialSelector.prototype; }
    std::vector<KorvanMaterial*> Finishes(const std::vector<std::string>& ids) {
        std::vector<KorvanMaterial*> finishes;
        for (const std::string& id : ids)
            finishes.push_back(&Finish(id));
        return finishes;
    }
    // The mark is a child object of the entry that is switched on or off; Find is dereferenced
    // unchecked, so the entry must have that child.
    [[nodiscard]] static bool Marked(const MaterialButton& entry) {
        return entry.GetObject().Find(MaterialSelector::kSelectedMark)->IsActiveSelf();
    }
};

TEST_F(MaterialSelectorTest, HeightIsThreeButtonsARowAndTheTitle) {
    KorvanProduct& cabinet = Cabinet();
    Block().GetObject().SetActive(true);
    struct Case {
        int buttons;
        bool titled;
        float offset, height;
    };
    // Rows are the buttons divided by three, rounded up, and the height is 50 plus 150 a row, plus
    // 40 with a title. Four titled buttons make two rows: 50 + 300 + 40 = 390. The offset is the
    // title's 40, or 0 without one.
    const Case cases[] = {{1, false, 0, 200}, {3, false, 0, 200}, {1, true, 40, 240},
                          {3, true, 40, 240}, {4, false, 0, 350}, {4, true, 40, 390},
                          {7, false, 0, 500}};
    const std::vector<std::string> ids = {"11", "12", "13", "14", "15", "16", "17"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.buttons) + (c.titled ? " titled" : ""));
        // The same block is set up again for each case, also with fewer buttons than before (3,
        // then 1), so leftovers from the previous case would show in the height.
        Block().Setup(cabinet, 0, Finishes({ids.begin(), ids.begin() + c.buttons}),
                      c.titled ? "Wood" : "");
        EXPECT_EQ(Block().GetOffset(), c.offset);
        EXPECT_EQ(Block().GetHeight(), c.height);
    }
}

TEST_F(MaterialSelectorTest, AColourFinishIsTintedWhiteAndAPictureFinishShowsItsSprite) {
    Block().GetObject().SetActive(true);
    Block().Setup(Cabinet(), 0, Finishes({"12", "13"}), "");
    ASSERT_EQ(Block().buttons.items.size(), 2u);
    const MaterialButton& colour = *Block().buttons.items[0];
    EXPECT_EQ(colour.sprite->spriteName, "white");
    // The button keeps a sprite name of its own for its normal state, so it must be set along with
    // the sprite's.
    EXPECT_EQ(colour.button->normalSprite, "white");
    EXPECT_EQ(colour.sprite->color, Finish("12").color);
    EXPECT_EQ(colour.label->GetText(), "Anthracite");
    const MaterialButton& picture = *Block().buttons.items[1];
    EXPECT_EQ(picture.sprite->spriteName, "oak");
    EXPECT_EQ(picture.button->normalSprite, "oak");
    // White leaves the picture's own colours unchanged, while the colour finish uses the tint to
    // colour a plain white sprite.
    EXPECT_EQ(picture.sprite->color, Engine::Color::White());
}

TEST_F(MaterialSelectorTest, NamesAreShortenedToTheSwatchWidth) {
    Block().GetObject().SetActive(true);
    Block().Setup(Cabinet(), 0, Finishes({"11"}), "");
    // Held across the Setup calls below, so this relies on Setup reusing the first entry, along
    // with the font and width set here.
    MaterialButton& entry = *Block().buttons.items[0];
    entry.label->font = info->font;
    entry.label->fontSize = 16;
    struct Case {
        float width;
        const char* name;
    };
    // "Snow white|White": the long name while it fits, the short one after.
    for (const Case& c : {Case{400, "Snow white"}, Case{60, "White"}}) {
        entry.sprite->width = c.width;
        // The name is chosen during Setup, so a new width shows after setting up again. The
        // product is the one the block remembers from the first call.
        Block().Setup(*Block().product, 0, Finishes({"11"}), "");
        EXPECT_EQ(Block().buttons.items[0]->label->GetText(), c.name) << c.width;
    }
}

TEST_F(MaterialSelectorTest, ChoosingAFinishIsOneUndoStepAndMarksIt) {
    KorvanProduct& cabinet = Cabinet();
    KorvanProduct& box = BoxOn(cabinet);
    Click(cabinet);
    MaterialSelector& carcass = *inspector->materialSelector.items.front();
    ASSERT_EQ(carcass.group, 0);
    // Reads the marks afresh on each call, one flag per finish in button order.
    const auto marks = [&carcass] {
        std::vector<bool> marked;
        for (const auto& entry : carcass.buttons.items)
            marked.push_back(Marked(*entry));
        return marked;
    };
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false}));
    // An empty step, recorded and undone, puts one entry into the redo history, so that the test
    // can see the choice clear it.
    RuntimeUndo::Record(std::make_shared<StandardConfigurator::ActionCommand>([] {}));
    RuntimeUndo::Undo();
    ASSERT_EQ(RuntimeUndo::redoHistory.size(), 1u);
    // Counted after the undo, so the choice must add exactly one step to this number.
    const std::size_t steps = RuntimeUndo::undoHistory.size();

    carcass.buttons.items[2]->button->Click();
    EXPECT_EQ(cabinet.hMaterials[0].Get(), &Finish("13"));
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), steps + 1);
    EXPECT_TRUE(RuntimeUndo::redoHistory.empty());
    EXPECT_EQ(marks(), (std::vector<bool>{false, false, true, false}));

    RuntimeUndo::Undo();
    // The marks are compared after a frame has run, since the undo restores the finish on the
    // product and not through a click on the block.
    Frame();
    EXPECT_EQ(cabinet.hMaterials[0].Get(), &Finish("11"));
    EXPECT_EQ(marks(), (std::vector<bool>{true, false, false, false})) << "the mark follows undo";
    (void)box;
}

}  // namespace
