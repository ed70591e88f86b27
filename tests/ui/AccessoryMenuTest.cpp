// The inspector's accessory lists on the shipped layout and the demo catalogue: the snap-on
// accessories that fit, the accessory groups with their marks, and the finishes kept below them.

#include "ui/AccessoryMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Draggable.h"
#include "core/ProductSpawner.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanProduct.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "server/Dealer.h"
#include "support/LogCapture.h"
#include "ui/AccessorySelector.h"
#include "ui/ExpandableList.h"
#include "ui/MaterialButton.h"
#include "ui/ProductInspector.h"
#include "ui/SeriesMenu.h"
#include "ui/StartScreens.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace Server;
using namespace Ui;
using StandardConfigurator::ResourceLookup;

namespace {

using Categories = Testing::StartScreens::SeriesCategories;

// The Nordvik categories of the seed data, in its order.
const Categories kNordvik = {
    {"CAT_PLINTHS", {"nordvik_plinth_80", "nordvik_legs_80"}},
    {"CAT_CABINETS", {"nordvik_cabinet_40", "nordvik_cabinet_80", "nordvik_box_40"}},
    {"CAT_SHELVES", {"nordvik_shelf_80"}},
    {"CAT_ACCESSORIES", {"nordvik_led_80"}},
};

// Each test picks a series, places a cabinet and opens the inspector on it, then reads the lists
// from the scene. Most steps end in Settle(), because the lists are checked as they stand after
// frames have run.
class AccessoryMenuTest : public ::testing::Test, public Testing::StartScreens {
protected:
    AccessoryMenuTest() : StartScreens(true) {}

    void SetUp() override {
        // The canned answer that gives the categories their names; the tests expect these in
        // capitals as list titles, "Hylder" as "HYLDER". It is set before Build() so that it is in
        // place for requests made from then on. CAT_CABINETS has no name here.
        replies["getDynamicVariables.aspx"] =
            R"({"success":true,"variables":[{"key":"CAT_SHELVES","value":"Hylder"},)"
            R"({"key":"CAT_ACCESSORIES","value":"Tilbehør"},)"
            R"({"key":"CAT_PLINTHS","value":"Sokler"}]})";
        Build(1);
        Settle();
    }
    // The undo history is static and would outlive the test, so its steps are dropped here, while
    // the objects of the scene still exist.
    void TearDown() override { StandardConfigurator::RuntimeUndo::ClearHistory(true, true); }

    // A cabinet 80 on its legs, standing in the room.
    KorvanProduct& Cabinet() {
        // The catalogue's own product serves as the template and each call places a new copy of
        // it, so a test can have two cabinets that differ only in identity.
        KorvanProduct* source = ResourceLookup::GetReference<KorvanProduct>("nordvik_cabinet_80");
        EXPECT_NE(source, nullptr);
        auto& cabinet =
            *world.World().Instantiate(source->GetObject()).GetComponent<KorvanProduct>();
        // Set by hand, as the copy is made directly and not through the configurator's own way of
        // placing a product.
        cabinet.sourceTemplate = source;
        Settle(2);
        return cabinet;
    }
    void Inspect(KorvanProduct& product) {
        Inspector().Open(product);
        Settle();
    }

    // These three look the object up anew on each call, so they need the screens that SetUp()
    // built.
    [[nodiscard]] ProductInspector& Inspector() { return At<ProductInspector>("inspector/window"); }
    [[nodiscard]] AccessoryMenu& Menu() { return *Inspector().accessoryMenu; }
    [[nodiscard]] AccessorySelector& Selector() { return *Inspector().accessorySelector; }

