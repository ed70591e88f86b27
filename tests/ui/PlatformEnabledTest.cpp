/*
 * Checks which objects stay active on the desktop, web, Android and iOS, opening the scene anew
 * for each platform.
 */
#include "ui/PlatformEnabled.h"

#include <gtest/gtest.h>

#include "RuntimePlatformScene.h"

using namespace Ui;

namespace {

using Kind = RuntimePlatform::Kind;

class PlatformEnabledTest : public Testing::RuntimePlatformScene {};

TEST_F(PlatformEnabledTest, EachPlatformShowsTheObjectsWhoseFlagItHasSet) {
    struct Case {
        Kind kind;
        bool browserOnly;
        bool phoneOnly;
        bool iosOnly;
    };
    // The desktop build has no flag: everything stays as authored. Unauthored flags are on.
    for (const Case& c :
         {Case{Kind::Desktop, true, true, true}, Case{Kind::Web, true, false, false},
          Case{Kind::Android, false, true, false}, Case{Kind::IOS, false, true, true}}) {
        OpenOn(c.kind);
        EXPECT_EQ(Active("browserOnly"), c.browserOnly) << static_cast<int>(c.kind);
        EXPECT_EQ(Active("phoneOnly"), c.phoneOnly) << static_cast<int>(c.kind);
        EXPECT_EQ(Active("iosOnly"), c.iosOnly) << static_cast<int>(c.kind);
    }
}

}  // namespace
