/*
 * Samples the tip's alpha at chosen moments after a click on its button. The tip stays full for
 * one second and then fades evenly to nothing over the next, and a further click starts that span
 * again.
 */
#include "ui/ButtonTooltip.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

constexpr glm::vec2 kButton{100, 600};

class ButtonTooltipTest : public ::testing::Test, public Testing::UiScene {
protected:
    ButtonTooltipTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("controls"); }

    [[nodiscard]] float Alpha() { return Get<Engine::Label>("tooltipButton/tip").GetAlpha(); }
    // Runs frames until `seconds` have passed since the last one.
    void Wait(double seconds) { Frame(seconds); }
};

TEST_F(ButtonTooltipTest, ShowsFullyForASecondAfterAClickThenFadesOverTheNext) {
    EXPECT_EQ(Get<ButtonTooltip>("tooltipButton").tooltip.Get(),
              &Get<Engine::Label>("tooltipButton/tip"))
        << "the first label among the button's children";
    EXPECT_FLOAT_EQ(Alpha(), 0) << "hidden from the first frame";

    Click(kButton);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // After the first second alpha is 2 minus the seconds since the click, never below 0. So 1.5 s
    // gives 0.5, 1.75 s gives 0.25 and 2.1 s gives 0.
    struct Step {
        double wait;
        float alpha;
    };
    // Seconds since the click: 0.9, 1.5, 1.75, 2.1.
    for (const Step step : {Step{0.9, 1}, Step{0.6, 0.5f}, Step{0.25, 0.25f}, Step{0.35, 0}}) {
        Wait(step.wait);
        EXPECT_NEAR(Alpha(), step.alpha, 1e-4) << "after a further " << step.wait << " s";
    }
}

TEST_F(ButtonTooltipTest, ASecondClickKeepsItFullyVisibleUntilASecondAfterIt) {
    Click(kButton);
    Wait(0.5);
    Click(kButton);
    Wait(0.95);
    EXPECT_FLOAT_EQ(Alpha(), 1) << "1.45 s after the first click";
    // This is 2.0 s after the first click, when a fade counted from that one would already have
    // reached 0.
    Wait(0.55);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-4) << "1.5 s after the second click";
}

}  // namespace
