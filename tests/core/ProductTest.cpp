// Products: the registry, the support tree through snap points and surfaces, attached products
// following their support, destroy cascades, the template warning and FitsOn.

#include <algorithm>

#include <glm/geometric.hpp>

#include "ProductFixture.h"
#include "core/DraggableSurfaceObject.h"
#include "core/ProductSpawner.h"
#include "core/TypedVariable.h"
#include "support/LogCapture.h"

namespace StandardConfigurator {
namespace {

using Testing::Furniture;

class ProductTest : public Testing::ProductFixture {};

// Compares addresses only and does not read through the pointer, so it can be asked about any
// pointer value.
bool IsListed(const Product* product) {
    return std::find(Product::All().begin(), Product::All().end(), product) != Product::All().end();
}

// The tree is three deep: the cabinet stands on the room floor and carries the vase on a surface
// and the shelf at a snap point, and the shelf carries the hook.
TEST_F(ProductTest, SupportQueriesThreeLevelsDeep) {
    const Furniture f = BuildFurniture();

    EXPECT_EQ(f.hook->GetSupportProduct(), f.shelf);
    // The chain runs from the root down and leaves the asking product out: for the hook it is
    // cabinet, then shelf, so the last entry is what GetSupportProduct returns.
    EXPECT_EQ(f.hook->GetSupportProducts(), (std::vector<Product*>{f.cabinet, f.shelf}));
    EXPECT_EQ(f.hook->GetSupportRoot(), f.cabinet);
    EXPECT_FALSE(f.hook->IsRoot());
    EXPECT_EQ(f.vase->GetSupportProducts(), (std::vector<Product*>{f.cabinet}));

    // The room floor belongs to no product: a cabinet standing on it is a root.
    EXPECT_EQ(f.cabinet->GetSupportProduct(), nullptr);
    EXPECT_TRUE(f.cabinet->IsRoot());
    // A root names itself as its support root, yet its support list is empty, so callers can use
    // GetSupportRoot without a null check for standing products.
    EXPECT_EQ(f.cabinet->GetSupportRoot(), f.cabinet);
    EXPECT_TRUE(f.cabinet->GetSupportProducts().empty());

    // Surfaces first, then snap points; recursively each entry is followed by its own.
    EXPECT_EQ(f.cabinet->GetSupportedProducts(false), (std::vector<Product*>{f.vase, f.shelf}));
    // The flag turns on recursion. The vase has nothing on it, so the shelf comes next, directly
    // followed by its hook; with false the hook is left out.
    EXPECT_EQ(f.cabinet->GetSupportedProducts(true),
              (std::vector<Product*>{f.vase, f.shelf, f.hook}));
    EXPECT_EQ(f.shelf->GetSupportedProducts(true), (std::vector<Product*>{f.hook}));
    EXPECT_TRUE(f.cabinet->HasSupportedProducts());
    EXPECT_TRUE(f.shelf->HasSupportedProducts());
    EXPECT_FALSE(f.hook->HasSupportedProducts());
    EXPECT_FALSE(f.vase->HasSupportedProducts());

    // A detached module rests on nothing.
    ASSERT_TRUE(SnapOf(*f.hook).SetPoint(nullptr));
    EXPECT_TRUE(f.hook->IsRoot());
    // Both ends of the link change within SetPoint: the hook becomes a root and the shelf stops
    // listing it, with no frame in between.
    EXPECT_FALSE(f.shelf->HasSupportedProducts());
}

// Attached products are not expected to catch up later: the positions are read straight after the
// move, without a frame or an explicit update call.
TEST_F(ProductTest, AttachedProductsFollowAndHideWithTheirSupport) {
    const Furniture f = BuildFurniture();

    // Only the cabinet is moved, through its surface collider. The shelf and vase must follow
    // directly and the hook through the shelf, two levels down.
    f.cabinet->surfaceCollider()->SetPosition({1.5f, -0.5f});
    const auto near = [](const glm::vec3& a, const glm::vec3& b) {
        // Positions reached through a chain of transforms can differ in the last float digits, so
        // they are compared by distance instead of for equality.
        return glm::distance(a, b) < 1e-5f;
    };
    EXPECT_TRUE(near(f.shelf->GetTransform().GetPosition(),
                     PointOf(*f.cabinet, "shelf_point")->GetTransform().GetPosition()));
    EXPECT_TRUE(near(f.hook->GetTransform().GetPosition(),
                     PointOf(*f.shelf, "hook_point")->GetTransform().GetPosition()));
    EXPECT_TRUE(near(f.vase->GetTransform().GetPosition(),
                     SurfaceOf(*f.cabinet, "top")->GetTransform().GetPosition()));

    // Products follow the support's own active flag.
    f.cabinet->GetObject().SetActive(false);
    // With true the update goes through the whole subtree, so the hook is hidden although it rests
    // on the shelf and not on the cabinet itself.
    f.cabinet->UpdateAttachedPositions(true);
    for (const Product* p : {f.vase, f.shelf, f.hook})
        EXPECT_FALSE(p->GetObject().IsActiveSelf()) << p->GetObject().name;
    f.cabinet->GetObject().SetActive(true);
    // With false the update stops at the direct dependents: the vase and the shelf are shown
    // again, while the hook keeps the hidden state it got from the recursive call above.
    f.cabinet->UpdateAttachedPositions(false);
    EXPECT_TRUE(f.vase->GetObject().IsActiveSelf());
    EXPECT_TRUE(f.shelf->GetObject().IsActiveSelf());
    EXPECT_FALSE(f.hook->GetObject().IsActiveSelf());
}

TEST_F(ProductTest, DestroyingAProductDestroysEverythingRestingOnItAtAnyDepth) {
    // Not const, unlike in the other tests, because the shelf and hook pointers are replaced after
    // their products are destroyed.
    Furniture f = BuildFurniture();
    Product* bystander = S().Place("product_box");
    S().Frame();

    W().Destroy(f.shelf->GetObject());
    S().Frame();
    // The shelf takes the hook with it, while its own support, its sibling on the cabinet and an
    // unrelated box stay, in their former list order.
    EXPECT_EQ(Product::All(), (std::vector<Product*>{f.cabinet, f.vase, bystander}));
    // The point must be free again here, as the next step puts a new shelf on it.
    EXPECT_FALSE(PointOf(*f.cabinet, "shelf_point")->occupied());

    // The old pointers refer to destroyed products and must not be used again, so the subtree is
    // rebuilt for a second cascade that starts at the root.
    f.shelf = AtPoint("product_shelf", *PointOf(*f.cabinet, "shelf_point"));
    f.hook = AtPoint("product_hook", *PointOf(*f.shelf, "hook_point"));
    W().Destroy(f.cabinet->GetObject());
    S().Frame();
    EXPECT_EQ(Product::All(), (std::vector<Product*>{bystander}));
    // Destroying the root also has to clear the surface it stood on; otherwise the floor would
    // keep an entry for a product that is gone.
    EXPECT_TRUE(f.floor->Objects().empty());
}

// An id is the product's current index in Product::All(), so it holds only until a product listed
// before it is destroyed.
TEST_F(ProductTest, RegistryIdsAndOutOfRangeLookups) {
    Product* first = S().Place("product_box");
    Product* second = S().Place("product_box");
    EXPECT_EQ(first->GetID(), 0);
    EXPECT_EQ(Product::GetFromID(1), second);

    // Hidden products stay listed.
    second->GetObject().SetActive(false);
    EXPECT_TRUE(IsListed(second));

    Testing::LogCapture log;
    // With two products the valid ids are 0 and 1, so 2 is the first value past the end and -1 the
    // first below the start. Each gives null and one error.
    EXPECT_EQ(Product::GetFromID(2), nullptr);
    EXPECT_EQ(Product::GetFromID(-1), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Product::GetFromID(): id 2 is outside the product list, which "
                                "holds 2 products",
                                "Product::GetFromID(): id -1 is outside the product list, which "
                                "holds 2 products"}));

