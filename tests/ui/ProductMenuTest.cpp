/*
 * Exercises the left product menu after a full start-up: the fixture builds the start screens with
 * canned texts, a test chooses a series by giving its categories and product keys, and the helpers
 * read the lists back out of the scene as titles and entry keys. Texts must be in place before the
 * build, and product changes before the series is chosen, because the lists are checked right
 * after that choice. Products come from the shared lookup by key, so a test that alters one has to
 * restore it.
 */
#include "ui/ProductMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Draggable.h"
#include "core/ProductSpawner.h"
#include "core/ResourceLookup.h"
#include "furniture/KorvanProduct.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "server/Dealer.h"
#include "support/LogCapture.h"
#include "ui/ExpandableList.h"
#include "ui/MaterialButton.h"
#include "ui/SeriesMenu.h"
#include "ui/StartScreens.h"

using namespace Furniture;
using namespace Server;
using namespace Ui;
using StandardConfigurator::ResourceLookup;

namespace {

// The shipped left menu on the demo catalogue; the dealer offers one series whose categories
// each test sets.
class ProductMenuTest : public ::testing::Test, public Testing::StartScreens {
protected:
    ProductMenuTest() : StartScreens(true) {}

    void SetUp() override {
        // Set before Build so that the start-up finds it. Both cabinets carry the name "Nordvik
        // skab", which the test on equal names relies on.
        replies["getDynamicVariables.aspx"] =
            R"({"success":true,"variables":[{"key":"CAT_CABINETS","value":"Skabe"},)"
            R"({"key":"CAT_SETS","value":"Sæt"},)"
            R"({"key":"nordvik_cabinet_40","value":"Nordvik skab"},)"
            R"({"key":"nordvik_cabinet_80","value":"Nordvik skab"},)"
            R"({"key":"nordvik_box_40","value":"Nordvik kasse"}]})";
        Build(1);
        Settle();
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // series menu being the current window.
        ASSERT_EQ(WindowBase::GetCurrent(), &At<SeriesMenu>("series_menu"));
    }

    [[nodiscard]] ProductMenu& Menu() { return At<ProductMenu>("left_menu/panel/menu"); }
    // Returns the shared product, not a copy. An unknown key throws with the key in the message,
    // which fails the test instead of dereferencing null.
    [[nodiscard]] static KorvanProduct& Product(const std::string& key) {
        KorvanProduct* product = ResourceLookup::GetReference<KorvanProduct>(key);
        if (product == nullptr) {
            throw std::runtime_error("no product " + key);
        }
        return *product;
    }
    [[nodiscard]] std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const Engine::Ref<ExpandableList>& list : Menu().GetLists()) {
            titles.push_back(
                list->GetObject().Find("title")->GetComponent<Engine::Label>()->GetText());
        }
        return titles;
    }
    // The product keys of a list's entries, in their order.
    [[nodiscard]] static std::vector<std::string> Entries(const ExpandableList& list) {
        std::vector<std::string> keys;
        const Engine::SceneObject& entries = list.grid->GetObject();
        for (std::size_t i = 0; i < entries.GetChildCount(); ++i) {
            // Looks at the child's own switch, not its parents', so entries also count while the
            // list around them is closed. Children switched off themselves are left out.
            if (entries.GetChild(i).IsActiveSelf()) {
                keys.push_back(entries.GetChild(i).name);
            }
        }
        return keys;
    }
    // The bounds-checked at() turns a missing list into a test failure with an exception instead
    // of undefined behaviour.
    [[nodiscard]] std::vector<std::string> Entries(std::size_t list) {
        return Entries(*Menu().GetLists().at(list));
    }
};

TEST_F(ProductMenuTest, OneListPerCategoryWithItsProductsByNameEachWithPictureNameAndSpawner) {
    ChooseSeries({{"CAT_PLINTHS", {"nordvik_plinth_80", "nordvik_legs_80"}},
                  {"CAT_CABINETS", {"nordvik_cabinet_40", "nordvik_box_40", "no_such_product"}},
                  {"CAT_SETS", {"nordvik_cabinet_80_set"}}});
    // The plinths snap onto cabinets, so their category is left to the inspector; the unknown
    // key is skipped.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"SKABE", "SÆT"}));
    // "Nordvik kasse" sorts before "Nordvik skab", so the box comes first although the data names
    // it second.
    EXPECT_EQ(Entries(0), (std::vector<std::string>{"nordvik_box_40", "nordvik_cabinet_40"}));

    // GetChild counts inactive children too, unlike Entries, so index 0 is the box only while no
    // inactive child stands before it.
    const Engine::SceneObject& box = Menu().GetLists()[0]->grid->GetObject().GetChild(0);
    const auto* entry = box.GetComponent<MaterialButton>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->label->GetText(), "Nordvik kasse");
    KorvanProduct& product = Product("nordvik_box_40");
    // Compares the atlas objects themselves: the entry has to show the product's own atlas, not a
    // look-alike.
    EXPECT_EQ(entry->sprite->atlas.Get(), product.icon.atlas.Get());
    EXPECT_EQ(entry->sprite->spriteName, "nordvik_box_40");
    EXPECT_EQ(box.GetComponent<StandardConfigurator::ProductSpawner>()->draggable.Get(),
              product.draggable())
        << "dragging the entry out spawns the product";
}

