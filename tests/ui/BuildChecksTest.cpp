// The room's buildability faults by the demo catalogue's rules (assets/catalogue/checks.json):
// a room with one fault of each kind, each fixed by its button as one undo step and undone.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ClickManager.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/KorvanDraggableSurfaceObject.h"
#include "persistence/CatalogueScene.h"
#include "persistence/ExternalSceneIDLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "ui/BuildChecks.h"
#include "ui/BuildChecksPanel.h"
#include "undo/SpawnCommand.h"

using namespace Furniture;
using namespace StandardConfigurator;
using Ui::BuildChecks;
using Ui::BuildFault;

namespace {

// Indexed by the numeric value of a fault's check, so the order here must follow that enum, and a
// new kind needs its name at the matching place.
const char* const kKinds[] = {"NeedsBase", "Lighting", "HingeClash", "InsideWall", "PackOnly"};

// Builds rooms from catalogue products, lets BuildChecks::Find() search them and compares the
// faults as lines of text, so a mismatch prints readably.
class BuildChecksTest : public Testing::CatalogueScene {
protected:
    BuildChecksTest() : CatalogueScene(true) {
        Persistence::RegisterSceneDocumentTypes();
        world.CreateObject("Input").AddComponent<ClickManager>();
    }

    Surface& BackWall() {
        Engine::SceneObject* object = world.Find("Room/Walls/Back/surface");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<Surface>();
    }

    // Places a catalogue product and pins its footprint to the back wall at (x, y) on that wall.
    // The two frames let the product's components respond before the faults are read.
    KorvanProduct& OnBackWall(const std::string& key, float x, float y = 0) {
        KorvanProduct& product = Place(Template(key));
        SurfaceCollider& footprint = *product.surfaceCollider();
        footprint.SetSurface(&BackWall());
        footprint.SetPosition({x, y});
        Frames(2);
        return product;
    }

    // Searches anew on each call with the BuildCheck assets that are loaded, so the result
    // describes the room as it is at that moment.
    [[nodiscard]] std::vector<BuildFault> Faults() const {
        return BuildChecks::Find(assets.GetAssets<BuildCheck>());
    }

    // "check: product: text" of every fault, in order.
    [[nodiscard]] std::vector<std::string> Listed() const {
        // A fault can concern the room as a whole, as the lighting one does. Its product is then
        // null and is printed as "-".
        std::vector<std::string> lines;
        for (const BuildFault& fault : Faults())
            lines.push_back(std::string(kKinds[static_cast<int>(fault.check)]) + ": " +
                            (fault.product ? fault.product->GetKey() : "-") + ": " + fault.Text());
        return lines;
    }
};

TEST_F(BuildChecksTest, AnEmptyAndAWellBuiltRoomHaveNoFaults) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    EXPECT_TRUE(Listed().empty());
    KorvanProduct& cabinet = OnBackWall("nordvik_cabinet_80", 0);
    KorvanDraggableSurfaceObject::CheckGroundedOf(cabinet);
    Attach(cabinet, 3, "nordvik_led_80");
    // One LED needs one driver and one fader. An offset of 1 in each count meets that without
    // placing either product.
    Pricing::KorvanProductOverview::SetDriverCountOffset(1);
    Pricing::KorvanProductOverview::SetFaderCountOffset(1);
    // The 80 cm cabinet centred at 0 ends at 0.4, and this 40 cm one centred at 0.6 begins there.
    // They touch without overlapping, which must not count as a fault.
    OnBackWall("nordvik_cabinet_40", 0.6f);
    EXPECT_TRUE(Listed().empty()) << Testing::Joined(Listed());
}

