// The pointer router: press, click and drag on what the pointer ray hits, the drag threshold
// with its density fallbacks, clicks on nothing, presses over the UI and handed-over presses.

#include <algorithm>
#include <ostream>

#include "ProductFixture.h"
#include "platform/physics/BoxCollider.h"

namespace StandardConfigurator {
namespace {

using Testing::ClickRecorder;

// The pointer ray through this pixel meets the box that SetUp places, so presses here land on the
// child.
constexpr glm::vec2 kCentre{640, 360};
// Up and to the left of everything the tests place.
constexpr glm::vec2 kEmptySpace{20, 700};

// A product that records what the router calls on it.
class RecordingProduct : public Product {
    KORVAN_OBJECT(RecordingProduct, Product)
public:
    // This must be set before the first pointer event, because the overrides write through it
    // without a check.
    std::vector<std::string>* journal = nullptr;
    void OnPress(bool isDown) override { journal->push_back(isDown ? "press" : "release"); }
    void OnClick() override { journal->push_back("click"); }
    void OnDrag() override { journal->push_back("drag"); }
};

class ClickManagerTest : public Testing::ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        // A parent with a recorder, and a child with a box in front of the camera and two.
        Engine::SceneObject& parent = W().CreateObject("parent");
        // Only the child gets a collider. The parent's recorder can therefore be reached only by
        // walking up from the child that was hit.
        Engine::SceneObject& child = W().CreateObject("child", &parent);
        child.transform.SetLocalPosition({0, 1.2f, 0});
        child.AddComponent<Engine::BoxCollider>().size = {1, 1, 1};
        // The order of these two calls matters: the journals expected below list the child's
        // recorders in the order they were added.
        Recorder(child, "child");
        Recorder(child, "child2");
        Recorder(parent, "parent");
        S().clickManager->onClickNothing.AddListener([this] { ++clicksOnNothing; });
    }

    // Every recorder writes to the fixture's one journal, with its tag in front of the event, so
    // the tests can compare the order of calls across different objects.
    ClickRecorder& Recorder(Engine::SceneObject& object, const std::string& tag) {
        auto& recorder = object.AddComponent<ClickRecorder>();
        recorder.tag = tag;
        recorder.journal = &journal;
        return recorder;
    }
    [[nodiscard]] long Count(const std::string& entry) const {
        return std::count(journal.begin(), journal.end(), entry);
    }
    void SetDpi(float dpi) {
        S().input.SetDpi(dpi);
        S().Frame();
    }

    std::vector<std::string> journal;
    int clicksOnNothing = 0;
};

TEST_F(ClickManagerTest, PressesEveryClickableOnTheHitObjectAndItsParentsNearestFirst) {
    S().PressAt(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.press", "child2.press", "parent.press"}));
    EXPECT_EQ(S().clickManager->currentPressed.size(), 3u);
    EXPECT_EQ(S().clickManager->startMousePos, kCentre);
    // Clearing here leaves only the entries of the release. Each clickable gets its release and
    // its click together before the next one is told anything, instead of all releases coming
    // first.
    journal.clear();
    S().Release();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child.release", "child.click", "child2.release",
                                        "child2.click", "parent.release", "parent.click"}));
    EXPECT_TRUE(S().clickManager->currentPressed.empty());
    EXPECT_EQ(clicksOnNothing, 0);
}

struct ThresholdCase {
    float dpi;
    float moved;
    bool drags;
};

// GoogleTest finds this overload by argument lookup and uses it to describe the parameter in place
// of a dump of its bytes.
void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << c.dpi << " dpi, moved " << c.moved << " px";
}

// The cases come in pairs around one threshold: at 100 dpi it is 0.08 * 100 = 8 px, so a move of 8
// stays a click and 9 becomes a drag. An implausible density counts as 150 dpi, which gives 0.08 *
// 150 = 12 px.
class ClickManagerThresholdTest : public ClickManagerTest,
                                  public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClickManagerThresholdTest, AMoveStrictlyBeyondTheThresholdBecomesADrag) {
    const ThresholdCase c = GetParam();
    SetDpi(c.dpi);
    S().PressAt(kCentre);
    S().MoveTo(kCentre + glm::vec2(c.moved, 0));
    EXPECT_EQ(S().clickManager->dragging, c.drags);
    // MoveTo also steps a frame, so the frame that crosses the threshold already delivers the
    // first drag call.
    EXPECT_EQ(Count("child.drag"), c.drags ? 1 : 0);
    S().Release();
    // The release arrives whether or not the press became a drag. Only the click depends on it.
    EXPECT_EQ(Count("child.release"), 1);
    EXPECT_EQ(Count("child.click"), c.drags ? 0 : 1);
    EXPECT_FALSE(S().clickManager->dragging);
    EXPECT_EQ(clicksOnNothing, 0);
}

