// Snap points: allowed products, occupancy and its proxies, blocking, doubles, start products and
// the parts that show or move with occupancy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SnapTestScene.h"
#include "core/SnapActivated.h"
#include "core/SnapActivatedOffset.h"
#include "core/SnapPointPlacer.h"
#include "core/SnapPointProxy.h"
#include "support/LogCapture.h"

using namespace StandardConfigurator;

namespace {

using Engine::Ref;
using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::ProductArrayVariable;
using StandardConfigurator::SnapPoint;
using StandardConfigurator::SnapPointProxy;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The registries behind SnapPoint::All() and Product::All() are static, so the exact sizes and
// indices checked here hold only while nothing but the test's own products is alive.
class SnapPointTest : public Testing::SnapTestScene {
protected:
    const Product* TemplateProduct(const std::string& name) const {
        return Template(name).GetComponent<Product>();
    }
};

// Permission goes by the identity of the template, and a list that is unset, empty or holds just a
// null reference permits nothing. useConstant alone picks the source and the other list is not
// merged in: the last row keeps the shelf in the ignored constant and still expects a refusal.
TEST_F(SnapPointTest, AcceptsOnlyTheVeryTemplatesOfANonEmptyList) {
    SnapPoint& point = PointOf(*Place("snap_cabinet"), "shelf_1");
    const Product* shelf = TemplateProduct("snap_shelf");
    const Product* block = TemplateProduct("snap_block");
    ASSERT_TRUE(point.IsProductAllowed(shelf)) << "authored through the shared list";
    EXPECT_FALSE(point.IsProductAllowed(block));
    EXPECT_FALSE(point.IsProductAllowed(nullptr));

    // A copy of the template is not the template: callers pass a product's sourceTemplate.
    Product* instance = Place("snap_shelf");
    EXPECT_FALSE(point.IsProductAllowed(instance));

    struct Case {
        const char* name;
        bool useConstant;
        std::vector<Ref<Product>> constant;
        const char* variableId;
        bool allowed;
    };
    auto* shelfTemplate = const_cast<Product*>(shelf);
    const Case cases[] = {
        {"variable unset", false, {}, nullptr, false},
        {"empty variable", false, {}, "snap/none", false},
        {"empty constant", true, {}, nullptr, false},
        {"constant without the template", true, {Ref<Product>()}, nullptr, false},
        {"constant with the template", true, {Ref<Product>(shelfTemplate)}, nullptr, true},
        {"variable used, constant ignored",
         false,
         {Ref<Product>(shelfTemplate)},
         "snap/none",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three parts are assigned in each row, because the point carries over between rows
        // and starts with an authored list that would otherwise decide the result.
        point.allowedProducts.useConstant = c.useConstant;
        point.allowedProducts.constantValue = c.constant;
        point.allowedProducts.variable =
            c.variableId ? assets.FindAsset<ProductArrayVariable>(c.variableId) : nullptr;
        EXPECT_EQ(point.IsProductAllowed(shelf), c.allowed);
    }
}

// The cabinet brings two points and the rack four, hence six entries. Destroying the cabinet
// removes its two at once, and the rack's a moves from index 2 to 0.
TEST_F(SnapPointTest, RegistersInCreationOrderAndFindsItsProduct) {
    Product* cabinet = Place("snap_cabinet");
    Product* rack = Place("snap_rack");
    ASSERT_EQ(SnapPoint::All().size(), 6u);
    EXPECT_EQ(SnapPoint::All()[0], &PointOf(*cabinet, "shelf_1"));
    EXPECT_EQ(SnapPoint::All()[1], &PointOf(*cabinet, "shelf_2"));
    EXPECT_EQ(SnapPoint::All()[2], &PointOf(*rack, "a"));
    EXPECT_EQ(PointOf(*rack, "d").product.Get(), rack);

    world.DestroyImmediate(cabinet->GetObject());
    ASSERT_EQ(SnapPoint::All().size(), 4u);
    EXPECT_EQ(SnapPoint::All()[0], &PointOf(*rack, "a"));
}

// SetOccupier stores the module, updates the proxies and only then raises the event. An equal
// value is not filtered out, so three writes (module, same module, null) give three notifications,
// and a listener must cope with being told of no change.
TEST_F(SnapPointTest, WritingTheOccupierUpdatesProxiesAndAlwaysNotifies) {
    Product* rack = Place("snap_rack");
    SnapPoint& a = PointOf(*rack, "a");
    auto* zone = rack->GetObject().Find("zone")->GetComponent<SnapPointProxy>();
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    int notified = 0;
    a.onOccupierChanged.AddListener([&] {
        ++notified;
        EXPECT_EQ(zone->occupied(), a.occupied()) << "proxies are set before listeners run";
    });

    a.SetOccupier(&module);
    EXPECT_EQ(a.GetOccupier(), &module);
    // The proxy records the occupied point, not the module standing on it.
    EXPECT_EQ(zone->occupier.Get(), &a);
    a.SetOccupier(&module);
    EXPECT_EQ(notified, 2) << "the same value again still notifies";
    a.SetOccupier(nullptr);
    EXPECT_FALSE(a.occupied());
    EXPECT_FALSE(zone->occupied());
    EXPECT_EQ(notified, 3);
}

// zone and its child left block each other, so occupying a or c gives the same result: a, b and c
// hidden, the occupied point included. d is outside that group and hides nothing, not even itself.
TEST_F(SnapPointTest, ProxiesHideThePointsThatShareOrNestTheirVolume) {
    Product* rack = Place("snap_rack");
    SnapPoint& a = PointOf(*rack, "a");
    SnapPoint& b = PointOf(*rack, "b");
    SnapPoint& c = PointOf(*rack, "c");
    SnapPoint& d = PointOf(*rack, "d");
    auto* zone = rack->GetObject().Find("zone")->GetComponent<SnapPointProxy>();
    auto* left = rack->GetObject().Find("zone/left")->GetComponent<SnapPointProxy>();
    ASSERT_EQ(zone->blockedBy.size(), 1u);
    EXPECT_EQ(zone->blockedBy[0].Get(), left) << "its own hierarchy, itself left out";
    ASSERT_EQ(left->blockedBy.size(), 1u);
    EXPECT_EQ(left->blockedBy[0].Get(), zone) << "the proxy on its parent";

    struct Case {
        const char* occupied;
        std::vector<bool> hidden;  // a, b, c, d
    };
    const Case cases[] = {
        {"a", {true, true, true, false}},
        {"c", {true, true, true, false}},
        {"d", {false, false, false, false}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.occupied);
        DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
        ASSERT_TRUE(module.SetPoint(&PointOf(*rack, testCase.occupied)));
        // No frame runs between SetPoint and this check, so hiding through proxies has to show at
        // once.
        EXPECT_EQ((std::vector<bool>{a.Hidden(), b.Hidden(), c.Hidden(), d.Hidden()}),
                  testCase.hidden);
        EXPECT_EQ(module.FitsOn(b), !testCase.hidden[1]) << "a hidden point is never offered";
        world.DestroyImmediate(module.GetObject());
        EXPECT_FALSE(a.Hidden() || b.Hidden() || c.Hidden() || d.Hidden())
            << "a destroyed module frees its point and the point's proxies";
    }
}

// The reference to the destroyed proxy reads as null but keeps its slot in blockedBy. IsBlocked
// warns once about it and goes on; with no other entry the answer is false. The capture starts
// after the destroy, so it sees only what follows.
TEST_F(SnapPointTest, ProxyWithAMissingBlockerWarnsAndSkipsIt) {
    Product* rack = Place("snap_rack");
    auto* zone = rack->GetObject().Find("zone")->GetComponent<SnapPointProxy>();
    world.DestroyImmediate(*rack->GetObject().Find("zone/left"));
    Testing::LogCapture log;
    EXPECT_FALSE(zone->IsBlocked());
    EXPECT_THAT(log.Warnings(), ElementsAre("nullref"));
}

// Hidden() combines live state with a stored flag. Disabling the component or deactivating its
// object shows at once and reverts the same way, while _hidden holds its value until the next
// frame works it out again.
TEST_F(SnapPointTest, HiddenFollowsActivationEnabledStateAndTheFrameUpdate) {
    SnapPoint& point = PointOf(*Place("snap_cabinet"), "shelf_1");
    EXPECT_FALSE(point.Hidden());
    point.SetEnabled(false);
    EXPECT_TRUE(point.Hidden());
    point.SetEnabled(true);
    point.GetObject().SetActive(false);
    EXPECT_TRUE(point.Hidden());
    point.GetObject().SetActive(true);
    point._hidden = true;
    EXPECT_TRUE(point.Hidden());
    Frame();
    EXPECT_FALSE(point._hidden) << "neither a double nor blocked: cleared by the frame";
}

// gate lists first, a null and apart as its blockers. IsBlocked answers directly from their
// occupancy, but Hidden() is read after a Frame, because the frame update is what turns blocking
// into the stored flag.
TEST_F(SnapPointTest, BlockedWhileABlockerIsOccupiedAndMissingBlockersAreReported) {
    Product* twins = Place("snap_twins");
    SnapPoint& gate = PointOf(*twins, "gate");
    Testing::LogCapture log;
    EXPECT_FALSE(gate.IsBlocked());
    EXPECT_THAT(log.Warnings(), ElementsAre("BlockedBy[1] is null. Fix SnapPoint references."));

    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    ASSERT_TRUE(module.SetPoint(&PointOf(*twins, "apart")));
    EXPECT_TRUE(gate.IsBlocked()) << "the entry after the missing one still counts";
    Frame();
    EXPECT_TRUE(gate.Hidden());
    EXPECT_FALSE(module.FitsOn(gate));

    module.SetPoint(nullptr);
    Frame();
    EXPECT_FALSE(gate.Hidden());
}

// Points are evaluated in turn and a hidden twin no longer counts: first sees second visible and
// hides, then second sees no visible twin and stays. If hidden twins counted too, both would
// vanish and the spot could not be used.
TEST_F(SnapPointTest, OfCoincidentDoublesExactlyOneStaysVisibleAndAnOccupiedOneHidesItsTwin) {
    Product* twins = Place("snap_twins");
    SnapPoint& first = PointOf(*twins, "first");
    SnapPoint& second = PointOf(*twins, "second");
    SnapPoint& apart = PointOf(*twins, "apart");
    Frames(3);
    EXPECT_TRUE(first.Hidden()) << "evaluated first, it sees its visible twin";
    EXPECT_FALSE(second.Hidden());
    EXPECT_FALSE(apart.Hidden()) << "farther than range";
    DraggableSnap& module = ModuleOf(*Place("snap_shelf"));
    EXPECT_FALSE(module.FitsOn(first));

    // Occupying is only refused by another module, so start products and loading can still
    // put a module on the hidden twin; it then wins.
    ASSERT_TRUE(module.SetPoint(&first));
    // first is occupied and therefore exempt, so its flag clears; second, evaluated after it, now
    // sees a visible twin and hides, the reverse of the earlier result.
    Frames(2);
    EXPECT_FALSE(first.Hidden());
    EXPECT_TRUE(second.Hidden());
    EXPECT_FALSE(first.IsDouble()) << "an occupied point is never a double";
    EXPECT_TRUE(second.IsDouble());

    second.disableDoubles = false;
    EXPECT_FALSE(second.IsDouble()) << "only points with disableDoubles are doubles";
}

// The start product is created during the first frame and not by Place, which leaves time to set
// spawnWithStartProducts on the new copy. Setting it after that frame would be too late.
TEST_F(SnapPointTest, StartProductsAppearOnTheFirstFrameUnlessTheProductSuppressesThem) {
    Product* frame = Place("snap_frame");
    Product* quiet = Place("snap_frame");
    quiet->spawnWithStartProducts = false;
    quiet->GetObject().transform.SetLocalPosition({2, 0, 0});
    SnapPoint& hook = PointOf(*frame, "hook");
    EXPECT_FALSE(hook.occupied()) << "not before the first frame";
    Testing::LogCapture log;
    // The second frame would reveal a start product being created again. The three products
    // counted below are the two placed ones and a single shelf.
    Frames(2);

    DraggableSnap* module = hook.GetOccupier();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->point.Get(), &hook);
    EXPECT_EQ(module->product()->sourceTemplate.Get(),
              Template("snap_shelf").GetComponent<Product>());
    EXPECT_EQ(module->GetTransform().GetPosition(), hook.GetTransform().GetPosition());
    EXPECT_EQ(module->product()->GetSupportProduct(), frame);
    EXPECT_FALSE(PointOf(*quiet, "hook").occupied());
    EXPECT_EQ(Product::All().size(), 3u) << "one start product, created once";
    EXPECT_THAT(log.Warnings(), IsEmpty()) << "the template is set before its first frame";
}

// The parts follow different rules: pins shows while shelf_1 is occupied, cover hides while either
// shelf is, and rail moves from z 0.3 to 0.1 while shelf_2 is.
TEST_F(SnapPointTest, ActivatedPartsFollowTheOccupancyOfTheirPoints) {
    Product* cabinet = Place("snap_cabinet");
    Engine::SceneObject& pins = *cabinet->GetObject().Find("pins");
    Engine::SceneObject& cover = *cabinet->GetObject().Find("cover");
    Engine::SceneObject& rail = *cabinet->GetObject().Find("rail");
    Frame();
    EXPECT_FALSE(pins.IsActiveSelf());
    EXPECT_TRUE(cover.IsActiveSelf());
    EXPECT_EQ(rail.transform.localPosition, glm::vec3(0, 0.5f, 0.3f));

    DraggableSnap& lower = ModuleOf(*Place("snap_shelf"));
    DraggableSnap& upper = ModuleOf(*Place("snap_shelf"));
    lower.SetPoint(&PointOf(*cabinet, "shelf_1"));
    EXPECT_TRUE(pins.IsActiveSelf()) << "at once, not at the next frame";
    EXPECT_FALSE(cover.IsActiveSelf());
    EXPECT_EQ(rail.transform.localPosition, glm::vec3(0, 0.5f, 0.3f));

    // Filling shelf_2 before emptying shelf_1 means cover has no moment to come back, while pins
    // must react to its own point alone.
    upper.SetPoint(&PointOf(*cabinet, "shelf_2"));
    lower.SetPoint(nullptr);
    EXPECT_FALSE(pins.IsActiveSelf());
    EXPECT_FALSE(cover.IsActiveSelf()) << "any of its points counts";
    EXPECT_EQ(rail.transform.localPosition, glm::vec3(0, 0.5f, 0.1f));

    world.DestroyImmediate(upper.GetObject());
    EXPECT_TRUE(cover.IsActiveSelf());
    EXPECT_EQ(rail.transform.localPosition, glm::vec3(0, 0.5f, 0.3f));
}

// Copying a template treats references in two ways: those inside it, such as blockedBy, point into
// the copy, while one to another template, such as startProduct, still points at that template.
TEST_F(SnapPointTest, AuthoredFieldsLoadAndCopy) {
    Product* cabinet = Place("snap_cabinet");
    auto* placer = cabinet->GetObject().Find("placer")->GetComponent<SnapPointPlacer>();
    ASSERT_NE(placer, nullptr);
    EXPECT_EQ(placer->offset, glm::vec3(0, 0.2f, 0));
    EXPECT_EQ(placer->count, 3);
    EXPECT_EQ(placer->rotation, glm::vec3(0));
    EXPECT_EQ(placer->allowedProducts.variable.Get(),
              assets.FindAsset<ProductArrayVariable>("snap/modules"));

    SnapPoint& hook = PointOf(*Place("snap_frame"), "hook");
    EXPECT_TRUE(hook.startProductLocked);
    EXPECT_EQ(hook.startProduct.Get(), Template("snap_shelf").GetComponent<DraggableSnap>());
    EXPECT_TRUE(hook.collisionCheck);
    EXPECT_FLOAT_EQ(hook.range, 0.01f);

    Product* twins = Place("snap_twins");
    SnapPoint& gate = PointOf(*twins, "gate");
    ASSERT_EQ(gate.blockedBy.size(), 3u);
    EXPECT_EQ(gate.blockedBy[0].Get(), &PointOf(*twins, "first")) << "remapped into the copy";
    // The null entry keeps its place instead of being dropped, so the index in the blocker warning
    // matches the authored list.
    EXPECT_FALSE(gate.blockedBy[1]);
}

// No fixture is used, because its scene would outlive the test body. Here the world dies at the
// end of the inner block, with a module still on its point, and the registries can be inspected
// afterwards.
TEST(SnapRegistryTest, DestroyingTheWorldEmptiesTheRegistries) {
    {
        struct Scene : Testing::CoreScene {
        } scene;
        Product* cabinet = scene.Place("snap_cabinet");
        auto& module = *scene.Place("snap_shelf")->GetComponent<DraggableSnap>();
        module.SetPoint(scene.world.Find("Cabinet/shelf_1")->GetComponent<SnapPoint>());
        ASSERT_NE(cabinet, nullptr);
        scene.Frame();
        // Without this check, the empty registry afterwards could also mean that nothing had been
        // registered.
        EXPECT_FALSE(SnapPoint::All().empty());
    }
    EXPECT_THAT(SnapPoint::All(), IsEmpty());
    EXPECT_THAT(Product::All(), IsEmpty());
}

}  // namespace