// Sets up one fault of each kind, then repairs them from the front of the list. Every round fixes
// the first fault, undoes the fix and redoes it, so the list is one line shorter when the next
// round starts.
TEST_F(BuildChecksTest, EachFaultIsFixedByItsButtonAsOneUndoStepAndUndone) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    // Taken as the position of the wall's end, measured from its centre. The 60 cm wall cabinet
    // placed at end - 0.1 below therefore reaches to end + 0.2.
    const float end = BackWall().extents().x;
    // A cabinet whose legs are gone, lit by an LED no driver serves.
    KorvanProduct& cabinet = OnBackWall("nordvik_cabinet_80", -1.0f);
    KorvanProduct* legs = nullptr;
    // The last supported product decides the outcome, so the legs must be that one; a product of
    // another type in last place would leave the pointer null and stop the test.
    for (Product* each : cabinet.GetSupportedProducts(false))
        legs = dynamic_cast<KorvanProduct*>(each);
    ASSERT_NE(legs, nullptr);
    SpawnCommand::Despawn(*legs);
    Attach(cabinet, 3, "nordvik_led_80");
    // Two cabinets whose doors hinge on the edge they share.
    OnBackWall("nordvik_cabinet_40", 0.4f);
    KorvanProduct& mirrored = OnBackWall("nordvik_cabinet_40", 0);
    // The two 40 cm cabinets are centred at 0 and 0.4 and so meet at 0.2. Mirroring this one in x
    // moves its hinge side to that shared edge, where its neighbour's hinges already are.
    mirrored.GetTransform().SetLocalScale({-1, 1, 1});
    Frame();
    // A wall cabinet hanging past the wall's end.
    OnBackWall("lunde_wall_cabinet_60", end - 0.1f, 0.6f);
    // One hook of a pair.
    OnBackWall("lunde_hook", -2.0f, 1.2f);
    // Drops the steps recorded while building the room, so that the first round can expect exactly
    // one.
    RuntimeUndo::ClearHistory(true, true);

    const std::vector<std::string> faulty = {
        "NeedsBase: nordvik_cabinet_80: Nordvik cabinet 80 cm stands without legs or plinth",
        "Lighting: -: 1 LED needs 1 driver and a fader",
        "HingeClash: nordvik_cabinet_40: Nordvik cabinet 40 cm: its door hinges against its "
        "neighbour's",
        "InsideWall: lunde_wall_cabinet_60: Lunde wall cabinet 60 cm reaches past the end of its "
        "wall",
        "PackOnly: lunde_hook: Lunde hook is sold in packs of 2: 1 placed",
    };
    // The faults come grouped by kind, in the order of kKinds. The loop relies on a stable order,
    // as it takes the front fault each time.
    ASSERT_EQ(Listed(), faulty);

    for (std::size_t i = 0; i < faulty.size(); ++i) {
        SCOPED_TRACE(faulty[i]);
        // Split into the line about to be fixed and the rest: the fix must leave exactly the rest,
        // and undoing it must put the fixed line back in front.
        std::vector<std::string> rest = Listed();
        ASSERT_FALSE(rest.empty());
        const std::string fixed = rest.front();
        rest.erase(rest.begin());
        // Listed() keeps text alone, so the faults are searched again to get at the repair.
        // Nothing has changed in between, so the front fault is the one named in `fixed`.
        Faults().front().fix();
        Frame();
        EXPECT_EQ(Listed(), rest);
        // A repair that recorded its changes as several steps would fail here. The count starts
        // from zero because each round ends by clearing the history.
        ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);

        RuntimeUndo::Undo();
        Frame();
        std::vector<std::string> again = rest;
        again.insert(again.begin(), fixed);
        EXPECT_EQ(Listed(), again);

        // Leaves the fault repaired for the next round; without the redo the loop would meet the
        // same first fault again.
        RuntimeUndo::Redo();
        Frame();
        EXPECT_EQ(Listed(), rest);
        RuntimeUndo::ClearHistory(true, true);
    }
    EXPECT_TRUE(Listed().empty());
    // The lighting repair has to show in the driver offset, since no driver was placed by hand.
    EXPECT_GE(Pricing::KorvanProductOverview::driverCountOffset(), 1);
}

// One LED, several on one driver, and more than one driver's worth each read as they should.
TEST_F(BuildChecksTest, TheLightingTextCountsLedsAndDriversInSingularAndPlural) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1 LED needs 1 driver and a fader"},
        {2, "2 LEDs need 1 driver and a fader"},
        {7, "7 LEDs need 2 drivers and as many faders"},
    };
    // Kept outside the loop so that the LEDs add up from case to case: 1 is placed, then 1 more,
    // then 5 more, for totals of 1, 2 and 7.
    int placed = 0;
    for (const auto& [leds, text] : cases) {
        for (; placed < leds; ++placed)
            Place(Template("nordvik_led_80"));
        Frame();
        EXPECT_EQ(Listed(), std::vector<std::string>{"Lighting: -: " + text});
    }
}

