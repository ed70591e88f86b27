// The duplicator: which buttons it shows beside the selected product, and the copies it places.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DraggableSnap.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "core/Surface.h"
#include "core/SurfaceCollider.h"
#include "furniture/PlacementScene.h"
#include "furniture/StackableDraggable.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/Duplicator.h"
#include "ui/ProductInspector.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace StandardConfigurator;
using namespace Ui;

namespace {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::Surface;

// Cabinets are 0.8 m wide and 0.6 m high, their origin at the footprint's bottom centre.
constexpr float kWidth = 0.8f;

class DuplicatorTest : public Testing::PlacementScene {
protected:
    DuplicatorTest() {
        ResourceLookup::SetSources({&furniture, &world});
        ResourceLookup::Initialize();
        inspector = &world.CreateObject("Inspector").AddComponent<ProductInspector>();
        Engine::SceneObject& object = world.CreateObject("Duplicator");
        Engine::SceneObject& left = world.CreateObject("left", &object);
        Engine::SceneObject& right = world.CreateObject("right", &object);
        // The buttons are wired before the duplicator is created, as a layout would have them.
        object.SetActive(false);
        duplicator = &object.AddComponent<Duplicator>();
        duplicator->buttonLeft = &left.AddComponent<Engine::Button>();
        duplicator->buttonRight = &right.AddComponent<Engine::Button>();
        object.SetActive(true);
        Frame();
    }

    // A cabinet hung on the wall with its bottom `lift` above the wall's lower edge.
    KorvanProduct& Cabinet(float x, float lift = 0.5f) {
        return AddOnWall("placement_cabinet", {x, WallBottom() + lift});
    }
    KorvanProduct& Attach(KorvanProduct& owner, const std::string& templateName,
                          const std::string& pointName) {
        KorvanProduct& product = Add(templateName);
        auto* point = owner.GetObject().Find(pointName)->GetComponent<SnapPoint>();
        EXPECT_TRUE(product.GetComponent<DraggableSnap>()->SetPoint(point));
        return product;
    }
    void Select(KorvanProduct* product) {
        inspector->currentProduct = product;
        Frame();
    }
    [[nodiscard]] bool LeftShown() const { return Shown(*duplicator->buttonLeft); }
    [[nodiscard]] bool RightShown() const { return Shown(*duplicator->buttonRight); }
    static bool Shown(const Engine::Button& button) {
        return button.GetObject().IsActiveInHierarchy();
    }
    // The products of the scene not hidden or being removed.
    [[nodiscard]] static std::vector<Product*> LiveProducts() {
        std::vector<Product*> live;
        for (Product* product : Product::All()) {
            if (product->GetObject().IsActiveInHierarchy() &&
                !product->GetObject().IsDestroyRequested())
                live.push_back(product);
        }
        return live;
    }
    [[nodiscard]] KorvanProduct* Selected() const { return inspector->currentProduct.Get(); }

