/*
 * Checks which of the two device objects stays active on each kind of platform, opening the scene
 * once per kind and reading both flags.
 */
#include "ui/DeviceToggle.h"

#include <gtest/gtest.h>

#include "RuntimePlatformScene.h"

using namespace Ui;

namespace {

using Kind = RuntimePlatform::Kind;

class DeviceToggleTest : public Testing::RuntimePlatformScene {};

TEST_F(DeviceToggleTest, PhonesAndTabletsGetTheMobileObjectAndAWebPageTheWebOne) {
    struct Case {
        Kind kind;
        bool web;
        bool mobile;
    };
    // The desktop keeps both as authored.
    for (const Case& c : {Case{Kind::Desktop, true, true}, Case{Kind::Web, true, false},
                          Case{Kind::Android, false, true}, Case{Kind::IOS, false, true}}) {
        OpenOn(c.kind);
        // The kind is printed as a number so that a failure tells which case it was.
        EXPECT_EQ(Active("device/web"), c.web) << static_cast<int>(c.kind);
        EXPECT_EQ(Active("device/mobile"), c.mobile) << static_cast<int>(c.kind);
    }
}

}  // namespace