    W().Destroy(first->GetObject());
    S().Frame();
    // The second box moves from id 1 to id 0 once the first is gone, so an id kept across a
    // destroy may name another product.
    EXPECT_EQ(second->GetID(), 0);

    // Ids close up behind a product destroyed at once, wherever it stood.
    Product* third = S().Place("product_box");
    Product* fourth = S().Place("product_box");
    // The list is second, third, fourth at ids 0, 1, 2. Removing the middle one moves the fourth
    // from 2 to 1, and this is checked without running a frame.
    W().DestroyImmediate(third->GetObject());
    EXPECT_EQ(fourth->GetID(), 1);
    EXPECT_EQ(Product::GetFromID(1), fourth);
    EXPECT_EQ(Product::All(), (std::vector<Product*>{second, fourth}));
}

TEST_F(ProductTest, WarnsOnItsFirstFrameWhenTheTemplateWasNotSet) {
    Testing::LogCapture log;
    S().Place("product_box");
    // Instantiated directly, this box has no source template, unlike the one from Place, which
    // must stay out of the warnings.
    Engine::SceneObject& orphan = W().Instantiate(S().Template("product_box"));
    // The warning quotes the object's name, so the name has to be set before the frame that logs
    // it.
    orphan.name = "Box without template";
    // Nothing is logged at instantiation, which leaves the caller time until the first frame to
    // set the template.
    EXPECT_TRUE(log.Warnings().empty());
    S().Frame();
    ASSERT_EQ(log.Warnings(),
              (std::vector<std::string>{"SourceTemplate is null. Please set it after "
                                        "instantiation (Box without template)"}));
    S().Frame();
    // A second frame adds no warning, so a product without a template does not fill the log.
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(ProductTest, FitsOnAsksTheParentsSnapPoints) {
    const Furniture f = BuildFurniture();
    Testing::LogCapture log;
    EXPECT_TRUE(f.shelf->FitsOn(*f.cabinet));  // through the shared list
    EXPECT_TRUE(f.hook->FitsOn(*f.shelf));     // through a constant list
    EXPECT_FALSE(f.hook->FitsOn(*f.cabinet));
    EXPECT_FALSE(f.shelf->FitsOn(*f.vase));  // no snap points at all

    // Without a template the product stands for itself, and no list names a scene copy.
    Engine::SceneObject& copy = W().Instantiate(S().Template("product_shelf"));
    EXPECT_FALSE(copy.GetComponent<Product>()->FitsOn(*f.cabinet));
    // A plain refusal is silent. Warnings are kept for products whose kind of drag behaviour
    // cannot be matched against snap points, as in the next two calls.
    EXPECT_TRUE(log.Warnings().empty());

    // The vase is dragged over surfaces and the box has no drag behaviour at all. Both get false
    // plus a warning that names the type found, or none.
    EXPECT_FALSE(f.vase->FitsOn(*f.cabinet));
    Product* box = S().Place("product_box");
    EXPECT_FALSE(box->FitsOn(*f.cabinet));
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"Draggable type DraggableSurfaceObject not supported",
                                        "Draggable type none not supported"}));
}

