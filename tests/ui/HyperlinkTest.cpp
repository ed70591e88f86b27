/*
 * Checks which script a clicked link sends to the host page, using a scripted page that records
 * the calls. The first click finds no variable container and opens the fallback address. The
 * second follows after a container is set, and must open the address stored there without the
 * screen being opened again.
 */
#include "ui/Hyperlink.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/host/HostPageService.h"
#include "platform/host/ScriptedHostPage.h"
#include "server/Extensions.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Dvar;
using namespace Ui;

namespace {

using Engine::HostPageCall;
using Engine::HostPageCallKind;
using ::testing::ElementsAre;

constexpr glm::vec2 kLink{300, 600};

class HyperlinkTest : public ::testing::Test, public Testing::UiScene {
protected:
    HyperlinkTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override {
        Engine::HostPageService::Of(world).Install(&page);
        Open("controls");
        // The layout's other controls may talk to the page too.
        page.ClearCalls();
    }
    // The container is a local of the test and the page a member of this class, which is destroyed
    // before the UiScene base. Both are unset here so that neither is reached after its end.
    void TearDown() override {
        DVar::SetContainer(nullptr);
        Engine::HostPageService::Of(world).Install(nullptr);
    }

    [[nodiscard]] static HostPageCall Opened(const std::string& script) {
        return {HostPageCallKind::EvaluateScript, script, ""};
    }

    Engine::ScriptedHostPage page{"https://configurator.example/"};
};

TEST_F(HyperlinkTest, AClickOpensTheLinkTextInANewTab) {
    Click(kLink);
    // The quotes inside the address arrive escaped with backslashes, so they do not end the
    // script's string early.
    EXPECT_THAT(
        page.GetCalls(),
        ElementsAre(Opened(R"(window.open("https://shop.example/?a=1&b=\"2\"", "_blank"))")))
        << "the fallback, quoted for the page";

    page.ClearCalls();
    DVarContainer container;
    container.data = Ostrum::ServerUtilities::Extensions::ReadRecord<DVarData>(
        R"({"success":true,"variables":[
            {"key":"LINK_SHOP","value":"https://dealer.example/shop","type":0}]})",
        "test");
    DVar::SetContainer(&container);
    Click(kLink);
    EXPECT_THAT(page.GetCalls(),
                ElementsAre(Opened(R"(window.open("https://dealer.example/shop", "_blank"))")));
}

}  // namespace
