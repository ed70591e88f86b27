/*
 * Checks that the button asks through the popup before it opens the series menu. Cancelling leaves
 * the menu closed; confirming opens it, and the product in the room is still there afterwards.
 */
#include "ui/BtnReturnToSeries.h"

#include <gtest/gtest.h>

#include "core/Product.h"
#include "platform/ui/Label.h"
#include "support/UiScene.h"
#include "ui/GenericPopup.h"
#include "ui/UiLayerTypes.h"
#include "ui/WindowBase.h"

using namespace Ui;

namespace {

class BtnReturnToSeriesTest : public ::testing::Test, public Testing::UiScene {
protected:
    BtnReturnToSeriesTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override {
        menu = &world.CreateObject("series menu").AddComponent<WindowBase>();
        button = &world.CreateObject("return").AddComponent<BtnReturnToSeries>();
        button->seriesMenu = menu;
        product = &world.CreateObject("cabinet").AddComponent<StandardConfigurator::Product>();
        Open("popup");
        Frames(30);
    }

    [[nodiscard]] std::string Text(const std::string& path) {
        return Get<Engine::Label>("popup/panel/" + path).GetText();
    }

    WindowBase* menu = nullptr;
    BtnReturnToSeries* button = nullptr;
    // Held as an engine reference, not a plain pointer, so the test can ask whether the product
    // still exists.
    Engine::Ref<StandardConfigurator::Product> product;
};

TEST_F(BtnReturnToSeriesTest, OpensTheSeriesMenuOnlyAfterConfirmingAndKeepsTheScene) {
    button->OnClick();
    Frames(30);
    // The set-up gives the button no popup texts, so the four read here are the ones it has by
    // default.
    EXPECT_EQ(Text("title"), "Return to series");
    EXPECT_EQ(Text("text"), "Your current scene will be lost");
    EXPECT_EQ(Text("cancel/label"), "Cancel");
    EXPECT_EQ(Text("ok/label"), "Ok");
    GenericPopup::GetInstance()->OnCancel();
    Frames(30);
    EXPECT_FALSE(menu->IsOpen());

    button->OnClick();
    Frames(30);
    GenericPopup::GetInstance()->OnOk();
    Frame();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(product) << "the scene is emptied only when a series is chosen";
}

}  // namespace