TEST_F(ProductTest, LookupsAreCachedAndTheLiveOnesRefetched) {
    Product* cabinet = S().Place("product_cabinet");
    EXPECT_TRUE(cabinet->IsSurfaceObject());
    EXPECT_TRUE(cabinet->IsDraggable());
    EXPECT_EQ(cabinet->surfaceCollider()->product.Get(), cabinet);
    // These first reads fill the caches, so they have to come before the extra child is added; the
    // same counts afterwards show that the children were not searched again.
    ASSERT_EQ(cabinet->snapPoints().size(), 1u);
    ASSERT_EQ(cabinet->surfaces().size(), 1u);

    // Snap points and surfaces added later are not seen.
    Engine::SceneObject& extra = W().CreateObject("extra", &cabinet->GetObject());
    extra.AddComponent<SnapPoint>();
    extra.AddComponent<Surface>();
    EXPECT_EQ(cabinet->snapPoints().size(), 1u);
    EXPECT_EQ(cabinet->surfaces().size(), 1u);

    // A destroyed drag behaviour is looked up again.
    W().DestroyImmediate(*cabinet->draggable());
    EXPECT_FALSE(cabinet->IsDraggable());
    // The replacement is found although the lookup just before it came back empty, so a missing
    // drag behaviour is not remembered as missing.
    auto& replacement = cabinet->GetObject().AddComponent<DraggableSnap>();
    EXPECT_EQ(cabinet->draggable(), &replacement);
}

TEST_F(ProductTest, TypedReferencesReadTheConstantOrTheSharedList) {
    Product* shelfTemplate = S().Template("product_shelf").GetComponent<Product>();
    Product* hookTemplate = S().Template("product_hook").GetComponent<Product>();
    auto* shared = S().assets.FindAsset<ProductArrayVariable>("product/list/shelves");
    ASSERT_NE(shared, nullptr);

    const SnapPoint* shelfPoint =
        S().Template("product_cabinet").Find("shelf_point")->GetComponent<SnapPoint>();
    const SnapPoint* hookPoint =
        S().Template("product_shelf").Find("hook_point")->GetComponent<SnapPoint>();
    ASSERT_EQ(shelfPoint->allowedProducts.Value().size(), 1u);
    EXPECT_EQ(shelfPoint->allowedProducts.Value()[0].Get(), shelfTemplate);
    ASSERT_EQ(hookPoint->allowedProducts.Value().size(), 1u);
    EXPECT_EQ(hookPoint->allowedProducts.Value()[0].Get(), hookTemplate);

    ProductArrayReference reference;
    reference.useConstant = false;
    // A reference set to use a variable but holding none reads as an empty list, so callers can
    // loop over it without checking the variable first.
    EXPECT_TRUE(reference.Value().empty());  // no variable
    reference.variable = shared;
    // The addresses are compared, not the contents: Value() hands out the variable's own list, so
    // a later edit of the shared list shows through every reference to it.
    EXPECT_EQ(&reference.Value(), &shared->value);
    // Setting a value switches the reference from the variable to its own constant; without that
    // switch the next read would still return the shared list.
    reference.SetValue({Engine::Ref<Product>(hookTemplate)});
    EXPECT_TRUE(reference.useConstant);
    ASSERT_EQ(reference.Value().size(), 1u);
    EXPECT_EQ(reference.Value()[0].Get(), hookTemplate);
}

}  // namespace
}  // namespace StandardConfigurator
