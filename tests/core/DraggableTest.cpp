// The drag behaviour base: the drag life cycle driven by the pointer router, and overlap
// tracking that ignores the product's own support chain.

#include "ProductFixture.h"
#include "platform/physics/BoxCollider.h"

namespace StandardConfigurator {
namespace {

constexpr glm::vec2 kCentre{640, 360};

// Records its drag start and end.
class RecordingDraggable : public Draggable {
    KORVAN_OBJECT(RecordingDraggable, Draggable)
public:
    int starts = 0;
    int ends = 0;
    bool currentAtStart = false;
    void OnDragStart() override {
        ++starts;
        currentAtStart = current.Get() == this && dragging;
    }
    void OnDragEnd() override {
        ++ends;
        // Still spawning while the drop is decided, so a spawned product can be removed.
        spawningAtEnd = spawning;
    }
    bool spawningAtEnd = false;
};

class DraggableTest : public Testing::ProductFixture {
protected:
    RecordingDraggable& MakeDraggableProduct() {
        Engine::SceneObject& object = W().CreateObject("draggable product");
        object.transform.SetLocalPosition({0, 1.2f, 0});
        object.AddComponent<Engine::BoxCollider>();
        object.AddComponent<Product>();
        return object.AddComponent<RecordingDraggable>();
    }
};

TEST_F(DraggableTest, ADragStartsOnceAndEndsOnRelease) {
    RecordingDraggable& draggable = MakeDraggableProduct();
    draggable.spawning = true;
    EXPECT_EQ(draggable.product(), draggable.GetComponent<Product>());

    // A click is no drag: nothing starts or ends, the spawning flag stays.
    S().PressAt(kCentre);
    S().Release();
    EXPECT_EQ(draggable.starts, 0);
    EXPECT_EQ(draggable.ends, 0);
    EXPECT_TRUE(draggable.spawning);

    S().PressAt(kCentre);
    S().MoveTo(kCentre + glm::vec2(20, 0));
    S().MoveTo(kCentre + glm::vec2(40, 0));
    EXPECT_EQ(draggable.starts, 1);
    EXPECT_TRUE(draggable.currentAtStart);
    EXPECT_TRUE(draggable.dragging);
    EXPECT_EQ(Draggable::current.Get(), &draggable);

    S().Release();
    EXPECT_EQ(draggable.ends, 1);
    EXPECT_TRUE(draggable.spawningAtEnd);
    EXPECT_FALSE(draggable.spawning);
    EXPECT_FALSE(draggable.dragging);
    EXPECT_FALSE(Draggable::current);
}

TEST_F(DraggableTest, OverlapsWithinTheSupportChainDoNotCount) {
    const Testing::Furniture f = BuildFurniture();
    // The hook hangs inside the cabinet's box: the cabinet is its support root, not its direct
    // support.
    S().Frames(3);
    for (Product* p : {f.cabinet, f.shelf, f.hook, f.vase})
        EXPECT_FALSE(p->draggable()->isColliding) << p->GetObject().name;

    // A wall is no product; a second cabinet is not in the chain.
    Engine::SceneObject& wall = W().CreateObject("wall");
    wall.transform.SetLocalPosition({0.5f, 0.4f, 0});
    wall.AddComponent<Engine::BoxCollider>().size = {0.4f, 1, 1};
    Product* stranger = OnSurface("product_cabinet", *f.floor, {-0.7f, 0});
    S().Frames(3);
    EXPECT_TRUE(f.cabinet->draggable()->isColliding);
    EXPECT_TRUE(stranger->draggable()->isColliding);
    EXPECT_TRUE(f.shelf->draggable()->isColliding);  // its ends poke into both
    EXPECT_FALSE(f.hook->draggable()->isColliding);

    // Recomputed every step.
    W().Destroy(wall);
    stranger->surfaceCollider()->SetPosition({2, 0});
    S().Frames(3);
    EXPECT_FALSE(f.cabinet->draggable()->isColliding);
    EXPECT_FALSE(f.shelf->draggable()->isColliding);
    EXPECT_FALSE(stranger->draggable()->isColliding);
}

TEST_F(DraggableTest, ProductsAuthoredWithoutABodyNoticeEachOther) {
    // Neither product names a Rigidbody; the second holds its collider on a child part.
    RecordingDraggable& first = MakeDraggableProduct();
    Engine::SceneObject& second = W().CreateObject("second product");
    second.transform.SetLocalPosition({0.5f, 1.2f, 0});
    second.CreateChild("panel").AddComponent<Engine::BoxCollider>();
    second.AddComponent<Product>();
    RecordingDraggable& other = second.AddComponent<RecordingDraggable>();
    S().Frames(3);
    EXPECT_TRUE(first.isColliding);
    EXPECT_TRUE(other.isColliding);

    second.transform.SetLocalPosition({2, 1.2f, 0});
    S().Frames(3);
    EXPECT_FALSE(first.isColliding);
    EXPECT_FALSE(other.isColliding);
}

}  // namespace
}  // namespace StandardConfigurator
