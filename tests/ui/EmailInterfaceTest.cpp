// The e-mail window of the shipped screens: the address check, the one request with the room's
// picture, the scene and the order, the send button's label through the states, and the close
// 1.5 seconds after the answer.

#include "ui/EmailInterface.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"
#include "platform/net/HttpTransfer.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "server/Extensions.h"
#include "support/LogCapture.h"
#include "ui/StartScreens.h"

using namespace Ui;

namespace {

// Brings the start screens up with button labels of its own, adds a main camera and leaves the
// e-mail window open. Tests type an address, call Send() and follow the button's label, the busy
// flag and the requests made.
class EmailInterfaceTest : public ::testing::Test, public Testing::StartScreens {
protected:
    EmailInterfaceTest() : StartScreens(true) {}

    void SetUp() override {
        // Has to be in place before Build(), because the start sequence fetches the variables that
        // later label the send button.
        replies["getDynamicVariables.aspx"] =
            R"({"success":true,"variables":[{"key":"EMAIL_SENDBTN","value":"Send"},
                {"key":"EMAIL_SENDING","value":"Sending ..."},{"key":"EMAIL_DONE","value":"Sent!"},
                {"key":"EMAIL_ERROR","value":"Error, please try again"}]})";
        Build(1);
        Settle();
        Engine::SceneObject& camera = world.World().CreateObject("Main Camera");
        camera.AddComponent<Engine::Camera>().isMain = true;
        Email().Open();
        Settle(20);
    }

    [[nodiscard]] EmailInterface& Email() { return At<EmailInterface>("email"); }
    [[nodiscard]] std::string Button() { return Email().sendBtn->GetText(); }
    // Reads the warning's own flag, so the result does not depend on whether the window around it
    // is active.
    [[nodiscard]] bool WarningShown() { return Object("email/panel/card/warning").IsActiveSelf(); }
    // Counts from the very start of the run; nothing else in these tests sends this request, so
    // the expected totals are absolute.
    [[nodiscard]] int Sends() {
        int count = 0;
        for (const std::string& name : Requests())
            count += name == "SaveAndSandScene.aspx" ? 1 : 0;
        return count;
    }
    void Type(const std::string& address) { Email().input->SetValue(address); }
    // Frames of the test world, for `seconds` of time.
    void Wait(double seconds) { Settle(static_cast<int>(seconds * 60)); }
};

TEST_F(EmailInterfaceTest, ARefusedAddressShowsTheWarningAndSendsNothing) {
    // In turn: nothing, no at sign, a trailing line break, a second line smuggled in behind a
    // valid address, and two addresses in one field.
    for (const char* address :
         {"", "kunde", "kunde@example.dk\n", "kunde@example.dk\r\nBcc: x@y.dk", "a@x.dk, b@y.dk"}) {
        Type(address);
        Email().Send();
        EXPECT_TRUE(WarningShown()) << address;
        EXPECT_EQ(Button(), "Send") << "the label is unchanged";
        // A refused address must leave the window ready, otherwise the next round of the loop
        // would test the busy state instead.
        EXPECT_FALSE(Email().busy);
    }
    // Gives a request that was started late the frames to show up before the count.
    Settle(3);
    EXPECT_EQ(Sends(), 0);
}

