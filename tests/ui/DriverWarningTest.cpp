/*
 * Checks the one-time popup that reminds the user of LED drivers when a lit product enters the
 * room. The product's component waits while a mouse button is held or no popup exists, then shows
 * the popup and sets the static flag that silences later products. Input changes need a frame to
 * take effect, and the popup's texts come from the dynamic variables present when it is shown.
 */
#include "ui/DriverWarning.h"

#include <string>

#include <gtest/gtest.h>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/ui/Label.h"
#include "server/Extensions.h"
#include "support/UiScene.h"
#include "ui/GenericPopup.h"
#include "ui/UiLayerTypes.h"

using namespace Dvar;
using namespace Ui;

namespace {

class DriverWarningTest : public ::testing::Test, public Testing::UiScene {
protected:
    DriverWarningTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("popup"); }

    // A lit product just dropped into the room.
    void PlaceLitProduct(const std::string& name) {
        world.CreateObject(name).AddComponent<DriverWarning>();
    }
    [[nodiscard]] std::string Text(const std::string& path) {
        return Get<Engine::Label>("popup/panel/" + path).GetText();
    }
    [[nodiscard]] bool Shown() { return At("popup/panel").IsActiveInHierarchy(); }
    void Settle() { Frames(30); }
};

TEST_F(DriverWarningTest, WaitsForTheDragToEndThenWarnsOncePerRun) {
    // The secondary button, then the primary one, holds the warning back.
    input.Press(1);
    // The press must be known before the product appears, or the warning could show in the
    // product's first frame.
    Frame();
    PlaceLitProduct("LED strip");
    Settle();
    EXPECT_FALSE(Shown());
    // The primary button goes down before the secondary one is released, so no frame sees both up
    // and lets the warning through.
    input.Press(0);
    input.Release(1);
    Frame();
    Settle();
    EXPECT_FALSE(Shown());
    // The flag stays clear while waiting; set too early, it would suppress the warning for good.
    EXPECT_FALSE(DriverWarning::warned);
    input.Release(0);
    Frame();
    Settle();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(DriverWarning::warned);
    // No variables are loaded in this test, so the title is empty and the other texts are the
    // built-in ones.
    EXPECT_EQ(Text("title"), "");
    EXPECT_EQ(Text("text"), "Husk driver på hvert skab med LED (1 per 6 led)");
    EXPECT_EQ(Text("ok/label"), "Ok");
    EXPECT_FALSE(At("popup/panel/cancel").IsActiveInHierarchy());

    GenericPopup::GetInstance()->OnOk();
    Settle();
    PlaceLitProduct("Second LED strip");
    Settle();
    EXPECT_FALSE(Shown()) << "a second lit product shows nothing";
}

TEST_F(DriverWarningTest, TextsComeFromTheDynamicVariables) {
    DVarContainer container;
    container.data = Ostrum::ServerUtilities::Extensions::ReadRecord<DVarData>(
        R"({"success":true,"variables":[
            {"key":"VELDRIN_DRIVER_929","value":"LED driver","type":0},
            {"key":"DRIVERINFO","value":"One driver per lit cabinet","type":0},
            {"key":"POPUP_OK","value":"OK","type":0}]})",
        "test");
    DVar::SetContainer(&container);
    PlaceLitProduct("LED strip");
    Frame();
    // The container is a local object, so the static pointer to it is cleared before the test
    // ends. The texts checked below were therefore taken during the single frame above.
    DVar::SetContainer(nullptr);
    Settle();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Text("title"), "LED driver");
    EXPECT_EQ(Text("text"), "One driver per lit cabinet");
    EXPECT_EQ(Text("ok/label"), "OK");
}

TEST_F(DriverWarningTest, WithoutAPopupItKeepsWaitingForOne) {
    // Destroying the screen's root takes the popup with it, which the next line confirms.
    world.DestroyImmediate(*root);
    ASSERT_EQ(GenericPopup::GetInstance(), nullptr);
    PlaceLitProduct("LED strip");
    // The component runs for three frames without a popup and must keep its flag clear, or the
    // popup opened later would stay empty.
    Frames(3);
    EXPECT_FALSE(DriverWarning::warned);

    Open("popup");
    Settle();
    EXPECT_TRUE(DriverWarning::warned);
    EXPECT_TRUE(Shown());
}

}  // namespace
