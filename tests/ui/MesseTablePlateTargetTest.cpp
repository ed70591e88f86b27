/*
 * Checks that a static reference to the table plate is empty before the layout opens, points at
 * the plate while it exists, and is empty again a frame after the plate is destroyed.
 */
#include "ui/MesseTablePlateTarget.h"

#include <gtest/gtest.h>

#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

class MesseTablePlateTargetTest : public ::testing::Test, public Testing::UiScene {
protected:
    MesseTablePlateTargetTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}
};

TEST_F(MesseTablePlateTargetTest, PublishesTheTablePlateWhileItExists) {
    EXPECT_FALSE(MesseTablePlateTarget::target);
    Open("controls");
    EXPECT_EQ(MesseTablePlateTarget::target.Get(), &At("plate"));

    world.Destroy(At("plate"));
    Frame();
    EXPECT_FALSE(MesseTablePlateTarget::target) << "a plate that is gone leaves no reference";
}

}  // namespace
