/*
 * Checks the popup shown when a product sold only in packs is placed. It waits until the drag has
 * ended and appears once, since the static flag ColiWarning::warned outlasts the product that
 * raised it. The driver warning uses the same popup but keeps its own count, so neither silences
 * the other.
 */
#include "ui/ColiWarning.h"

#include <string>

#include <gtest/gtest.h>

#include "furniture/KorvanProduct.h"
#include "platform/ui/Label.h"
#include "support/UiScene.h"
#include "ui/DriverWarning.h"
#include "ui/GenericPopup.h"
#include "ui/UiLayerTypes.h"

using namespace Furniture;
using namespace Ui;

namespace {

class ColiWarningTest : public ::testing::Test, public Testing::UiScene {
protected:
    ColiWarningTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("popup"); }

    // A product sold only in packs, just dropped into the room.
    void PlacePackOnlyProduct() {
        Engine::SceneObject& object = world.CreateObject("Lunde hooks");
        auto& product = object.AddComponent<KorvanProduct>();
        product.key = {"lunde_hook_pack", "Lunde hooks, pack of 2"};
        // Added after the key is filled in, because the popup takes its title from the key's text.
        object.AddComponent<ColiWarning>();
    }
    // The driver warning's text is fixed, so it needs no product beside it.
    void PlaceLitProduct() { world.CreateObject("LED strip").AddComponent<DriverWarning>(); }

    [[nodiscard]] std::string Text(const std::string& path) {
        return Get<Engine::Label>("popup/panel/" + path).GetText();
    }
    [[nodiscard]] bool Shown() { return At("popup/panel").IsActiveInHierarchy(); }
    // Gives the popup ample time to appear, so that a hidden panel afterwards means the warning
    // was held back and not merely late.
    void Settle() { Frames(30); }
    void Dismiss() {
        GenericPopup::GetInstance()->OnOk();
        Settle();
    }
};

TEST_F(ColiWarningTest, AfterTheDragItNamesTheProductOncePerRun) {
    // Pressed before the product exists, so the warning starts its life with a drag already under
    // way.
    input.Press(1);
    Frame();
    PlacePackOnlyProduct();
    Settle();
    EXPECT_FALSE(Shown()) << "the drag that placed it is still going on";
    input.Release(1);
    Frame();
    Settle();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(ColiWarning::warned);
    EXPECT_EQ(Text("title"), "Lunde hooks, pack of 2");
    EXPECT_EQ(Text("text"), "Det er ikke mulight at købe 063 enkeltvis.");
    EXPECT_EQ(Text("ok/label"), "Ok");
    EXPECT_FALSE(At("popup/panel/cancel").IsActiveInHierarchy());

    Dismiss();
    PlacePackOnlyProduct();
    Settle();
    EXPECT_FALSE(Shown()) << "a second pack-only product shows nothing";
}

TEST_F(ColiWarningTest, ThePackAndTheDriverWarningAreEachShownOnce) {
    PlaceLitProduct();
    Settle();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text("text"), "Husk driver på hvert skab med LED (1 per 6 led)");
    Dismiss();

    PlacePackOnlyProduct();
    Settle();
    ASSERT_TRUE(Shown()) << "the driver warning does not use up the pack warning";
    EXPECT_EQ(Text("text"), "Det er ikke mulight at købe 063 enkeltvis.");
    Dismiss();

    // Both warnings have had their turn by now, so even placing the two products together must
    // stay silent.
    PlaceLitProduct();
    PlacePackOnlyProduct();
    Settle();
    EXPECT_FALSE(Shown());
}

}  // namespace
