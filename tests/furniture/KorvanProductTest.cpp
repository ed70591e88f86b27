/*
 * Checks how a product picks, stores and passes on its finishes, and how erasing and swapping go
 * through the undo history. A placed product holds one finish per material group in hMaterials.
 * The first frame fills or corrects that list, and ChangeMaterial then alters one group and can
 * carry the change to the products resting on it and nested below it. Tests that look at stored
 * finishes therefore run a frame before they compare, and those that need a shelf place it on the
 * cabinet before that frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/DraggableSnap.h"
#include "furniture/FurnitureScene.h"
#include "furniture/ProductMaterialInfo.h"
#include "furniture/SwapMaterialCommand.h"
#include "support/LogCapture.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;
using namespace StandardConfigurator;

using StandardConfigurator::RuntimeUndo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class KorvanProductTest : public ::testing::Test, public Testing::FurnitureScene {
protected:
    // Keeps the group order and writes "none" for a group without a finish, so a missing finish
    // shows up in a comparison instead of shortening the list.
    [[nodiscard]] static std::vector<std::string> Ids(const KorvanProduct::Materials& list) {
        std::vector<std::string> ids;
        for (const auto& m : list)
            ids.push_back(m ? m->id : "none");
        return ids;
    }
    // Works on a placed cabinet and on the template alike. Nothing is checked on the way, so the
    // object must have a child named "handle" that carries its own product component.
    [[nodiscard]] static KorvanProduct& Handle(KorvanProduct& cabinet) {
        return *cabinet.GetObject().Find("handle")->GetComponent<KorvanProduct>();
    }
};

TEST_F(KorvanProductTest, KeyIsTheResourceKeyUnlessIgnoredOrEmpty) {
    KorvanProduct product;
    product.key = {"SHELF_80", "Shelf"};
    EXPECT_EQ(product.GetKey(), "SHELF_80");
    // The flag wins over a key that is still set, and clearing it again brings the key back into
    // play.
    product.ignoreResource = true;
    EXPECT_EQ(product.GetKey(), "ignore");
    product.ignoreResource = false;
    // Empties the key alone. The fallback text "Shelf" is still there, and the answer "ignore"
    // shows that it does not stand in for a key.
    product.key.key.clear();
    EXPECT_EQ(product.GetKey(), "ignore");
}

TEST_F(KorvanProductTest, TemplatesAreFoundByKeyAndIgnoredProductsAreLeftOut) {
    EXPECT_EQ(ResourceLookup::GetReference<KorvanProduct>("CABINET_80"),
              &TemplateProduct("furniture_cabinet"));
    // This is the template's own handle, compared by address, so the loop checks that this very
    // object is missing from the registered products.
    KorvanProduct& handle = Handle(TemplateProduct("furniture_cabinet"));
    for (KorvanProduct* registered : ResourceLookup::GetReferencesOfType<KorvanProduct>())
        EXPECT_NE(registered, &handle);
}

TEST_F(KorvanProductTest, AvailableMaterialsPerGroupWithNames) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    std::vector<std::string> names;
    // The names come back through the argument, in step with the groups: index 0 is "Carcass" with
    // 81 and 82, index 1 is "Front" with 93, 98 and 15.
    const auto groups = cabinet.GetAvailableMaterials(names);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_THAT(groups[0], ElementsAre(&Finish("81"), &Finish("82")));
    EXPECT_THAT(groups[1], ElementsAre(&Finish("93"), &Finish("98"), &Finish("15")));
    EXPECT_THAT(names, ElementsAre("Carcass", "Front"));
    EXPECT_EQ(cabinet.CountMaterialGroups(), 2);
    // Finish 15 is offered by the second group alone, so the question is put to the groups
    // together. Finish 89 is in neither.
    EXPECT_TRUE(cabinet.IsMaterialAvailable(&Finish("15")));
    EXPECT_FALSE(cabinet.IsMaterialAvailable(&Finish("89")));
}

TEST_F(KorvanProductTest, FirstFrameAppliesStoredFinishesAndReplacesUnsupportedOnes) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    // Must exist before the frame, because the warnings compared below are logged while that frame
    // runs.
    Testing::LogCapture log;
    Frame();
    // The stored 82 is offered by group 0 and stays. Group 1 has nothing stored, which counts as
    // unsupported, and takes 93, the first finish that group offers.
    EXPECT_THAT(Ids(cabinet.hMaterials), ElementsAre("82", "93"));
    // The handle is a product of its own below the cabinet, without a drag or stored finishes.
    EXPECT_THAT(log.Warnings(),
                ElementsAre("Cabinet has unsupported material at index 1(none)",
                            "SourceTemplate is null. Please set it after instantiation (handle)",
                            "No draggable on object handle",
                            "handle has unsupported material at index 0(none)"));
    EXPECT_THAT(Ids(Handle(cabinet).hMaterials), ElementsAre("81"));
    // Looks at the renderer as well as the list, since a finish that is stored but never handed to
    // the mesh would pass the checks on ids.
    const auto* body = cabinet.GetObject().Find("body")->GetComponent<ProductMaterialInfo>();
    EXPECT_EQ(body->GetComponent<Engine::MeshRenderer>()->ResolveProperties(0).material,
              Finish("82").material.Get());
}

TEST_F(KorvanProductTest, FinishSpreadsToSupportedProductsThroughReroutesAndToChildren) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    KorvanProduct& plain = PlaceShelfOn(cabinet, "shelf_1");
    KorvanProduct& manual = PlaceShelfOn(cabinet, "shelf_2");
    // Set before the first frame, so the shelf has already opted out when the cabinet spreads its
    // finish.
    manual.autoChangeMaterial = false;
    Frame();

    // The last argument asks for the spread. The change goes to the shelves resting on the cabinet
    // and to the handle nested below it, and each product answers by its own rules.
    cabinet.ChangeMaterial(&Finish("82"), 0, true);
    // The shelf does not offer antracit; its reroute turns it into snow white.
    EXPECT_THAT(Ids(plain.hMaterials), ElementsAre("81"));
    EXPECT_THAT(Ids(manual.hMaterials), ElementsAre("81"));
    EXPECT_THAT(Ids(Handle(cabinet).hMaterials), ElementsAre("82"));
    EXPECT_EQ(Ids(cabinet.hMaterials)[0], "82");

    // Without recursion only the cabinet changes.
    cabinet.ChangeMaterial(&Finish("81"), 0, false);
    EXPECT_EQ(Ids(cabinet.hMaterials)[0], "81");
    // The handle still has 82 from the earlier spread while the cabinet is back at 81, so the two
    // differ exactly because the second change stopped at the cabinet.
    EXPECT_THAT(Ids(Handle(cabinet).hMaterials), ElementsAre("82"));
}

TEST_F(KorvanProductTest, ShareWithChildProductsReachesInactiveChildren) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    Frame();
    // Switched off after the first frame, which has already given the handle 81. That known value
    // is what the next check finds unchanged.
    Handle(cabinet).GetObject().SetActive(false);
    // The ordinary spread passes over an inactive child, even with recursion asked for.
    cabinet.ChangeMaterial(&Finish("82"), 0, true);
    EXPECT_THAT(Ids(Handle(cabinet).hMaterials), ElementsAre("81"));
    cabinet.shareMaterialWithChildProducts = true;
    // Recursion is off here, so the handle can get 82 through the sharing flag alone, and it does
    // so although it is still inactive.
    cabinet.ChangeMaterial(&Finish("82"), 0, false);
    EXPECT_THAT(Ids(Handle(cabinet).hMaterials), ElementsAre("82"));
}

TEST_F(KorvanProductTest, SwapMaterialCommandUndoesAndRedoesTheSpread) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    KorvanProduct& shelf = PlaceShelfOn(cabinet, "shelf_1");
    Frame();
    cabinet.ChangeMaterial(&Finish("81"), 0, true);
    // The command names the finish before and after for group 0. The test applies the new finish
    // itself on the next line, as a separate step.
    RuntimeUndo::Record(
        std::make_shared<SwapMaterialCommand>(cabinet, &Finish("81"), &Finish("82"), 0));
    cabinet.ChangeMaterial(&Finish("82"), 0, true);
    // Spreading 82 leaves this shelf at 81 through its reroute, the same value undo should give.
    // Clearing it first means that an 81 found afterwards was written by the undo.
    shelf.ChangeMaterial(nullptr, 0, false);
    RuntimeUndo::Undo();
    EXPECT_EQ(Ids(cabinet.hMaterials)[0], "81");
    EXPECT_THAT(Ids(shelf.hMaterials), ElementsAre("81"));
    RuntimeUndo::Redo();
    EXPECT_EQ(Ids(cabinet.hMaterials)[0], "82");
    EXPECT_THAT(Ids(Handle(cabinet).hMaterials), ElementsAre("82"));
}

TEST_F(KorvanProductTest, IncludedProductsAreTheStartProductsWithTheOwnersFinishes) {
    KorvanProduct& sideboard = Place("furniture_sideboard");
    Frame();
    // Next hands out one product at a time and an empty optional once there are no more, so the
    // second call below shows that the sideboard has a single start product.
    KorvanProduct::IncludedProducts included = sideboard.GetIncludedProducts();
    const std::optional<IncludedProduct> first = included.Next();
    ASSERT_TRUE(first.has_value());
    // The entry points to the shelf's template, not to a placed copy, and carries the finishes to
    // use beside it.
    EXPECT_EQ(first->product, &TemplateProduct("furniture_shelf"));
    ASSERT_TRUE(first->hMaterials.has_value());
    EXPECT_THAT(Ids(*first->hMaterials), ElementsAre("81"));
    EXPECT_FALSE(included.Next().has_value());
}

TEST_F(KorvanProductTest, EraseDespawnsTheProductAndWhatRestsOnItAsOneStep) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    KorvanProduct& shelf = PlaceShelfOn(cabinet, "shelf_1");
    Frame();
    // Erasing switches the objects off and does not destroy them, which is why both references can
    // still be read below and undo can bring the same objects back.
    cabinet.Erase();
    EXPECT_FALSE(cabinet.GetObject().IsActiveSelf());
    EXPECT_FALSE(shelf.GetObject().IsActiveSelf());
    // Two products went away but the history holds one entry, so the single undo that follows must
    // restore both.
    ASSERT_EQ(RuntimeUndo::undoHistory.size(), 1u);

    RuntimeUndo::Undo();
    EXPECT_TRUE(cabinet.GetObject().IsActiveSelf());
    EXPECT_TRUE(shelf.GetObject().IsActiveSelf());
    // Being active again is not enough: the shelf must also still know what it rests on, or later
    // spreads and erasing would miss it.
    EXPECT_EQ(shelf.GetSupportProduct(), &cabinet);
    RuntimeUndo::Redo();
    EXPECT_FALSE(cabinet.GetObject().IsActiveSelf());
    EXPECT_FALSE(shelf.GetObject().IsActiveSelf());
}

TEST_F(KorvanProductTest, MenuSideFollowsTheDragKindUnlessOverridden) {
    KorvanProduct& shelf = Place("furniture_shelf");
    // Without an override the shelf is not listed, so the later true comes from the override.
    EXPECT_FALSE(shelf.IsListedInSeriesMenu());
    shelf.menuSideOverride = ForceMenuSide::Left;
    EXPECT_TRUE(shelf.IsListedInSeriesMenu());
}

}  // namespace
