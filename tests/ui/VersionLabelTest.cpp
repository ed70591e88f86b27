/*
 * Opens the controls layout and checks that the label named version already reads a v joined at
 * compile time to the project version macro.
 */
#include "ui/VersionLabel.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

class VersionLabelTest : public ::testing::Test, public Testing::UiScene {
protected:
    VersionLabelTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}
};

TEST_F(VersionLabelTest, ShowsTheProjectsVersionFromTheFirstFrame) {
    Open("controls");
    EXPECT_EQ(Get<Engine::Label>("version").GetText(), "v" KORVAN_PROJECT_VERSION);
}

}  // namespace
