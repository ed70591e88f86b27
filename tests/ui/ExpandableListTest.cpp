/*
 * Checks lists that expand in place: opening one shows its entries and slides the lists after it
 * in the same group down, while any other open list of that group closes. The push is measured
 * when a list opens, from its entry grid or the heights of its blocks, plus a warning if it has
 * one. Each list remembers the position its group's grid gave it and returns there on closing.
 * Slides and fades run over frames, so tests settle before reading positions. The last test draws
 * the menu and compares pixels with the same arithmetic.
 */
#include "ui/ExpandableList.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/codec/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldRendering.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"
#include "support/UiScene.h"
#include "ui/ExpandableListBlock.h"
#include "ui/MaterialButton.h"
#include "ui/UiLayerTypes.h"
#include "ui/UnmeasuredListMarker.h"

using namespace Ui;

namespace {

using ::testing::ElementsAre;

// A finish block of a given height that counts how often its grid was laid out again.
class FakeFinishBlock : public Engine::Component, public ExpandableListBlock {
    KORVAN_OBJECT(FakeFinishBlock, Engine::Component)
public:
    // Handed out unchanged by GetHeight(), so a test decides how much room the block claims.
    float height = 0;
    int repositions = 0;

    [[nodiscard]] float GetHeight() const override { return height; }
    void RepositionGrid() override { ++repositions; }
};

// Stands for the accessory selector on a list.
class FakeAccessorySection : public Engine::Component, public UnmeasuredListMarker {
    KORVAN_OBJECT(FakeAccessorySection, Engine::Component)
};

// Two groups of lists, each placed by its group's grid 50 apart. The menu: "shelves" (3
// entries), "cabinets" (2) and "tables" (4); the inspector: "finishes" (3), "accessories" (2,
// with a warning) and "after" (1). Entry grids have cells 44 high; lists add the default 20.
class ExpandableListTest : public ::testing::Test, public Testing::UiScene {
protected:
    ExpandableListTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("expandable_lists"); }

    // Any name other than the three menu lists is looked up in the inspector.
    [[nodiscard]] static std::string PathOf(const std::string& list) {
        const bool inMenu = list == "shelves" || list == "cabinets" || list == "tables";
        return (inMenu ? "menu/content/" : "inspector/content/") + list;
    }
    [[nodiscard]] ExpandableList& List(const std::string& name) {
        return Get<ExpandableList>(PathOf(name));
    }
    // Relative to the group's content: with everything closed the three lists of a group stand at
    // 0, -50 and -100.
    [[nodiscard]] float Y(const std::string& list) {
        return At(PathOf(list)).transform.localPosition.y;
    }
    [[nodiscard]] std::vector<float> MenuYs() { return {Y("shelves"), Y("cabinets"), Y("tables")}; }
    [[nodiscard]] std::vector<float> InspectorYs() {
        return {Y("finishes"), Y("accessories"), Y("after")};
    }
    // Entries visible: their object active and faded in.
    [[nodiscard]] bool Shown(const std::string& list) {
        // Alpha must be exactly 1, so entries in the middle of a fade count as neither shown nor
        // hidden.
        const Engine::SceneObject& entries = At(PathOf(list) + "/entries");
        return entries.IsActiveInHierarchy() &&
               entries.GetComponent<Engine::Widget>()->GetAlpha() == 1.0f;
    }
    // Closing deactivates the entries only after their fade-out, so this turns true at the end of
    // the fade.
    [[nodiscard]] bool Hidden(const std::string& list) {
        return !At(PathOf(list) + "/entries").IsActiveSelf();
    }
    // Longer than a slide followed by a fade.
    void Settle() { Frames(30); }
};