// 0.08 inch, or 12 pixels when the density is implausible; 25 and 1000 dpi are believed.
INSTANTIATE_TEST_SUITE_P(
    Densities, ClickManagerThresholdTest,
    ::testing::Values(ThresholdCase{100, 8, false}, ThresholdCase{100, 9, true},
                      ThresholdCase{25, 2, false}, ThresholdCase{25, 3, true},
                      ThresholdCase{1000, 80, false}, ThresholdCase{1000, 81, true},
                      ThresholdCase{1001, 12, false}, ThresholdCase{1001, 13, true},
                      ThresholdCase{24, 12, false}, ThresholdCase{24, 13, true},
                      ThresholdCase{0, 12, false}, ThresholdCase{0, 13, true}));

TEST_F(ClickManagerTest, InchToPixelsBelievesOnlyPlausibleDensities) {
    // Both ends of the range are included: 25 and 1000 are used as they are, while 24.9 and 1000.5
    // fall back to 150. For 2 inches that means 50 px at 25 dpi but 300 px at 24.9.
    const struct {
        float dpi;
        float pixelsPerInch;
    } cases[] = {{100, 100}, {25, 25}, {1000, 1000}, {24.9f, 150}, {1000.5f, 150}, {0, 150}};
    for (const auto& c : cases) {
        SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(ClickManager::InchToPixels(W(), 2.0f), 2 * c.pixelsPerInch) << c.dpi;
        EXPECT_FLOAT_EQ(ClickManager::DragThreshold(W()), 0.08f * c.pixelsPerInch) << c.dpi;
    }
}

TEST_F(ClickManagerTest, ADragCallsOnDragEveryHeldFrameAndEndsWithoutAClick) {
    S().PressAt(kCentre);
    S().MoveTo(kCentre + glm::vec2(30, 0));
    S().Frame();          // held, not moved
    S().MoveTo(kCentre);  // back inside the threshold: still a drag
    // The three calls come from the first move, the idle frame and the move back. Once a drag has
    // begun, neither a still pointer nor a return to the start ends it.
    EXPECT_EQ(Count("child.drag"), 3);
    EXPECT_EQ(Count("parent.drag"), 3);
    S().Release();
    // One more frame after the release shows that the drag calls have stopped, since the count
    // stays at 3.
    S().Frame();
    EXPECT_EQ(Count("child.drag"), 3);
    EXPECT_EQ(Count("child.click"), 0);
    EXPECT_EQ(Count("child.release"), 1);
}

TEST_F(ClickManagerTest, ClickNothingOnlyForAPressOnNothingThatDidNotDrag) {
    const struct {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        int raised;
    } cases[] = {{"still on nothing", kEmptySpace, kEmptySpace, 1},
                 {"dragged from nothing", kEmptySpace, kEmptySpace + glm::vec2(40, 0), 0},
                 {"on the box", kCentre, kCentre, 0}};
    for (const auto& c : cases) {
        clicksOnNothing = 0;
        S().PressAt(c.press);
        // The list of pressed objects must be empty exactly when the press hit nothing. That,
        // together with the absence of a drag, decides whether the event is raised on release.
        EXPECT_EQ(S().clickManager->currentPressed.empty(), c.press == kEmptySpace) << c.name;
        S().MoveTo(c.release);
        S().Release();
        EXPECT_EQ(clicksOnNothing, c.raised) << c.name;
    }
    // Down and up within one frame is a click too.
    clicksOnNothing = 0;
    // These calls go straight to the input and step no frame, so the router first sees the press
    // and the release together in the single frame below.
    S().input.MoveTo(kEmptySpace.x, kEmptySpace.y);
    S().input.Press(0);
    S().input.Release(0);
    S().Frame();
    EXPECT_EQ(clicksOnNothing, 1);
}

TEST_F(ClickManagerTest, LayerMaskLimitsWhatThePointerHits) {
    W().Find("parent/child")->SetLayer(5);
    // The mask admits every layer except 5, where the child now lies. The ray passes through its
    // box, the parent is not reached either, and the press counts as one on nothing.
    S().clickManager->layerMask = ~Engine::LayerBit(5);
    S().PressAt(kCentre);
    EXPECT_TRUE(journal.empty());
    S().Release();
    EXPECT_EQ(clicksOnNothing, 1);
}

