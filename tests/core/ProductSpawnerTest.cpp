// The product-menu entry: the product appears only once the drag leaves the UI, exactly once per
// press, hidden and spawning, and takes over the press; the menu scrolls again on the next press.

#include "ProductFixture.h"
#include "core/DraggableSnap.h"
#include "core/ProductSpawner.h"
#include "platform/ui/DragScrollView.h"
#include "support/LogCapture.h"

namespace StandardConfigurator {
namespace {

constexpr glm::vec2 kMenu{100, 360};

class ProductSpawnerTest : public Testing::ProductFixture {
protected:
    void SetUp() override {
        ProductFixture::SetUp();
        uiRoot = &W().CreateObject("UI Root");
        fallThrough = &W().CreateObject("fall-through", uiRoot);
        menu = &W().Instantiate(S().Template("product_menu"), uiRoot);
        S().ui.uiRoot = uiRoot;
        S().ui.fallThrough = fallThrough;
    }

    ProductSpawner& Entry(const std::string& name) {
        return *menu->Find(name)->GetComponent<ProductSpawner>();
    }
    // The toolkit's part of a press on an entry: it selects and hovers the entry and tells it.
    void PressEntry(ProductSpawner& entry) {
        S().ui.selected = &entry.GetObject();
        S().ui.hovered = &entry.GetObject();
        S().PressAt(kMenu);
        entry.OnPress(true);
    }
    // One drag frame of the toolkit over `hovered` (none: off every widget).
    void DragEntry(ProductSpawner& entry, Engine::SceneObject* hovered, glm::vec2 pointer) {
        S().ui.hovered = hovered;
        S().MoveTo(pointer);
        entry.OnDrag();
    }

    Engine::SceneObject* uiRoot = nullptr;
    Engine::SceneObject* fallThrough = nullptr;
    Engine::SceneObject* menu = nullptr;
};

TEST_F(ProductSpawnerTest, HoveringTheUiMeansAWidgetUnderAUiRoot) {
    Engine::SceneObject& sceneObject = W().CreateObject("not UI");
    const struct {
        Engine::SceneObject* hovered;
        bool hoveringUi;
    } cases[] = {{nullptr, false},
                 {&Entry("cabinet_entry").GetObject(), true},
                 {uiRoot, true},
                 {fallThrough, false},
                 {&sceneObject, false}};
    for (const auto& c : cases) {
        S().ui.hovered = c.hovered;
        EXPECT_EQ(ClickManager::IsHoveringUI(W()), c.hoveringUi)
            << (c.hovered ? c.hovered->name : "none");
    }
}

TEST_F(ProductSpawnerTest, CreatesOneProductOnlyAfterThePointerLeftTheUi) {
    ProductSpawner& entry = Entry("cabinet_entry");
    auto* scroller = entry.GetComponent<Engine::DragScrollView>();
    ASSERT_EQ(entry.scrollViewDragger.Get(), scroller);
    PressEntry(entry);

    // Dragging within the menu scrolls it.
    for (int x : {110, 140, 170}) {
        DragEntry(entry, &entry.GetObject(), {x, 360});
        EXPECT_TRUE(Product::All().empty());
        EXPECT_TRUE(scroller->IsEnabled());
    }

    DragEntry(entry, fallThrough, {400, 360});
    ASSERT_EQ(Product::All().size(), 1u);
    Product* product = Product::All()[0];
    EXPECT_EQ(product->sourceTemplate.Get(),
              S().Template("product_cabinet").GetComponent<Product>());
    EXPECT_FALSE(product->GetObject().IsActiveSelf());
    EXPECT_EQ(product->GetObject().GetParent(), nullptr);
    Draggable* draggable = product->draggable();
    EXPECT_TRUE(draggable->spawning);
    EXPECT_TRUE(entry.spawned);
    EXPECT_FALSE(scroller->IsEnabled());
    ASSERT_EQ(S().clickManager->currentPressed.size(), 1u);
    EXPECT_EQ(S().clickManager->currentPressed[0].Get(), draggable);

    // The rest of the gesture, back over the menu too, creates nothing more.
    DragEntry(entry, nullptr, {500, 360});
    DragEntry(entry, &entry.GetObject(), {150, 360});
    EXPECT_EQ(Product::All().size(), 1u);
    EXPECT_TRUE(draggable->dragging);  // the router drags the new product
    EXPECT_EQ(Draggable::current.Get(), draggable);

    // The release reaches the new product: dropped over no surface, it is removed.
    S().Release();
    entry.OnPress(false);
    EXPECT_FALSE(Draggable::current);
    EXPECT_TRUE(Product::All().empty());
    // The menu scrolls again and the next drag may spawn again.
    EXPECT_TRUE(scroller->IsEnabled());
    EXPECT_FALSE(entry.spawned);
}

TEST_F(ProductSpawnerTest, NotifyChildrenHandsThePressToEveryClickableOfTheProduct) {
    ProductSpawner& entry = Entry("shelf_entry");
    EXPECT_FALSE(entry.scrollViewDragger);
    PressEntry(entry);
    DragEntry(entry, nullptr, {400, 360});
    ASSERT_EQ(Product::All().size(), 1u);
    Product* product = Product::All()[0];
    const auto& pressed = S().clickManager->currentPressed;
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed[0].Get(), product);
    EXPECT_EQ(pressed[1].Get(), product->draggable());
    EXPECT_TRUE(dynamic_cast<DraggableSnap*>(product->draggable())->spawning);
}

TEST_F(ProductSpawnerTest, AnEntryWithoutTemplateSaysSo) {
    Engine::SceneObject& object = W().CreateObject("empty entry", uiRoot);
    auto& entry = object.AddComponent<ProductSpawner>();
    Testing::LogCapture log;
    EXPECT_EQ(entry.Spawn(), nullptr);
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"ProductSpawner::Spawn(): the entry empty entry has no "
                                        "draggable template; set its draggable field"}));
    EXPECT_TRUE(Product::All().empty());
}

}  // namespace
}  // namespace StandardConfigurator