TEST_F(ExpandableListTest, ListsStartClosedAtHomeWhereTheirGroupsGridPutThem) {
    ExpandableList& cabinets = List("cabinets");
    EXPECT_EQ(cabinets.parent.Get(), &Get<Engine::Grid>("menu/content"));
    EXPECT_EQ(cabinets.grid.Get(), &Get<Engine::Grid>("menu/content/cabinets/entries"));
    EXPECT_EQ(cabinets.scrollView.Get(), &Get<Engine::ScrollView>("menu"));
    EXPECT_EQ(cabinets.startPos, glm::vec2(0, -50)) << "laid out before the home was taken";
    EXPECT_EQ(List("tables").startPos, glm::vec2(0, -100));
    Settle();
    for (const char* list : {"shelves", "cabinets", "tables"}) {
        EXPECT_FALSE(List(list).open) << list;
        EXPECT_TRUE(Hidden(list)) << list;
    }
    // Groups are identified by the grid that places their lists, and a group without an open list
    // has no current one.
    EXPECT_EQ(ExpandableList::GetCurrent(cabinets.parent), nullptr);
    // The order matters as well: it is the layout order, which decides which lists come after an
    // opened one.
    EXPECT_EQ(ExpandableList::GetGroup(cabinets.parent),
              (std::vector<ExpandableList*>{&List("shelves"), &cabinets, &List("tables")}));
}

TEST_F(ExpandableListTest, OpeningAListMovesOnlyTheListsAfterItByItsEntries) {
    struct Step {
        const char* open;  // none: close the open list
        std::vector<float> ys;
        const char* shown;
    };
    // Pushes: shelves 3 x 44 + 20 = 152, cabinets 2 x 44 + 20 = 108.
    const std::vector<Step> steps = {
        {"cabinets", {0, -50, -208}, "cabinets"},
        {"tables", {0, -50, -100}, "tables"},
        {"shelves", {0, -202, -252}, "shelves"},
        {nullptr, {0, -50, -100}, nullptr},
    };
    // The steps share one scene, so each also checks that the previous list closed. Opening
    // "tables" after "cabinets" has to bring it back from -208 to -100.
    for (const Step& step : steps) {
        const std::string what = step.open ? step.open : "close";
        if (step.open)
            List(step.open).Open();
        else
            ExpandableList::GetCurrent(List("shelves").parent)->Close();
        Settle();
        // Exact values, so a slide must end on its target: "cabinets" moves "tables" to -100 - 108
        // = -208, and "shelves" moves the other two to -50 - 152 = -202 and -100 - 152 = -252.
        // "tables" is last and moves nothing.
        EXPECT_THAT(MenuYs(), ElementsAre(step.ys[0], step.ys[1], step.ys[2])) << what;
        for (const char* list : {"shelves", "cabinets", "tables"}) {
            const bool open = step.shown && std::string(step.shown) == list;
            EXPECT_EQ(List(list).open, open) << what << ": " << list;
            EXPECT_EQ(open ? Shown(list) : Hidden(list), true) << what << ": " << list;
        }
        if (step.shown) {
            // Measured from the list's own position, which is why it is the same for every list
            // without a warning.
            EXPECT_EQ(At(PathOf(step.shown) + "/entries").transform.localPosition,
                      glm::vec3(10, -20, 0))
                << "below the title";
        }
    }
    // The other group never moved.
    EXPECT_THAT(InspectorYs(), ElementsAre(0, -50, -100));
}

TEST_F(ExpandableListTest, TogglingSwitchesBetweenOpenAndClosed) {
    ExpandableList& cabinets = List("cabinets");
    cabinets.Toggle();
    Settle();
    EXPECT_TRUE(cabinets.open);
    EXPECT_EQ(ExpandableList::GetCurrent(cabinets.parent), &cabinets);
    cabinets.Toggle();
    Settle();
    EXPECT_FALSE(cabinets.open);
    EXPECT_TRUE(Hidden("cabinets"));
    EXPECT_THAT(MenuYs(), ElementsAre(0, -50, -100));
    cabinets.SetOpen(true);
    Settle();
    EXPECT_TRUE(Shown("cabinets"));
}