TEST_F(ClickManagerTest, APressOverTheUiLeavesThePressAlone) {
    Engine::SceneObject& uiRoot = W().CreateObject("UI Root");
    Engine::SceneObject& button = W().CreateObject("button", &uiRoot);
    // A press on empty space first gives startMousePos a known value, so the check below can tell
    // that the press over the UI did not overwrite it.
    S().PressAt(kEmptySpace);
    S().Release();
    clicksOnNothing = 0;

    S().ui.selected = &button;
    S().ui.uiRoot = &uiRoot;
    EXPECT_TRUE(S().clickManager->isOverUI());
    S().PressAt(kCentre);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(S().clickManager->startMousePos, kEmptySpace);
    // A move of 100 px and a release follow the ignored press. They must produce neither a drag
    // nor a click on nothing, although no object is held.
    S().MoveTo(kCentre + glm::vec2(100, 0));
    S().Release();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(clicksOnNothing, 0);

    // The UI root itself is what the toolkit reports over empty screen: not the UI.
    S().ui.selected = &uiRoot;
    EXPECT_FALSE(S().clickManager->isOverUI());
    S().PressAt(kCentre);
    S().Release();
    EXPECT_EQ(Count("child.click"), 1);
}

TEST_F(ClickManagerTest, AHandedOverPressKeepsTheStartOfTheLastScenePress) {
    Engine::SceneObject& uiRoot = W().CreateObject("UI Root");
    Engine::SceneObject& entry = W().CreateObject("entry", &uiRoot);
    // This object gets no collider, so the pointer ray cannot find it. The press reaches it only
    // through SimulateClick.
    ClickRecorder& handedTo = Recorder(W().CreateObject("spawned"), "spawned");
    // This ordinary press and release leaves kCentre behind as the start position, from which the
    // handed-over press is measured later.
    S().PressAt(kCentre);
    S().Release();
    journal.clear();

    // A press that starts on the UI 5 px away; the menu hands it to a new object.
    S().ui.uiRoot = &uiRoot;
    S().ui.selected = &entry;
    S().PressAt(kCentre + glm::vec2(5, 0));
    // The press is delivered within the call, before another frame runs, and the given list
    // becomes the held one.
    S().clickManager->SimulateClick({&handedTo});
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.press"}));
    EXPECT_EQ(S().clickManager->startMousePos, kCentre);
    EXPECT_FALSE(S().clickManager->dragging);
    ASSERT_EQ(S().clickManager->currentPressed.size(), 1u);
    EXPECT_EQ(S().clickManager->currentPressed[0].Get(), &handedTo);

    S().MoveTo(kCentre + glm::vec2(8, 0));  // 3 px from the UI press, 8 from the scene press
    EXPECT_EQ(Count("spawned.drag"), 0);
    S().MoveTo(kCentre + glm::vec2(9, 0));
    EXPECT_EQ(Count("spawned.drag"), 1);
    // The menu entry is still selected, so the pointer counts as over the UI. The held press is
    // nevertheless dragged and released, because the UI matters only when a press begins.
    S().Release();
    EXPECT_EQ(journal.back(), "spawned.release");
    EXPECT_EQ(Count("spawned.click"), 0);
}

TEST_F(ClickManagerTest, AProductWithoutDraggableIsPressedAndClicked) {
    Engine::SceneObject& object = W().CreateObject("plain product");
    // The product stands in front of the child's box: its own box reaches from z = -1.25 to -0.75,
    // the child's begins at -0.5. The ray meets the product first, which is why the journal holds
    // no child entries.
    object.transform.SetLocalPosition({0, 1.2f, -1});
    object.AddComponent<Engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    auto& product = object.AddComponent<RecordingProduct>();
    product.journal = &journal;
    ASSERT_FALSE(product.IsDraggable());

    S().PressAt(kCentre);
    S().Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "release", "click"}));

    journal.clear();
    S().PressAt(kCentre);
    S().MoveTo(kCentre + glm::vec2(50, 0));
    // The move is well beyond the threshold, yet no Draggable takes it up. The product just
    // receives OnDrag, and its click is dropped.
    EXPECT_FALSE(Draggable::current);
    S().Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"press", "drag", "release"}));
}

}  // namespace
}  // namespace StandardConfigurator
