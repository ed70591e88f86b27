/*
 * Opens the scene as each of four platforms and counts how often a scripted host page is asked to
 * close its loading screen.
 */
#include "ui/CloseExternalLoadScreen.h"

#include <cstddef>

#include <gtest/gtest.h>

#include "RuntimePlatformScene.h"
#include "platform/host/HostPageService.h"
#include "platform/host/ScriptedHostPage.h"

using namespace Ui;

namespace {

using Kind = RuntimePlatform::Kind;

class CloseExternalLoadScreenTest : public Testing::RuntimePlatformScene {
protected:
    CloseExternalLoadScreenTest() { Engine::HostPageService::Of(world).Install(&page); }
    // The world comes from the base class and outlives `page`, so the service has to let go of the
    // page first.
    ~CloseExternalLoadScreenTest() override { Engine::HostPageService::Of(world).Install(nullptr); }

    [[nodiscard]] std::size_t Closes() const {
        std::size_t count = 0;
        for (const Engine::HostPageCall& call : page.GetCalls()) {
            if (call.kind == Engine::HostPageCallKind::CloseLoadScreen)
                ++count;
        }
        return count;
    }

    Engine::ScriptedHostPage page;
};

TEST_F(CloseExternalLoadScreenTest, TellsThePageToCloseItsLoadingScreenExceptOnPhonesAndTablets) {
    struct Case {
        Kind kind;
        std::size_t closes;
    };
    for (const Case& c :
         {Case{Kind::Web, 1}, Case{Kind::Desktop, 1}, Case{Kind::Android, 0}, Case{Kind::IOS, 0}}) {
        // One page serves all four cases; without clearing, Desktop would count 2, its own call
        // and Web's.
        page.ClearCalls();
        OpenOn(c.kind);
        // Several frames run so that a request repeated every frame would show as a count above 1.
        Frames(3);
        EXPECT_EQ(Closes(), c.closes) << static_cast<int>(c.kind);
    }
}

}  // namespace
