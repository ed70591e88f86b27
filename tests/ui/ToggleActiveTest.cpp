/*
 * Clicks two buttons of the "controls" layout at their screen positions and reads the active state
 * of the object they act on. One button flips the state, the other can only switch it on, and code
 * can set it directly.
 */
#include "ui/ToggleActive.h"

#include <gtest/gtest.h>

#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

constexpr glm::vec2 kToggleButton{100, 400};
constexpr glm::vec2 kShowButton{300, 400};

class ToggleActiveTest : public ::testing::Test, public Testing::UiScene {
protected:
    ToggleActiveTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("controls"); }
};

TEST_F(ToggleActiveTest, ButtonsFlipOrSetTheObjectsActiveState) {
    Click(kToggleButton);
    EXPECT_FALSE(At("toggled").IsActiveSelf());
    Click(kToggleButton);
    EXPECT_TRUE(At("toggled").IsActiveSelf()) << "an inactive object can be flipped back";
    Click(kShowButton);
    EXPECT_TRUE(At("toggled").IsActiveSelf()) << "setting the state it has changes nothing";

    // Until here the show button has only met an active object; this gives it a hidden one to
    // bring back.
    Get<ToggleActive>("toggled").Set(false);
    EXPECT_FALSE(At("toggled").IsActiveSelf());
    Click(kShowButton);
    EXPECT_TRUE(At("toggled").IsActiveSelf());
}

}  // namespace