    ProductInspector* inspector = nullptr;
    Duplicator* duplicator = nullptr;
};

TEST_F(DuplicatorTest, ButtonsShowForEachFreeSideOfTheSelectedProduct) {
    // The selected cabinet stands at x = 0: its copy needs [0.4, 1.2] on the left button's side
    // (+x) and [-1.2, -0.4] on the right button's (-x).
    struct Case {
        const char* name;
        std::vector<float> neighbours;  // x of other cabinets at the same height
        float x;                        // the selected cabinet
        bool left, right;
    };
    const Case cases[] = {
        {"nothing near", {}, 0, true, true},
        {"a neighbour on the +x side", {kWidth}, 0, false, true},
        {"a neighbour on the -x side", {-kWidth}, 0, true, false},
        // Its left edge at 1.195: only 0.005 into the space a copy would need.
        {"a neighbour just inside the far end", {1.595f}, 0, true, true},
        {"a neighbour 0.02 into the far end", {1.58f}, 0, false, true},
        {"neighbours on both sides", {-kWidth, kWidth}, 0, false, false},
        // The wall ends at x = 2: there is no room for a copy on the +x side.
        {"at the wall's right edge", {}, 1.59f, false, true},
        {"at the wall's left edge", {}, -1.59f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KorvanProduct*> placed;
        for (float x : c.neighbours)
            placed.push_back(&Cabinet(x));
        KorvanProduct& selected = Cabinet(c.x);
        placed.push_back(&selected);
        Select(&selected);
        EXPECT_EQ(LeftShown(), c.left);
        EXPECT_EQ(RightShown(), c.right);
        Select(nullptr);
        for (KorvanProduct* product : placed)
            world.DestroyImmediate(product->GetObject());
    }
}

TEST_F(DuplicatorTest, ButtonsSitBesideTheFootprintCentre) {
    KorvanProduct& cabinet = Cabinet(0.25f, 0.5f);
    Select(&cabinet);
    ASSERT_TRUE(LeftShown() && RightShown());
    const glm::vec3 centre = wall->LocalToWorld({0.25f, WallBottom() + 0.5f + 0.3f});
    const glm::vec3 at = duplicator->GetTransform().GetPosition();
    EXPECT_NEAR(at.x, centre.x, 1e-5f);
    EXPECT_NEAR(at.y, centre.y, 1e-5f);
    EXPECT_NEAR(at.z, centre.z, 1e-5f);
    EXPECT_EQ(duplicator->buttonLeft->GetTransform().localPosition, glm::vec3(-800, 0, -10));
    EXPECT_EQ(duplicator->buttonRight->GetTransform().localPosition, glm::vec3(800, 0, -10));

    // Moving the selected product moves the buttons with it.
    cabinet.surfaceCollider()->SetPosition({-0.5f, WallBottom() + 0.5f});
    Frame();
    EXPECT_NEAR(duplicator->GetTransform().GetPosition().x, wall->LocalToWorld({-0.5f, 0}).x,
                1e-5f);
}

TEST_F(DuplicatorTest, NoButtonsForWhatCannotBeCopiedBesideItself) {
    KorvanProduct& cabinet = Cabinet(0);
    KorvanProduct& door = Attach(cabinet, "placement_door", "door_right");
    KorvanProduct& fixed = Cabinet(-1.2f, 1.5f);
    fixed.duplicatable = false;
    // A product that slides on surfaces but has not been put on one yet.
    KorvanProduct& unplaced = Add("placement_cabinet");
    Frame();

    Select(&cabinet);
    ASSERT_TRUE(LeftShown() && RightShown());
    for (KorvanProduct* product : {&door, &fixed, &unplaced}) {
        SCOPED_TRACE(product->GetObject().name);
        Select(product);
        EXPECT_FALSE(LeftShown());
        EXPECT_FALSE(RightShown());
        Select(&cabinet);
    }
    Select(nullptr);
    EXPECT_FALSE(LeftShown() || RightShown());
    // Removing the selected product takes its buttons away too.
    Select(&cabinet);
    world.Destroy(cabinet.GetObject());
    Frames(2);
    EXPECT_FALSE(LeftShown() || RightShown());
}

TEST_F(DuplicatorTest, PressingAButtonCopiesTheWholeSetBesideItAndSelectsTheCopy) {
    // Hung above the floor: the copy stands on its legs as a fresh product does.
    KorvanProduct& cabinet = Cabinet(-0.5f, 0.4f);
    Attach(cabinet, "placement_door", "door_left");
    Attach(cabinet, "placement_door", "door_right");
    Attach(cabinet, "placement_shelf", "shelf_high");
    Attach(cabinet, "placement_legs", "legs");
    Frame();
    const std::vector<Product*> set = [&] {
        std::vector<Product*> all{&cabinet};
        cabinet.AddSupportedProducts(all, true);
        return all;
    }();
    ASSERT_EQ(set.size(), 5u);
    Select(&cabinet);
    ASSERT_TRUE(duplicator->buttonLeft->Click());
    Frame();

    ASSERT_EQ(LiveProducts().size(), 10u);
    auto* copy = Selected();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &cabinet);
    EXPECT_EQ(copy->sourceTemplate.Get(), cabinet.sourceTemplate.Get());
    EXPECT_EQ(copy->surfaceCollider()->surface.Get(), wall);
    EXPECT_NEAR(copy->surfaceCollider()->localPos.x, -0.5f + kWidth, 1e-5f);
    EXPECT_NEAR(copy->surfaceCollider()->rect.yMin(), WallBottom() + 0.1f, 1e-5f);

    std::vector<Product*> copied{copy};
    copy->AddSupportedProducts(copied, true);
    ASSERT_EQ(copied.size(), set.size());
    const glm::vec3 shift =
        copy->GetTransform().GetPosition() - cabinet.GetTransform().GetPosition();
    EXPECT_NEAR(shift.x, kWidth, 1e-5f);
    for (std::size_t i = 1; i < set.size(); ++i) {
        SCOPED_TRACE(set[i]->GetObject().name);
        EXPECT_EQ(copied[i]->sourceTemplate.Get(), set[i]->sourceTemplate.Get());
        EXPECT_EQ(copied[i]->GetSupportProduct(), copy);
        const glm::vec3 offset =
            copied[i]->GetTransform().GetPosition() - set[i]->GetTransform().GetPosition() - shift;
        EXPECT_NEAR(glm::length(offset), 0, 1e-5f);
        EXPECT_EQ(copied[i]->GetTransform().localScale.x < 0,
                  set[i]->GetTransform().localScale.x < 0);
    }
    // The copy now takes the space on that side; the buttons follow the selection to the copy.
    EXPECT_FALSE(cabinet.surfaceCollider()->CollidesWithAnything(false));
    EXPECT_TRUE(LeftShown());
    EXPECT_FALSE(RightShown());
}

TEST_F(DuplicatorTest, TheCopyStaysOnTheSurfaceOfTheOriginal) {
    // A second wall of the same type, 2 m behind the first one that the scene lists first.
    Engine::SceneObject& back = world.Instantiate(*furniture.FindTemplate("placement_wall"));
    back.transform.SetLocalPosition(
        {back.transform.localPosition.x, back.transform.localPosition.y, 2});
    auto* backWall = back.GetComponent<Surface>();
    KorvanProduct& cabinet = Add("placement_cabinet");
    cabinet.surfaceCollider()->SetSurface(backWall);
    cabinet.surfaceCollider()->SetPosition({0, WallBottom()});
    Select(&cabinet);
    duplicator->Spawn(Duplicator::Side::Right);
    Frame();
    ASSERT_NE(Selected(), &cabinet);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->surfaceCollider()->surface.Get(), backWall);
    EXPECT_NEAR(Selected()->surfaceCollider()->localPos.x, -kWidth, 1e-5f);
    EXPECT_TRUE(wall->Objects().empty());
}

