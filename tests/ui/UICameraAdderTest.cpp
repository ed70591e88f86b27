/*
 * Checks a one-shot component that installs the UI event system in its world during its first
 * frame and then removes itself from its object.
 */
#include "ui/UICameraAdder.h"

#include <gtest/gtest.h>

#include "platform/ui/UiEventSystem.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

class UICameraAdderTest : public ::testing::Test, public Testing::UiScene {
protected:
    UICameraAdderTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}
};

TEST_F(UICameraAdderTest, TurnsPointerInputIntoUiEventsOnItsFirstFrameThenRemovesItself) {
    // No frame has run yet, so the component can still be found and its mask read; the Frame below
    // ends its life.
    root = &world.Instantiate(*assets.FindTemplate("controls"));
    UICameraAdder* adder = At("uiCamera").GetComponent<UICameraAdder>();
    ASSERT_NE(adder, nullptr);
    EXPECT_EQ(adder->eventReceiverMask, Engine::LayerMask{32});

    Frame();
    EXPECT_EQ(At("uiCamera").GetComponent<UICameraAdder>(), nullptr);
    EXPECT_NE(world.FindExtension<Engine::UiEventSystem>(), nullptr);
}

}  // namespace
