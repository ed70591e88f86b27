/*
 * Follows one server data object, Languages, through its download states using a scripted client.
 * Start sends a request and records which handler ran, and Answer completes it and runs the frame
 * that delivers the reply. The tests cover repeated, overlapping and failed downloads, and show
 * that the downloaded state and the stored record are separate things.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/ScriptedHttpClient.h"
#include "server/ClientTestSupport.h"
#include "server/Languages.h"
#include "support/LogCapture.h"

using namespace Server;

namespace {

using ::testing::ElementsAre;

const std::string english = R"({"success":true,"language":[{"name":"English","ID":2}]})";
const std::string refused = R"({"success":false,"status":"Try later"})";

class ServerDataObjectTest : public ::testing::Test {
protected:
    // Starts a download; `log` gathers what the handlers saw.
    void Start(std::vector<std::string>& log) {
        // Both handlers keep a reference to the caller's log, so it has to outlive the reply.
        languages.Download(
            clientWorld.World(),
            [&log](const std::string& error) { log.push_back("fail " + error); },
            [&log] { log.push_back("success"); });
    }
    void Answer(const std::string& body) {
        client.FindPending("getLanguages.aspx")->Complete(200, "OK", body);
        clientWorld.Frame();
    }

    Engine::ScriptedHttpClient client;
    ClientTesting::ClientWorld clientWorld{client};
    Languages languages;
};

TEST_F(ServerDataObjectTest, GoesFromIdleThroughDownloadingToDownloaded) {
    std::vector<std::string> log;
    EXPECT_FALSE(languages.IsDownloaded());
    EXPECT_FALSE(languages.IsDownloading());
    Start(log);
    EXPECT_TRUE(languages.IsDownloading());
    const Engine::HttpRequest& request = client.GetSent().back()->GetRequest();
    EXPECT_EQ(request.url, std::string(ClientTesting::unusedAddress) + "app/getLanguages.aspx");
    // The object adds no fields of its own, so the form holds just the two signing fields, in this
    // order.
    ASSERT_EQ(request.form.size(), 2u);
    EXPECT_EQ(request.form[0].key, "tokenID");
    EXPECT_EQ(request.form[1].key, "token");

    Answer(english);
    EXPECT_THAT(log, ElementsAre("success"));
    EXPECT_TRUE(languages.IsDownloaded());
    EXPECT_FALSE(languages.IsDownloading());
    EXPECT_EQ(languages.data->language.at(0).name, "English");
}

TEST_F(ServerDataObjectTest, AFailedRedownloadKeepsTheOldRecordButIsNotDownloaded) {
    std::vector<std::string> log;
    Start(log);
    Answer(english);
    Start(log);
    // Starting again clears the downloaded state at once, before any reply, while the old record
    // stays in place.
    EXPECT_FALSE(languages.IsDownloaded());
    Answer(refused);
    EXPECT_THAT(log, ElementsAre("success", "fail Try later"));
    EXPECT_FALSE(languages.IsDownloaded());
    EXPECT_FALSE(languages.IsDownloading());
    // The record and IsDownloaded can disagree: after a refusal the data is still the earlier
    // reply, and only Clear removes it.
    ASSERT_TRUE(languages.data);
    EXPECT_EQ(languages.data->language.at(0).name, "English");

    languages.Clear();
    EXPECT_FALSE(languages.data);
}

TEST_F(ServerDataObjectTest, TheLaterOfTwoRepliesDecides) {
    std::vector<std::string> log;
    Start(log);
    Start(log);
    ASSERT_EQ(client.GetSent().size(), 2u);
    // The replies arrive in reverse order of sending. What counts is arrival, so the refusal of
    // the first request, seen last, undoes the success of the second.
    client.GetSent()[1]->Complete(200, "OK", english);
    clientWorld.Frame();
    EXPECT_TRUE(languages.IsDownloaded());
    client.GetSent()[0]->Complete(200, "OK", refused);
    clientWorld.Frame();
    EXPECT_FALSE(languages.IsDownloaded());
    EXPECT_THAT(log, ElementsAre("success", "fail Try later"));
}

TEST_F(ServerDataObjectTest, DownloadWithAFinishHandlerLogsTheFailure) {
    Testing::LogCapture capture;
    std::vector<bool> finished;
    languages.Download(clientWorld.World(), [&finished](bool ok) { finished.push_back(ok); });
    Answer(refused);
    languages.Download(clientWorld.World(), [&finished](bool ok) { finished.push_back(ok); });
    Answer(english);
    // An empty handler is accepted: the download runs and logs its failure, but nothing is added
    // to finished.
    languages.Download(clientWorld.World(), std::function<void(bool)>());
    Answer(refused);
    EXPECT_THAT(finished, ElementsAre(false, true));
    // Each refusal logs two warnings, one from the request with the reply body and one with the
    // bare status. Two refusals make four, and the success between them adds none.
    EXPECT_THAT(capture.Warnings(),
                ElementsAre("Request error: Try later\n" + refused, "Try later",
                            "Request error: Try later\n" + refused, "Try later"));
}

}  // namespace
