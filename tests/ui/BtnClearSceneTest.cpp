/*
 * Drives the clear button against three products and the popup that asks for confirmation.
 * Cancelling keeps the products, confirming removes them but leaves the undo history alone, and
 * without a popup the click does nothing but log a warning.
 */
#include "ui/BtnClearScene.h"

#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/Product.h"
#include "platform/ui/Label.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"
#include "ui/GenericPopup.h"
#include "ui/UiLayerTypes.h"
#include "undo/ActionCommand.h"
#include "undo/RuntimeUndo.h"

using namespace Ui;

namespace {

using StandardConfigurator::Product;
using StandardConfigurator::RuntimeUndo;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BtnClearSceneTest : public ::testing::Test, public Testing::UiScene {
protected:
    BtnClearSceneTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override {
        button = &world.CreateObject("clear").AddComponent<BtnClearScene>();
        button->popupTitle = {"CLEAR_TITLE", "Clear the room"};
        button->popupText = {"CLEAR_TEXT", "Every product will be removed"};
        button->popupCancel = {"CLEAR_CANCEL", "Keep"};
        button->popupOk = {"CLEAR_OK", "Clear"};
        for (const char* name : {"cabinet", "shelf", "table"})
            products.emplace_back(world.CreateObject(name).AddComponent<Product>());
        // Gives the history one known step, so a kept history (size 1) differs from one that was
        // emptied (0) or added to (2).
        RuntimeUndo::Record(std::make_shared<StandardConfigurator::ActionCommand>([] {}));
        Frame();
        // Drops whatever the set-up logged, so a test sees just the warnings of its own click.
        log.Clear();
    }

    [[nodiscard]] std::string Text(const std::string& path) {
        return Get<Engine::Label>("popup/panel/" + path).GetText();
    }
    // A reference to a destroyed product converts to false, so the survivors can be counted
    // without touching a dead object.
    [[nodiscard]] int Remaining() const {
        int count = 0;
        for (const Engine::Ref<Product>& product : products)
            count += product ? 1 : 0;
        return count;
    }

    BtnClearScene* button = nullptr;
    std::vector<Engine::Ref<Product>> products;
    Testing::LogCapture log;
};

TEST_F(BtnClearSceneTest, AfterConfirmingEveryProductGoesAndTheHistoryStays) {
    Open("popup");
    button->OnClick();
    Frames(30);
    EXPECT_EQ(Text("title"), "Clear the room");
    EXPECT_EQ(Text("text"), "Every product will be removed");
    EXPECT_EQ(Text("cancel/label"), "Keep");
    EXPECT_EQ(Text("ok/label"), "Clear");
    GenericPopup::GetInstance()->OnCancel();
    Frames(30);
    EXPECT_EQ(Remaining(), 3);

    button->OnClick();
    Frames(30);
    GenericPopup::GetInstance()->OnOk();
    // One frame must be enough for the products to go, without waiting for the popup to settle.
    Frame();
    EXPECT_EQ(Remaining(), 0);
    // The shared product list is checked besides the references, so a removed product may not
    // linger there either.
    EXPECT_THAT(Product::All(), IsEmpty());
    EXPECT_EQ(RuntimeUndo::undoHistory.size(), 1u);
}

TEST_F(BtnClearSceneTest, WithoutAPopupNothingIsCleared) {
    // The popup layout is not opened in this test, so the click has nobody to ask.
    button->OnClick();
    Frame();
    EXPECT_EQ(Remaining(), 3);
    EXPECT_THAT(log.Warnings(),
                ElementsAre("BtnClearScene::OnClick(): there is no popup to confirm with; add the "
                            "screen's popup"));
}

}  // namespace
