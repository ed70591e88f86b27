/*
 * Runs a DVarContainer against a scripted HTTP client and checks the signed form it sends, the
 * order of its callbacks, and what a later reply does to the values already held. Download issues
 * a request, answers the newest one with status 200 and runs a frame, while the callbacks append
 * to events in the order they fire. The static DVar lookups read the container that the fixture
 * enabled, so the fixture also has to unregister it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/net/ScriptedHttpClient.h"
#include "server/ClientTestSupport.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"

using namespace Dvar;

namespace {

using ::testing::ElementsAre;

// ONLY_DA exists in this reply alone, so it shows whether a switch to the English list leaves old
// entries behind.
const std::string danish =
    R"({"success":true,"variables":[{"key":"CANCEL","value":"Annuller"},{"key":"ONLY_DA","value":"x"}]})";
const std::string english = R"({"success":true,"variables":[{"key":"CANCEL","value":"Cancel"}]})";

class DVarContainerTest : public ::testing::Test {
protected:
    DVarContainerTest() {
        texts.Enable();
        texts.form.AddField("app", "configurator");
    }
    // The registration is static and would outlive the texts member, so it is cleared before the
    // members are destroyed.
    ~DVarContainerTest() override { DVar::SetContainer(nullptr); }

    void Download(const std::string& reply) {
        texts.Download(
            clientWorld.World(), [this](const std::string& error) { events.push_back(error); },
            [this] { events.push_back("success"); });
        // The HTTP status is 200 even for a refusal; a body with success false is what turns the
        // reply into an error.
        client.GetSent().back()->Complete(200, "OK", reply);
        clientWorld.Frame();
    }

    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld clientWorld{client};
    DVarContainer texts;
    std::vector<std::string> events;
};

TEST_F(DVarContainerTest, SignsTheReusedFormWithItsOwnSecretAfterTheAuthoredFields) {
    clientWorld.Session().settings.dynamicVariableHashMethod = Engine::HashMethod::Sha256Base64;
    texts.languageID = 2;
    Download(english);
    texts.languageID = 1;
    Download(danish);

    ASSERT_EQ(client.GetSent().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Engine::HttpRequest& request = client.GetSent()[i]->GetRequest();
        EXPECT_EQ(request.url,
                  std::string(ClientTesting::unusedAddress) + ClientTesting::dynamicVariablePath);
        // Still four fields on the second request: tokenID, languageID and token are replaced in
        // the reused form; appending them again would give seven.
        ASSERT_EQ(request.form.size(), 4u);
        EXPECT_EQ(request.form[0].key, "app");
        EXPECT_EQ(request.form[1].key, "tokenID");
        EXPECT_TRUE(std::regex_match(request.form[1].value, std::regex("\\d\\d:\\d\\d:\\d\\d")))
            << request.form[1].value;
        EXPECT_EQ(request.form[2].key, "languageID");
        EXPECT_EQ(request.form[2].value, i == 0 ? "2" : "1");
        EXPECT_EQ(request.form[3].key, "token");
        EXPECT_EQ(request.form[3].value,
                  Ostrum::ServerUtilities::Extensions::SHA256Hash(
                      request.form[1].value + ClientTesting::dynamicVariableSecret, true));
    }
}

TEST_F(DVarContainerTest, RaisesDataLoadedAfterTheCallersHandler) {
    const int listener = DVar::onDataLoaded.AddListener(
        [this] { events.push_back("loaded " + DVar::GetString("CANCEL", "?")); });
    Download(danish);
    Download(R"({"success":false,"status":"down"})");
    DVar::onDataLoaded.RemoveListener(listener);
    // The failed reply adds only its status text: no second "loaded" event, and the Danish values
    // stay readable.
    EXPECT_THAT(events, ElementsAre("success", "loaded Annuller", "down"));
    EXPECT_EQ(DVar::GetString("CANCEL", "?"), "Annuller");
}

TEST_F(DVarContainerTest, AReloadInAnotherLanguageReplacesTheWholeList) {
    Download(danish);
    EXPECT_EQ(DVar::GetString("ONLY_DA", "fallback"), "x");
    Download(english);
    Testing::LogCapture log;
    EXPECT_EQ(DVar::GetString("CANCEL", "?"), "Cancel");
    EXPECT_EQ(DVar::GetString("ONLY_DA", "fallback"), "fallback");
    EXPECT_THAT(log.Warnings(), ElementsAre("DVar: No value found for key: ONLY_DA"));
}

}  // namespace
