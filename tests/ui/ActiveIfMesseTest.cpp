/*
 * Checks that the targets are active exactly while no series is current, whichever state the
 * layout gave them. The current series is shared static state, so the fixture clears it both
 * before and after each test.
 */
#include "ui/ActiveIfMesse.h"

#include <gtest/gtest.h>

#include "server/DealerData.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Server;
using namespace Ui;

namespace {

class ActiveIfMesseTest : public ::testing::Test, public Testing::UiScene {
protected:
    ActiveIfMesseTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { DealerData::Series::SetCurrent(nullptr); }
    void TearDown() override { DealerData::Series::SetCurrent(nullptr); }
};

TEST_F(ActiveIfMesseTest, TargetsAreActiveExactlyWhileNoSeriesIsCurrent) {
    Open("controls");
    // One target authored active, the other inactive.
    EXPECT_TRUE(At("arHint").IsActiveSelf());
    EXPECT_TRUE(At("roomHint/inner").IsActiveSelf());

    DealerData::Series series;
    series.serieID = 12;
    series.key = "SERIENAVN_NORDVIK";
    series.Set();
    // A frame runs between the change and the checks, so the targets need not switch within Set()
    // itself.
    Frame();
    EXPECT_FALSE(At("arHint").IsActiveSelf());
    EXPECT_FALSE(At("roomHint/inner").IsActiveSelf());

    DealerData::Series::SetCurrent(nullptr);
    Frame();
    EXPECT_TRUE(At("arHint").IsActiveSelf());
    EXPECT_TRUE(At("roomHint/inner").IsActiveSelf());
}

}  // namespace