TEST_F(DuplicatorTest, ACopyOfAStackedBoxStaysOnTheCabinetBelow) {
    AddOnWall("placement_cabinet", {0, WallBottom()});
    KorvanProduct& box = AddOnWall("placement_box", {-0.2f, WallBottom() + 1.0f});
    auto& drag = *box.GetComponent<StackableDraggable>();
    drag.OnDragStart();
    drag.dragging = true;
    drag.ForcePush(StandardConfigurator::Direction::Down);
    drag.dragging = false;
    // The cabinet is 0.6 m high and has no legs.
    constexpr float kOnTop = 0.6f + StackableDraggable::kGapWithoutLegs;
    ASSERT_NEAR(box.surfaceCollider()->rect.yMin() - WallBottom(), kOnTop, 1e-5f);
    Select(&box);
    ASSERT_TRUE(duplicator->buttonLeft->Click());
    Frame();

    KorvanProduct* copy = Selected();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &box);
    EXPECT_NEAR(copy->surfaceCollider()->localPos.x, 0.2f, 1e-5f);
    EXPECT_NEAR(copy->surfaceCollider()->rect.yMin() - WallBottom(), kOnTop, 1e-5f);
}

TEST_F(DuplicatorTest, ACopyIsOneUndoStep) {
    KorvanProduct& cabinet = Cabinet(0);
    Attach(cabinet, "placement_shelf", "shelf_low");
    Frame();
    Select(&cabinet);
    ASSERT_TRUE(duplicator->buttonRight->Click());
    Frame();
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);
    KorvanProduct* copy = Selected();
    ASSERT_NE(copy, &cabinet);
    const std::vector<Product*> copied = copy->GetSupportedProducts(true);
    ASSERT_EQ(copied.size(), 1u);

    RuntimeUndo::Undo();
    Frames(2);
    EXPECT_EQ(LiveProducts().size(), 2u);
    EXPECT_FALSE(copy->GetObject().IsActiveSelf());
    EXPECT_FALSE(copied[0]->GetObject().IsActiveInHierarchy());
    // The hidden copy is no longer selected and frees its space again.
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(LeftShown() || RightShown());
    Select(&cabinet);
    EXPECT_TRUE(RightShown());

    RuntimeUndo::Redo();
    Frame();
    EXPECT_EQ(LiveProducts().size(), 4u);
    EXPECT_NEAR(copy->surfaceCollider()->localPos.x, -kWidth, 1e-5f);
    EXPECT_EQ(copied[0]->GetSupportProduct(), copy);
}

TEST_F(DuplicatorTest, ASideTakenSinceTheButtonsWereShownIsNotCopiedInto) {
    KorvanProduct& cabinet = Cabinet(0);
    Select(&cabinet);
    ASSERT_TRUE(LeftShown());
    // Moved into the space without changing the selection, as a drag of another product does.
    Cabinet(kWidth);
    duplicator->Spawn(Duplicator::Side::Left);
    Frame();
    EXPECT_EQ(LiveProducts().size(), 2u);
    EXPECT_EQ(Selected(), &cabinet);
    EXPECT_FALSE(LeftShown());
    EXPECT_TRUE(RuntimeUndo::undoHistory.empty());
}

}  // namespace