TEST_F(ExpandableListTest, ReopeningDuringTheFadeOutKeepsTheEntriesShown) {
    List("cabinets").Open();
    Settle();
    List("cabinets").Close();
    // Short enough to be still within the fade-out, so the deactivation at its end is pending when
    // the list opens again.
    Frames(3);
    List("cabinets").Open();
    Settle();
    EXPECT_TRUE(Shown("cabinets")) << "the earlier close's deactivation must not fire";
    // The push is counted from the home positions; adding it to a half-finished slide would end
    // somewhere other than -208.
    EXPECT_THAT(MenuYs(), ElementsAre(0, -50, -208));
}

TEST_F(ExpandableListTest, AListOfBlocksPushesByTheirHeightsAndFiftyPerOtherEntry) {
    FakeFinishBlock& tall =
        At("inspector/content/finishes/entries/e0").AddComponent<FakeFinishBlock>();
    tall.height = 150;
    FakeFinishBlock& taller =
        At("inspector/content/finishes/entries/e1").AddComponent<FakeFinishBlock>();
    taller.height = 200;

    // The third entry has no block and counts as 50, and the default 20 of plain grids is not
    // added. The lists after it therefore go to -50 - 400 = -450 and -100 - 400 = -500.
    List("finishes").Open();
    Settle();
    // 150 + 200 + 50 for the plain entry.
    EXPECT_THAT(InspectorYs(), ElementsAre(0, -450, -500));
    EXPECT_EQ(tall.repositions, 1) << "the blocks' grids are laid out again after opening";
    EXPECT_EQ(taller.repositions, 1);

    // A hidden entry neither takes room nor is laid out.
    At("inspector/content/finishes/entries/e1").SetActive(false);
    // Opening a list that is already open measures it again: 150 + 50 = 200 without the hidden
    // block, so the next lists rise to -250 and -300.
    List("finishes").Open();
    Settle();
    EXPECT_THAT(InspectorYs(), ElementsAre(0, -250, -300));
    EXPECT_EQ(tall.repositions, 2);
    // Still 1 from the first opening, as the hidden block is skipped.
    EXPECT_EQ(taller.repositions, 1);
}

TEST_F(ExpandableListTest, AnAccessoryListPushesOnlyByItsWarning) {
    // The marker component takes the entries out of the measurement, leaving only the warning's
    // 100. Without it this list would push by 208.
    At("inspector/content/accessories").AddComponent<FakeAccessorySection>();
    Settle();
    // Either an inactive object or a fully transparent one counts as hidden.
    EXPECT_FALSE(At("inspector/content/accessories/warning").IsActiveInHierarchy() &&
                 Get<Engine::Widget>("inspector/content/accessories/warning").GetAlpha() > 0)
        << "a closed list hides its warning";

    List("accessories").Open();
    Settle();
    // The opened list keeps its own place; only "after" moves, from -100 to -200.
    EXPECT_THAT(InspectorYs(), ElementsAre(0, -50, -200));
    // The usual -20 below the title, lowered by the warning's 100.
    EXPECT_EQ(At("inspector/content/accessories/entries").transform.localPosition.y, -120)
        << "the entries go below the warning";
    EXPECT_TRUE(Shown("accessories"));
    EXPECT_FLOAT_EQ(Get<Engine::Widget>("inspector/content/accessories/warning").GetAlpha(), 1);

    // With neither entries nor a warning to measure, opening again pushes by nothing and the
    // entries return to their usual -20.
    List("accessories").warningMessage = nullptr;
    List("accessories").Open();
    Settle();
    EXPECT_THAT(InspectorYs(), ElementsAre(0, -50, -100));
    EXPECT_EQ(At("inspector/content/accessories/entries").transform.localPosition.y, -20);
}

TEST_F(ExpandableListTest, AListWithAWarningAddsItToItsEntries) {
    // No marker is added here, so entries and warning both count: "after" goes to -100 - 208 =
    // -308.
    List("accessories").Open();
    Settle();
    // 2 x 44 + 20 + 100.
    EXPECT_THAT(InspectorYs(), ElementsAre(0, -50, -308));
}

