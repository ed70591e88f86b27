/*
 * Drives the dealer login of the start screens against canned server replies and reads the outcome
 * from the dealer record, the labels and the list of requests. The fixture first lets the start
 * sequence run until the series menu is current. Submitting acts only on an open window, and the
 * server's answer is handled some frames later, so tests settle between submitting and checking
 * it.
 */
#include "ui/DealerLogin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "ui/StartScreens.h"

using namespace Server;
using namespace Ui;

namespace {

class DealerLoginTest : public ::testing::Test, public Testing::StartScreens {
protected:
    void SetUp() override {
        Build(1);
        Settle();
        // A fatal failure in SetUp() keeps the test body from running, so no test begins in the
        // middle of the start sequence.
        ASSERT_EQ(WindowBase::GetCurrent(), &At<WindowBase>("series_menu"));
    }
    [[nodiscard]] DealerLogin& Login() { return At<DealerLogin>("start/login"); }
    [[nodiscard]] bool ErrorShown() { return Login().errorMessage->IsEnabled(); }
};

TEST_F(DealerLoginTest, LoggingInLoadsTheTypedDealersCatalogue) {
    Login().user->SetValue("brightwood-uk");
    // The start sequence has made requests of its own; only those after this mark are compared.
    const std::size_t before = Requests().size();
    Login().Login();
    EXPECT_EQ(RequestsAfter(before), std::vector<std::string>{}) << "only while it is open";
    EXPECT_EQ(Get<Dealer>("server/dealer").email, "");

    Login().Open();
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(At<Engine::Label>("start/login/panel/card/field/label").GetText(), "brightwood-uk");
    Login().Login();
    EXPECT_FALSE(Login().IsOpen());
    EXPECT_EQ(Get<Dealer>("server/dealer").email, "brightwood-uk");
    // Read before any frame passes: Login() itself has to close the window, store the name and set
    // the loading status.
    EXPECT_EQ(At<Engine::Label>("start/loading/panel/status").GetText(), "Loading products");
    Settle();
    EXPECT_EQ(RequestsAfter(before),
              (std::vector<std::string>{"getDealer.aspx", "getDynamicVariables.aspx"}));
    EXPECT_EQ(WindowBase::GetCurrent(), &At<WindowBase>("series_menu"));
}

TEST_F(DealerLoginTest, AnUnknownDealerBringsTheLoginBackWithItsMessage) {
    replies["getDealer.aspx"] = R"({"success":false,"status":"Unknown dealer"})";
    Login().Open();
    Login().user->SetValue("nobody");
    Login().Login();
    Settle();
    EXPECT_TRUE(Login().IsOpen());
    EXPECT_TRUE(ErrorShown());
    // The window is still open here, so Open() has to clear the message even without a close in
    // between.
    Login().Open();
    EXPECT_FALSE(ErrorShown()) << "opening it again starts without the message";
}

TEST_F(DealerLoginTest, TheEmptyFieldShowsThePlaceholderQuieterThanTypedText) {
    Login().Open();
    // One reference serves the whole test, and no frame runs between an edit and its check, so
    // text and colour must change within the edit call.
    const Engine::Label& field = At<Engine::Label>("start/login/panel/card/field/label");
    EXPECT_EQ(field.GetText(), "Dealer id or e-mail");
    EXPECT_EQ(field.color, Login().placeholderColor);
    Login().user->Insert("v");
    EXPECT_EQ(field.GetText(), "v");
    EXPECT_NE(field.color, Login().placeholderColor);
    Login().user->DeleteBackward();
    EXPECT_EQ(field.color, Login().placeholderColor);
}

}  // namespace