TEST_F(EmailInterfaceTest, SendsOneRequestWithThePictureSceneAndOrderThenClosesAfterTheAnswer) {
    // Mixed case makes any normalising of the address visible, both in the form fields and in the
    // token.
    Type("Kunde@Example.DK");
    Email().Send();
    EXPECT_FALSE(WarningShown());
    EXPECT_EQ(Button(), "Sending ...");
    EXPECT_TRUE(Email().busy);
    Settle(2);
    // No reply is set up for this request, so it stays pending until the test completes it by
    // hand. That holds the window in its sending state for the checks below.
    Engine::HttpTransfer* request = client.FindPending("app/SaveAndSandScene.aspx");
    ASSERT_NE(request, nullptr);
    std::vector<std::string> keys;
    for (const Engine::HttpFormField& field : request->GetRequest().form)
        keys.push_back(field.key);
    // The comparison covers the order of the fields as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"tokenID", "token", "sceneData", "tekst", "image",
                                              "email", "languageID", "dealerID", "seriesID"}));
    const auto field = [&](const char* key) { return request->GetRequest().FindField(key)->value; };
    EXPECT_EQ(field("tokenID"), "Kunde@Example.DK") << "sent as typed";
    EXPECT_EQ(field("email"), "Kunde@Example.DK");
    // The hash covers the address followed by the secret, so the address must be hashed exactly as
    // it is sent; a lower-cased copy would give another token.
    EXPECT_EQ(field("token"), Ostrum::ServerUtilities::Extensions::MD5Hash(
                                  "Kunde@Example.DK" + std::string(ClientTesting::requestSecret)));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(field("sceneData").rfind("{\"seriesID\":", 0), 0u) << field("sceneData");
    EXPECT_EQ(field("tekst").find('<'), std::string::npos) << "escaped for URLs";
    // The order is an HTML table whose opening bracket arrives as %3c, with a lower-case hex
    // digit.
    EXPECT_NE(field("tekst").find("%3ctable"), std::string::npos) << field("tekst");
    const Engine::Base64DecodeResult jpeg = Engine::Base64::Decode(field("image"));
    ASSERT_TRUE(jpeg) << jpeg.error;
    const Engine::ImageDecodeResult picture = Engine::Image::Decode(*jpeg.bytes);
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.image->Width(), 1280);
    EXPECT_EQ(picture.image->Height(), 720);

    // Neither a second send nor a close while the request is in flight.
    Email().Send();
    // Closing is ignored while busy, so the window is still there to show the answer.
    Email().Close();
    Settle(2);
    EXPECT_EQ(Sends(), 1);
    EXPECT_TRUE(Email().IsOpen());

    request->Complete(200, "OK", R"({"success":true,"sceneID":"K7Q2M9XA"})");
    Settle(2);
    EXPECT_EQ(Button(), "Sent!");
    EXPECT_EQ(Email().LastSceneID(), "K7Q2M9XA");
    EXPECT_TRUE(Email().sceneIdLabel->IsEnabled());
    EXPECT_EQ(Email().sceneIdLabel->GetText(), "Configuration id:\nK7Q2M9XA");
    Email().Close();
    EXPECT_TRUE(Email().IsOpen()) << "still busy until it closes itself";
    // The two frames settled after the answer and these 78 make about 1.33 seconds, short of the
    // 1.5 second delay. The 18 frames that follow bring it to about 1.63 seconds.
    Wait(1.3);
    EXPECT_TRUE(Email().IsOpen());
    Wait(0.3);
    EXPECT_FALSE(Email().IsOpen());
    EXPECT_FALSE(Email().busy);

    // Opening it again starts over.
    Email().Open();
    // No frame passes after Open(), so the label and the hidden id must be reset by the call
    // itself.
    EXPECT_EQ(Button(), "Send");
    EXPECT_FALSE(Email().sceneIdLabel->IsEnabled());
}

TEST_F(EmailInterfaceTest, AFailedSendSaysSoLogsTheReasonAndClosesAfterTheDelay) {
    Testing::LogCapture log;
    // A canned reply answers without the test's help. The escaped quotes also put quotation marks
    // inside the status text.
    replies["SaveAndSandScene.aspx"] = R"({"success":false,"status":"Unknown dealer \"x\""})";
    Type("kunde@example.dk");
    Email().Send();
    Settle(3);
    EXPECT_EQ(Button(), "Error, please try again");
    bool logged = false;
    // Looks for the server's reason anywhere in a warning, leaving the wording around it free.
    for (const std::string& warning : log.Warnings())
        logged = logged || warning.find("Unknown dealer") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(Email().sceneIdLabel->IsEnabled());
    // Adds 96 frames to the 3 already settled, about 1.65 seconds in all, so a failure closes the
    // window after the same delay as a success.
    Wait(1.6);
    EXPECT_FALSE(Email().IsOpen());
}

}  // namespace