// The panel as its layout builds it: a badge with its count, a list with a hidden entry whose
// "text" label and "fix" button each copy gets.
class BuildChecksPanelTest : public BuildChecksTest {
protected:
    BuildChecksPanelTest() {
        Engine::SceneObject& root = world.CreateObject("checks");
        panel = &root.AddComponent<Ui::BuildChecksPanel>();
        Engine::SceneObject& badge = world.CreateObject("badge", &root);
        panel->badge = &badge.AddComponent<Engine::Widget>();
        panel->count = &world.CreateObject("count", &badge).AddComponent<Engine::Label>();
        Engine::SceneObject& list = world.CreateObject("list", &root);
        panel->list = &list.AddComponent<Engine::Widget>();
        // The list begins hidden, so the test can show that it opens on Toggle() and not by
        // itself.
        list.SetActive(false);
        Engine::SceneObject& entry = world.CreateObject("entry", &list);
        panel->entry = &entry.AddComponent<Engine::Widget>();
        entry.AddComponent<Engine::Button>();
        world.CreateObject("text", &entry).AddComponent<Engine::Label>();
        world.CreateObject("fix", &entry).AddComponent<Engine::Button>();
    }

    // The shown entries' texts, top to bottom.
    [[nodiscard]] std::vector<std::string> Entries() const {
        // Pairs each text with its height, because the order of the children need not be the order
        // on screen. The y is negated as it grows upwards: rows at 0 and -40 get the keys 0 and
        // 40, which sorts the upper one first.
        std::vector<std::pair<float, std::string>> shown;
        Engine::SceneObject& list = panel->list->GetObject();
        for (std::size_t i = 0; i < list.GetChildCount(); ++i) {
            Engine::SceneObject& each = list.GetChild(i);
            // Leaves out the hidden entry that serves as the template, and copies whose removal is
            // requested but not yet carried out.
            if (each.IsActiveSelf() && !each.IsDestroyRequested())
                shown.emplace_back(-each.transform.localPosition.y,
                                   each.Find("text")->GetComponent<Engine::Label>()->GetText());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (const auto& [y, text] : shown)
            texts.push_back(text);
        return texts;
    }

    // Filters and sorts as Entries() does, so an index means the same row in both. An index past
    // the last row gives null.
    [[nodiscard]] Engine::SceneObject* ShownEntry(std::size_t index) const {
        std::vector<std::pair<float, Engine::SceneObject*>> shown;
        Engine::SceneObject& list = panel->list->GetObject();
        for (std::size_t i = 0; i < list.GetChildCount(); ++i) {
            Engine::SceneObject& each = list.GetChild(i);
            if (each.IsActiveSelf() && !each.IsDestroyRequested())
                shown.emplace_back(-each.transform.localPosition.y, &each);
        }
        std::sort(shown.begin(), shown.end());
        return index < shown.size() ? shown[index].second : nullptr;
    }

    Ui::BuildChecksPanel* panel = nullptr;
};

TEST_F(BuildChecksPanelTest, TheBadgeCountsTheFaultsAndItsListFixesThemOneByOne) {
    ASSERT_TRUE(roomLoaded) << roomLoaded.ToString();
    Frames(12);
    EXPECT_FALSE(panel->badge->GetObject().IsActiveSelf()) << "no badge in a sound room";

    KorvanProduct& cabinet = OnBackWall("nordvik_cabinet_80", -1.0f);
    KorvanDraggableSurfaceObject::CheckGroundedOf(cabinet);
    // The cabinet is grounded first, so the unserved LED is the one fault it brings. The single
    // hook adds the second, which makes the badge read 2.
    Attach(cabinet, 3, "nordvik_led_80");
    OnBackWall("lunde_hook", 1.0f, 1.2f);
    Frames(12);
    ASSERT_TRUE(panel->badge->GetObject().IsActiveSelf());
    EXPECT_EQ(panel->count->GetText(), "2");
    EXPECT_FALSE(panel->list->GetObject().IsActiveSelf()) << "the list waits for the badge";

    panel->Toggle();
    const std::vector<std::string> listed = {"1 LED needs 1 driver and a fader",
                                             "Lunde hook is sold in packs of 2: 1 placed"};
    ASSERT_EQ(Entries(), listed);

    // Its entry focuses the product; its button fixes it and the list follows.
    Engine::SceneObject* pack = ShownEntry(1);
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->GetComponent<Engine::Button>()->Click());
    EXPECT_TRUE(ShownEntry(0)->Find("fix")->GetComponent<Engine::Button>()->Click());
    // Two frames must do after the panel's own button, while changes made outside it, such as the
    // undo below, are given twelve.
    Frames(2);
    // The lighting fault in row 0 is gone and the pack fault remains, so clicking the pack's row
    // did not repair it.
    EXPECT_EQ(Entries(), std::vector<std::string>{listed[1]});
    EXPECT_EQ(panel->count->GetText(), "1");

    RuntimeUndo::Undo();
    Frames(12);
    EXPECT_EQ(Entries(), listed) << "undone, the fault is back in the list";

    panel->Toggle();
    EXPECT_FALSE(panel->list->GetObject().IsActiveSelf());
}

}  // namespace