    [[nodiscard]] static std::string Title(const ExpandableList& list) {
        const Engine::SceneObject& object = list.GetObject();
        // A list carries its label either on its own object or on a child named "title"; both
        // forms occur among the lists tested here, so both are tried.
        if (const auto* own = object.GetComponent<Engine::Label>())
            return own->GetText();
        return object.Find("title")->GetComponent<Engine::Label>()->GetText();
    }
    [[nodiscard]] static std::vector<Engine::SceneObject*> Entries(const ExpandableList& list) {
        std::vector<Engine::SceneObject*> shown;
        const Engine::SceneObject& entries = list.grid->GetObject();
        for (std::size_t i = 0; i < entries.GetChildCount(); ++i) {
            // Looks at the entry's own active flag, not at its parents', so entries count even
            // while something above them is hidden. The order is that of the children. The
            // pointers hold only until the list is rebuilt.
            if (entries.GetChild(i).IsActiveSelf())
                shown.push_back(&entries.GetChild(i));
        }
        return shown;
    }
    // The name of the entry's sprite, which is empty for a group that is not applied.
    [[nodiscard]] static std::string Mark(const Engine::SceneObject& entry) {
        return entry.GetComponent<Engine::Sprite>()->spriteName;
    }
    // Relative to the parent, and further down means smaller: a list at -60 lies below one at 0.
    // Values under different parents cannot be compared directly.
    [[nodiscard]] static float Y(const Engine::Component& component) {
        return component.GetTransform().localPosition.y;
    }
};

TEST_F(AccessoryMenuTest, TheAccessoriesThatFitAreListedAboveTheGroupsEachEntrySpawningItsProduct) {
    ChooseSeries(kNordvik);
    Inspect(Cabinet());
    const auto& lists = Menu().GetLists();
    // An ASSERT, since the lines below index into the lists and must not run when one is missing.
    ASSERT_EQ(lists.size(), 2u) << "shelves and lighting; the plinths are the groups' to switch";
    EXPECT_EQ(Title(*lists[0]), "HYLDER");
    EXPECT_EQ(Title(*lists[1]), "TILBEHØR");
    EXPECT_FLOAT_EQ(Y(*lists[0]), -ProductInspector::kAccessoryMenuOffset);
    // Each list takes 60, so the second starts that much below the first.
    EXPECT_FLOAT_EQ(Y(*lists[1]), -ProductInspector::kAccessoryMenuOffset - 60);

    const std::vector<Engine::SceneObject*> shelves = Entries(*lists[0]);
    ASSERT_EQ(shelves.size(), 1u) << "built while the window was still hidden";
    auto* spawner = shelves[0]->GetComponent<StandardConfigurator::ProductSpawner>();
    ASSERT_NE(spawner, nullptr);
    // The entry must refer to the catalogue product's draggable itself, so that dragging it brings
    // out the product listed.
    EXPECT_EQ(spawner->draggable.Get(),
              ResourceLookup::GetReference<KorvanProduct>("nordvik_shelf_80")->draggable());

    ASSERT_EQ(Selector().lists.size(), 1u);
    EXPECT_EQ(Title(*Selector().lists[0]), "SOKLER");
    // Continues the same count: two menu lists of 60 make 120, and the selector's first list
    // starts that far below the common offset.
    EXPECT_FLOAT_EQ(Y(*Selector().lists[0]), -(60 * 2 + ProductInspector::kAccessoryMenuOffset))
        << "below the accessory menu's two lists";
}

TEST_F(AccessoryMenuTest, TheAppliedGroupIsMarkedAndSwitchingToTheOtherIsOneUndoStep) {
    // Plinths come last in the data, yet their list is the selector's first.
    Categories plinthsLast(kNordvik.begin() + 1, kNordvik.end());
    // The order is now cabinets, shelves, accessories, plinths. With the seed order the plinths
    // would come first anyway and the check would prove nothing.
    plinthsLast.push_back(kNordvik.front());
    ChooseSeries(plinthsLast);
    KorvanProduct& cabinet = Cabinet();
    Inspect(cabinet);
    ASSERT_FALSE(Selector().lists.empty());
    const std::vector<Engine::SceneObject*> groups = Entries(*Selector().lists[0]);
    ASSERT_EQ(groups.size(), 2u);
    // The cabinet's own order: legs, then plinth.
    EXPECT_EQ(Mark(*groups[0]), AccessorySelector::kMark) << "it stands on its legs";
    EXPECT_EQ(Mark(*groups[1]), "");

    Selector().lists[0]->Open();
    Settle();
    // Compared as a difference further down, because earlier steps of the test may have left
    // entries in the history.
    const std::size_t steps = StandardConfigurator::RuntimeUndo::undoHistory.size();
    ASSERT_TRUE(groups[1]->GetComponent<MaterialButton>()->button->Click());
    Settle();
    // The groups exclude each other: applying the plinth has to take the legs off, and both
    // changes together make the single step counted below.
    EXPECT_TRUE(cabinet.accessoryButtons[1].IsApplied());
    EXPECT_FALSE(cabinet.accessoryButtons[0].IsApplied());
    EXPECT_EQ(StandardConfigurator::RuntimeUndo::undoHistory.size(), steps + 1);
    ASSERT_FALSE(Selector().lists.empty());
    // Read again and not through groups, as the switch may have replaced the entries.
    const std::vector<Engine::SceneObject*> after = Entries(*Selector().lists[0]);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(Mark(*after[0]), "");
    EXPECT_EQ(Mark(*after[1]), AccessorySelector::kMark);

    // One Undo() has to bring the legs back, which shows that the step covers the whole switch.
    StandardConfigurator::RuntimeUndo::Undo();
    Settle();
    EXPECT_TRUE(cabinet.accessoryButtons[0].IsApplied()) << "back on its legs";
}

TEST_F(AccessoryMenuTest, TheFinishesStayBelowTheListsAsOneOpens) {
    ChooseSeries(kNordvik);
    Inspect(Cabinet());
    ProductInspector& inspector = Inspector();
    ASSERT_TRUE(inspector.finishList);
    // The lists and the finishes have their own parents in the card's content.
    const float listsY = Menu().listTemplate->GetObject().GetParent()->transform.localPosition.y;
    // The position with all lists closed, which the checks below measure against.
    const float closed = inspector.finishList->transform.localPosition.y;
    ASSERT_FALSE(Selector().lists.empty());
    ExpandableList& plinths = *Selector().lists[0];
    // Subtracting listsY brings the finishes into the lists' own coordinates. The right side is
    // the bottom edge of the last list: if that list were at -200 and 60 high, the finishes would
    // have to lie below -260.
    EXPECT_LT(closed - listsY, Y(plinths) - AccessoryMenu::kListHeight) << "below the last list";
    plinths.Open();
    Settle();
    // Opening moves the finishes down by exactly the distance the list reports; the tolerance
    // allows for float rounding.
    EXPECT_NEAR(inspector.finishList->transform.localPosition.y, closed - plinths.GetPushDistance(),
                0.01)
        << "pushed down by the open list's entries";
    plinths.Close();
    Settle();
    // Back at the first position, so opening and closing leaves no shift behind.
    EXPECT_NEAR(inspector.finishList->transform.localPosition.y, closed, 0.01);
}

TEST_F(AccessoryMenuTest, SwitchingProductsLeavesNoListBehind) {
    ChooseSeries(kNordvik);
    KorvanProduct& first = Cabinet();
    KorvanProduct& second = Cabinet();
    Inspect(first);
    // The common parent stays the same while products change, so the reference can be kept through
    // the loop.
    const Engine::SceneObject& lists = *Menu().listTemplate->GetObject().GetParent();
    // The two cabinets are alike, so each should give as many objects and lists as the first did.
    // Both counts are taken after the first inspection and must neither grow nor shrink.
    const std::size_t objects = lists.GetChildCount();
    const std::size_t shown = ExpandableList::all.size();
    // Ends on a product that was shown before, so coming back to one is covered as well as opening
    // a new one.
    for (KorvanProduct* product : {&second, &first, &second}) {
        Inspect(*product);
        EXPECT_EQ(Inspector().activeProduct.Get(), product);
        EXPECT_EQ(lists.GetChildCount(), objects) << "the last product's lists are gone";
        EXPECT_EQ(ExpandableList::all.size(), shown);
    }
}

TEST_F(AccessoryMenuTest, WithoutASeriesTheMenuWarnsAndStaysEmpty) {
    KorvanProduct& cabinet = Cabinet();
    Testing::LogCapture log;
    // Called directly, without ChooseSeries() and without opening the inspector, so that the
    // warning can only come from the missing series. The capture begins after the cabinet is
    // placed, which keeps that step's messages out.
    Menu().Setup(cabinet, 80);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Set AvailableProductList.current before calling setup"));
    EXPECT_TRUE(Menu().GetLists().empty());
}

}  // namespace