// The menu drawn headless with its middle list open: the entries of "cabinets" fill the place
// the last list's title had at home, and that title shows below them. The picture is written
// to the temporary folder for a person to look at.
class ExpandableListRenderingTest : public ExpandableListTest {
protected:
    // The renderer is attached before the screen is opened. The camera is assigned last, since the
    // UI root it belongs to exists only once the base SetUp() has opened the screen.
    void SetUp() override {
        Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
        ASSERT_TRUE(created) << created.error;
        renderer = std::move(created.renderer);
        Engine::WorldRendering::Of(world).SetRenderer(renderer.get());
        auto& camera = world.CreateObject("UiCamera").AddComponent<Engine::Camera>();
        camera.clearFlags = Engine::CameraClearFlags::SolidColor;
        camera.backgroundColor = {0.95f, 0.95f, 0.95f, 1};
        ExpandableListTest::SetUp();
        root->GetComponent<Engine::UiRoot>()->camera = &camera;
    }
    // The world keeps a plain pointer, and the renderer, a member of this derived class, is
    // destroyed before the base class's world. Detaching it here keeps the world from holding a
    // dangling pointer.
    void TearDown() override { Engine::WorldRendering::Of(world).SetRenderer(nullptr); }

    // Screen pixels, origin bottom left; one per virtual pixel.
    [[nodiscard]] static std::array<int, 3> At(const Engine::Image& picture, int x, int y) {
        // Image rows run from the top while the tests count y from the bottom, so y = 0 reads row
        // Height() - 1. This overload also hides the base class's At(path) within these rendering
        // tests.
        const auto pixel = picture.Pixel(x, picture.Height() - 1 - y);
        return {pixel[0], pixel[1], pixel[2]};
    }

    std::unique_ptr<Engine::GlRenderer> renderer;
};

TEST_F(ExpandableListRenderingTest, TheOpenListsEntriesShowWhereTheListAfterItWas) {
    List("cabinets").Open();
    Settle();
    Engine::Image picture(kScreenWidth, kScreenHeight, 3);
    ASSERT_TRUE(renderer->ReadPixels(nullptr, 0, 0, picture));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "korvan-expandable-lists.png";
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement.
    std::ofstream(file, std::ios::binary) << picture.EncodePng();

    // The menu's content starts at (40, 680); lists are 50 apart, entries 44 apart from 20
    // below their list. Title bars are 40 high around their list's y.
    const std::array<int, 3> title{0x40, 0x40, 0x48};
    const std::array<int, 3> cabinetEntry{0x40, 0xB0, 0x40};
    // The camera's clear colour of 0.95 in each channel: 0.95 x 255 = 242.25, stored as 242.
    const std::array<int, 3> background{242, 242, 242};
    // 680 - 50 = 630, the height of the second list.
    EXPECT_EQ(At(picture, 300, 630), title) << "the cabinets' title at home";
    // Entries start at 630 - 20 = 610, so the first cell covers 610 to 566. It contains 580, which
    // is 680 - 100, the home of "tables".
    EXPECT_EQ(At(picture, 300, 580), cabinetEntry) << "the first entry, where tables was";
    EXPECT_EQ(At(picture, 300, 540), cabinetEntry) << "the second entry";
    // Two cells of 44 end at 610 - 88 = 522, and the title pushed below reaches up only to 492, so
    // 510 lies in the gap.
    EXPECT_EQ(At(picture, 300, 510), background) << "the space below the entries";
    // 680 - 100 - 108 = 472.
    EXPECT_EQ(At(picture, 300, 472), title) << "tables, pushed down by 2 x 44 + 20";
    // Were "tables" open, its first entry would start at 472 - 20 = 452 and cover this point.
    EXPECT_EQ(At(picture, 300, 430), background) << "tables stays closed";
    // The same height holds a cabinet entry at x = 300, so a title here shows that the push stayed
    // within the menu's group.
    EXPECT_EQ(At(picture, 1000, 580), title) << "the inspector's lists stay at home";
}

}  // namespace
