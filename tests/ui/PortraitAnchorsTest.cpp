// The inspector's card on the shipped layout: on the right of a wide screen, a sheet along the
// bottom of an upright one, and back when the screen turns.

#include "ui/PortraitAnchors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/math/Rect.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Panel.h"
#include "ui/StartScreens.h"

namespace {

class PortraitAnchorsTest : public ::testing::Test, public Testing::StartScreens {};

TEST_F(PortraitAnchorsTest, TheCardIsASheetOnAnUprightScreenAndReturnsWhenItTurns) {
    Build(1);
    Settle();
    auto& card = At<Engine::Panel>("inspector/window/panel");
    card.GetObject().SetActive(true);
    const auto rect = [this, &card] {
        Settle(2);
        return card.GetVirtualRect();
    };
    struct Case {
        int width, height;
        bool sheet;
    };
    // The reference square's short side is 480 virtual pixels: 853 x 480 and 480 x 1039.
    const Case cases[] = {{1280, 720, false}, {390, 844, true}, {1280, 720, false}};
    for (const Case& c : cases) {
        world.test.input.SetScreenSize(c.width, c.height);
        const Engine::Rect shown = rect();
        const float screenWidth =
            480.0f * static_cast<float>(c.width) / static_cast<float>(std::min(c.width, c.height));
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(At<Ui::PortraitAnchors>("inspector/window/panel").IsPortrait(), c.sheet);
        if (c.sheet) {
            EXPECT_NEAR(shown.width, screenWidth - 16, 1) << "the whole width";
            EXPECT_NEAR(shown.height, 430 - 8, 1) << "the lower part";
        } else {
            EXPECT_NEAR(shown.width, 288, 1) << "the card on the right";
            EXPECT_NEAR(shown.height, 480 - 64 - 12, 1);
        }
    }
}

}  // namespace