TEST_F(ProductMenuTest, MenuSideOverrideDecidesOverTheDragBehaviour) {
    struct Case {
        const char* key;  // the shelf snaps into cabinets, the cabinet stands on the floor
        ForceMenuSide side;
        bool listed;
    };
    // Each product is tried without an override and with the one that reverses its default: Left
    // brings in the shelf that is otherwise left out, Right removes the cabinet that is otherwise
    // listed.
    const Case cases[] = {
        {"nordvik_shelf_80", ForceMenuSide::None, false},
        {"nordvik_shelf_80", ForceMenuSide::Left, true},
        {"nordvik_cabinet_40", ForceMenuSide::None, true},
        {"nordvik_cabinet_40", ForceMenuSide::Right, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(static_cast<int>(c.side)));
        KorvanProduct& product = Product(c.key);
        // The product outlives this case and the shelf and cabinet each come up twice, so the
        // authored value is kept and put back.
        const ForceMenuSide authored = product.menuSideOverride;
        product.menuSideOverride = c.side;
        ChooseSeries({{"CAT_CABINETS", {c.key}}});
        // A category whose products are all left out gets no list, hence 0 and not one empty list.
        // EXPECT lets the loop go on to restore the override after a mismatch.
        EXPECT_EQ(Menu().GetLists().size(), c.listed ? 1u : 0u);
        product.menuSideOverride = authored;
    }
}

TEST_F(ProductMenuTest, ProductsWithTheSameNameKeepTheirDataOrder) {
    ChooseSeries(
        {{"CAT_CABINETS", {"nordvik_cabinet_80", "nordvik_cabinet_40", "nordvik_box_40"}}});
    // The box leads by name; the two cabinets tie on "Nordvik skab" and stay as given, 80 before
    // 40.
    EXPECT_EQ(Entries(0), (std::vector<std::string>{"nordvik_box_40", "nordvik_cabinet_80",
                                                    "nordvik_cabinet_40"}));
    // The same products with the cabinets swapped. The result must swap too, which rules out a tie
    // broken by key or width.
    ChooseSeries(
        {{"CAT_CABINETS", {"nordvik_cabinet_40", "nordvik_cabinet_80", "nordvik_box_40"}}});
    EXPECT_EQ(Entries(0), (std::vector<std::string>{"nordvik_box_40", "nordvik_cabinet_40",
                                                    "nordvik_cabinet_80"}));
}

TEST_F(ProductMenuTest, ANewSeriesReplacesTheListsAndNoSeriesEmptiesTheMenu) {
    ChooseSeries(
        {{"CAT_CABINETS", {"nordvik_cabinet_40"}}, {"CAT_SETS", {"nordvik_cabinet_80_set"}}});
    ASSERT_EQ(Menu().GetLists().size(), 2u);
    // A copy of the reference, since the menu's own collection is replaced by the next choice. It
    // tests false once the list it points to is destroyed.
    const Engine::Ref<ExpandableList> first = Menu().GetLists()[0];
    ChooseSeries({{"CAT_SETS", {"nordvik_cabinet_80_set"}}});
    // The text is "Sæt", so making the title upper case has to cover the æ as well.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"SÆT"}));
    EXPECT_FALSE(first) << "the earlier lists are destroyed";

    Testing::LogCapture log;
    // Opening the series menu clears the current series, which leaves the product menu with
    // nothing to list.
    At<SeriesMenu>("series_menu").Open();
    Settle(1);
    EXPECT_TRUE(Menu().GetLists().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Set AvailableProductList.current before calling setup"));
}

// The shipped lists: an open list pushes the later ones down by its entries' rows and its
// extra space; opening another sends the earlier open one home.
TEST_F(ProductMenuTest, OpeningAListOfThreePushesOnlyTheListsAfterIt) {
    ChooseSeries({{"CAT_CABINETS", {"nordvik_cabinet_40"}},
                  {"CAT_SETS", {"nordvik_cabinet_80_set"}},
                  {"CAT_ACCESSORIES", {"nordvik_box_40", "nordvik_cabinet_80"}}});
    const std::vector<Engine::Ref<ExpandableList>>& lists = Menu().GetLists();
    ASSERT_EQ(lists.size(), 3u);
    const auto y = [&](std::size_t i) { return lists[i]->GetObject().transform.localPosition.y; };
    // Copied before anything is toggled, so later positions are compared with the closed layout.
    // The y values fall from list to list, which means that pushing a list down subtracts from its
    // y.
    const float home[] = {lists[0]->startPos.y, lists[1]->startPos.y, lists[2]->startPos.y};
    ASSERT_GT(home[0], home[1]);
    ASSERT_GT(home[1], home[2]);
    const float row = lists[1]->grid->cellHeight;

    lists[1]->Toggle();
    Settle();
    EXPECT_FLOAT_EQ(y(0), home[0]);
    EXPECT_FLOAT_EQ(y(1), home[1]);
    // The middle list has a single entry, so the push is one row plus the extra height. With two
    // entries it would be two rows.
    EXPECT_FLOAT_EQ(y(2), home[2] - (row * 1 + lists[1]->extraHeight));
    EXPECT_TRUE(lists[1]->grid->GetObject().IsActiveInHierarchy());

    // Opening the last list closes the middle one. With nothing open above it, the last list
    // returns to its home position and is not moved by its own opening.
    lists[2]->Toggle();
    Settle();
    EXPECT_FALSE(lists[1]->open);
    EXPECT_FLOAT_EQ(y(1), home[1]);
    EXPECT_FLOAT_EQ(y(2), home[2]);
}

}  // namespace
