/*
 * Checks which finishes a price group or a mesh slot offers, how a slot puts a finish on its
 * renderer, and how a finish picks a name that fits a label. An offered finish starts as flags in
 * a PriceGroup, is narrowed by the current series and the dealer's exclusions, and reaches the
 * mesh through ProductMaterialInfo. Series and exclusions are set outside the price group, so the
 * same flags can answer differently after either changes. The label tests build their own small UI
 * below a root object and measure text with the label under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "furniture/FurnitureScene.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/PriceGroup.h"
#include "furniture/ProductMaterialInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRoot.h"
#include "support/LogCapture.h"

using namespace Furniture;
using namespace Server;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class MaterialsTest : public ::testing::Test, public Testing::FurnitureScene {
protected:
    // A null entry becomes "none", so the list keeps its length and order when it is compared.
    [[nodiscard]] std::vector<std::string> Ids(const std::vector<KorvanMaterial*>& list) const {
        std::vector<std::string> ids;
        for (const KorvanMaterial* m : list)
            ids.push_back(m != nullptr ? m->id : "none");
        return ids;
    }
    // The path must lead to an object with a ProductMaterialInfo, since neither lookup is checked.
    [[nodiscard]] ProductMaterialInfo& Slot(KorvanProduct& product, const std::string& path) {
        return *product.GetObject().Find(path)->GetComponent<ProductMaterialInfo>();
    }
};

TEST_F(MaterialsTest, FinishIdIsTheResourceKey) {
    EXPECT_EQ(KorvanMaterial::GetFromID("82"), &Finish("82"));
    EXPECT_EQ(Finish("82").GetKey(), "82");
    // The name key is separate from the id. Dealer exclusions are given as name keys, while price
    // groups are asked by id.
    EXPECT_EQ(Finish("82").NameKey(), "FINISH_ANTRACIT");
}

TEST_F(MaterialsTest, PriceGroupListsOfferedFinishesInTableOrder) {
    PriceGroup flags;
    // A finish is offered when both its own flag and its group's flag are on. Here prisgr1 covers
    // 81 and 82, and prisgr3 covers 98.
    flags.prisgr1 = flags.snowWhite = flags.antracit = true;
    flags.prisgr3 = flags.cappuccino = true;
    flags.whitePigmentOak = true;  // its group flag prisgr2 is off
    EXPECT_THAT(Ids(flags.GetMaterials()), ElementsAre("81", "82", "98"));
    EXPECT_TRUE(flags.HasMaterial("82"));
    EXPECT_FALSE(flags.HasMaterial("15"));
    // 89 is the id that cappuccino has under another series, so it is refused while 98 is the one
    // listed.
    EXPECT_FALSE(flags.HasMaterial("89"));
    EXPECT_FALSE(flags.HasMaterial("00"));

    // Drops 81 and 82 together although their own flags stay on, and leaves the finish of the
    // other group alone.
    flags.prisgr1 = false;
    EXPECT_THAT(Ids(flags.GetMaterials()), ElementsAre("98"));
    EXPECT_FALSE(flags.HasMaterial("81"));
}

TEST_F(MaterialsTest, CappuccinoIdFollowsTheCurrentSeries) {
    PriceGroup flags;
    flags.prisgr3 = flags.cappuccino = true;
    DealerData::Series veldrin;
    veldrin.serieID = 6;
    veldrin.key = "SERIENAVN_VELDRIN";
    // The price group is not touched after this. The same flags answer 89 now and 98 after the
    // next change of series, so the id is worked out on each call and not when the flag is set.
    DealerData::Series::SetCurrent(&veldrin);
    EXPECT_THAT(Ids(flags.GetMaterials()), ElementsAre("89"));
    EXPECT_TRUE(flags.HasMaterial("89"));
    EXPECT_FALSE(flags.HasMaterial("98"));

    DealerData::Series other = veldrin;
    other.serieID = 7;
    other.key = "SERIENAVN_TARNEL";
    DealerData::Series::SetCurrent(&other);
    EXPECT_THAT(Ids(flags.GetMaterials()), ElementsAre("98"));
    EXPECT_TRUE(flags.HasMaterial("98"));
    EXPECT_FALSE(flags.HasMaterial("89"));
}

// The antred flag lists "93"; it accepts that id and the older "91" alike.
TEST_F(MaterialsTest, AntredAcceptsTheListedIdAndTheOlderOne) {
    PriceGroup flags;
    flags.prisgr3 = flags.antred = true;
    EXPECT_THAT(Ids(flags.GetMaterials()), ElementsAre("93"));
    EXPECT_TRUE(flags.HasMaterial("93"));
    EXPECT_TRUE(flags.HasMaterial("91"));
    // Both ids hang on this one flag, so the older id must go away together with the listed one.
    flags.antred = false;
    EXPECT_FALSE(flags.HasMaterial("93"));
    EXPECT_FALSE(flags.HasMaterial("91"));
}

TEST_F(MaterialsTest, DealerExclusionsHideFinishesButExtraFinishesStayListed) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    ProductMaterialInfo& front = Slot(cabinet, "front");
    ProductMaterialInfo& body = Slot(cabinet, "body");
    // The state before any exclusion, as the baseline: 15 is both listed and accepted here, and
    // the two answers part below.
    EXPECT_THAT(Ids(front.GetMaterials()), ElementsAre("93", "98", "15"));
    EXPECT_TRUE(front.HasMaterial(Finish("15")));

    // These are name keys. They stand for finishes 93, 15 and 81.
    ExcludeFinishes({"FINISH_ANTRED", "FINISH_WHITEOAK", "FINISH_SNOWWHITE"});
    // 93 disappears, but 15 stays in the list because it is an extra finish of the slot.
    EXPECT_THAT(Ids(front.GetMaterials()), ElementsAre("98", "15"));
    EXPECT_FALSE(front.HasMaterial(Finish("93")));
    // HasMaterial does apply the exclusion to 15, so being listed by GetMaterials does not imply
    // being accepted here.
    EXPECT_FALSE(front.HasMaterial(Finish("15")));
    EXPECT_TRUE(front.HasMaterial(Finish("98")));
    EXPECT_THAT(Ids(body.GetMaterials()), ElementsAre("82"));
    EXPECT_FALSE(body.priceGroup.HasMaterial("81"));
    // The static check takes an id although the exclusions were given as name keys, and it needs
    // no price group flags.
    EXPECT_TRUE(PriceGroup::ExcludesMaterial("81"));
    EXPECT_FALSE(PriceGroup::ExcludesMaterial("82"));
}

TEST_F(MaterialsTest, SlotChangesAllOrOneSubMeshAndReportsAMissingOne) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    ProductMaterialInfo& body = Slot(cabinet, "body");
    ProductMaterialInfo& front = Slot(cabinet, "front");
    Engine::Material* antracit = Finish("82").material.Get();
    Engine::Material* oak = Finish("15").material.Get();
    Engine::MeshRenderer& bodyRenderer = *body.renderer();
    Engine::MeshRenderer& frontRenderer = *front.renderer();

    body.ChangeMaterial(antracit);
    // The body slot is not tied to one sub-mesh, so all three get the finish.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bodyRenderer.ResolveProperties(i).material, antracit) << i;
    front.ChangeMaterial(oak);
    // The front slot is tied to sub-mesh 1, and its neighbour 0 must keep what it had.
    EXPECT_NE(frontRenderer.ResolveProperties(0).material, oak);
    EXPECT_EQ(frontRenderer.ResolveProperties(1).material, oak);

    Testing::LogCapture log;
    // The renderer has two sub-meshes, so the valid indices are 0 and 1, and 2 is the first one
    // past the end. The change is reported as an error and the oak stays on.
    front.submesh = 2;
    front.ChangeMaterial(antracit);
    EXPECT_THAT(log.Errors(), ElementsAre("Attempted to change submesh 2 but only 2 available"));
    EXPECT_EQ(frontRenderer.ResolveProperties(1).material, oak);
}

TEST_F(MaterialsTest, NewSlotShowsItsFirstPriceGroupFinish) {
    KorvanProduct& cabinet = Place("furniture_cabinet");
    // Before the product's first frame applies its stored finishes.
    EXPECT_EQ(Slot(cabinet, "body").renderer()->ResolveProperties(2).material,
              Finish("81").material.Get());
    EXPECT_EQ(Slot(cabinet, "front").renderer()->ResolveProperties(1).material,
              Finish("93").material.Get());
}

TEST(KorvanMaterialNames, SplitsAlternativesAndFallsBack) {
    KorvanMaterial finish;
    // Splitting at each bar gives "Long name", an empty piece, "Short" and another empty piece.
    // The empty ones are dropped, and the first one left is the full name.
    finish.displayName = {"FINISH_NONE_SUCH", "Long name||Short|"};
    EXPECT_THAT(finish.GetNames(), ElementsAre("Long name", "Short"));
    EXPECT_EQ(finish.FullName(), "Long name");
    // Nothing but empty pieces, so there is no alternative to choose and the full name falls back
    // to the unsplit text.
    finish.displayName = {"FINISH_NONE_SUCH", "|"};
    EXPECT_THAT(finish.GetNames(), IsEmpty());
    EXPECT_EQ(finish.FullName(), "|");
}

class FittingNameTest : public MaterialsTest {
protected:
    // The label sits below a UI root and gets its font and size here, before a test measures
    // anything with it.
    void SetUp() override {
        Engine::SceneObject& uiRoot = world.CreateObject("ui");
        uiRoot.AddComponent<Engine::UiRoot>();
        label = &world.CreateObject("label", &uiRoot).AddComponent<Engine::Label>();
        label->font = assets.FindAsset<Engine::Font>("font/sans");
        label->fontSize = 20;
    }
    // Limits are measured with the same label that is tested, so the cases hold without fixed
    // pixel numbers for the font.
    [[nodiscard]] float Width(const std::string& text) const {
        return label->CalculatePrintedSize(text).x;
    }
    Engine::Label* label = nullptr;
};

TEST_F(FittingNameTest, TakesTheFirstAlternativeThatFits) {
    const KorvanMaterial& oak = Finish("15");
    const float longWidth = Width("White pigmented oak");
    const float middleWidth = Width("White oak");
    // The cases below step from the long name to the middle one, which means nothing unless the
    // long one is really wider.
    ASSERT_GT(longWidth, middleWidth);

    Testing::LogCapture log;
    // A text exactly as wide as the limit still fits. One unit less moves on to the next
    // alternative.
    EXPECT_EQ(oak.GetFittingName(*label, longWidth), "White pigmented oak");
    EXPECT_EQ(oak.GetFittingName(*label, longWidth - 1), "White oak");
    EXPECT_EQ(label->GetText(), "White oak");
    // The pattern is part of what is measured, but the answer is the bare name. The label itself
    // shows the name inside the pattern, as the "[Oak]" check shows.
    EXPECT_EQ(oak.GetFittingName(*label, Width("[White oak]"), "[{0}]"), "White oak");
    EXPECT_EQ(oak.GetFittingName(*label, Width("[White oak]") - 1, "[{0}]"), "Oak");
    EXPECT_EQ(label->GetText(), "[Oak]");
    // Has to come before the next call, which is the one that is meant to log. Choosing a shorter
    // name is not worth a warning by itself.
    EXPECT_THAT(log.Entries(), IsEmpty());

    // Nothing fits in a width of 1, so the last alternative is used and a warning is logged.
    EXPECT_EQ(oak.GetFittingName(*label, 1), "Oak");
    EXPECT_THAT(log.Warnings(), ElementsAre("Didn't fit in label: White pigmented oak / 3"));
}

TEST_F(FittingNameTest, NameWithoutAlternativesAnswersTheFallback) {
    KorvanMaterial finish;
    finish.displayName = {"FINISH_NONE_SUCH", "||"};
    // The width is ample, so the raw text is returned for want of alternatives and not for want of
    // room.
    EXPECT_EQ(finish.GetFittingName(*label, 1000), "||");
}

}  // namespace
