/*
 * Checks the endpoint that answers with a language's texts as a list of variables. The forms are
 * signed here with the dynamic variable secret and a chosen hash method, then passed directly to
 * the endpoint. Each test makes its own handler context, so changing the hash method in one does
 * not reach another.
 */
#include "backend/DynamicVariableEndpoint.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"
#include "backend/TokenChecker.h"

namespace {

using Engine::HashMethod;
using KorvanServer::DynamicVariableEndpoint;
using KorvanServer::FormFields;
using KorvanServer::TokenChecker;
using Json = nlohmann::json;

const std::string longTime = "15:43:07";

// The same time text must be sent as tokenID and go into the digest, or the token does not match.
// The method is a parameter so that a test can also sign in a way the context does not accept.
FormFields VariableForm(const std::string& languageID, HashMethod method) {
    return {
        {"configurator", "korvan"},  // a fixed field the client's container may carry
        {"tokenID", longTime},
        {"languageID", languageID},
        {"token", TokenChecker::Digest(
                      longTime, Engine::Secret(BackendTesting::dynamicVariableSecret), method)}};
}

// Returns the value of the first variable with the key. The marker for an absent key makes a
// failed comparison readable.
std::string ValueOf(const Json& reply, const std::string& key) {
    for (const Json& variable : reply["variables"]) {
        if (variable["key"] == key) {
            return variable["value"];
        }
    }
    return "<missing>";
}

TEST(DynamicVariableEndpointTest, AnswersTheWholeListOfTheRequestedLanguage) {
    BackendTesting::HandlerContext handler;
    const Json danish = Json::parse(
        DynamicVariableEndpoint::GetVariables(VariableForm("1", HashMethod::Md5), handler.Context())
            .body);
    const Json english = Json::parse(
        DynamicVariableEndpoint::GetVariables(VariableForm("2", HashMethod::Md5), handler.Context())
            .body);
    EXPECT_EQ(danish["success"], true);
    // The loader demands the same keys in each language, so the two lists must be equally long.
    EXPECT_EQ(danish["variables"].size(), english["variables"].size());
    EXPECT_EQ(ValueOf(danish, "EMAIL_DONE"), "Sendt!");
    EXPECT_EQ(ValueOf(english, "EMAIL_DONE"), "Sent!");
    EXPECT_EQ(ValueOf(english, "SERIENAVN_NORDVIK"), "Nordvik");
    EXPECT_EQ(ValueOf(danish, "nordvik_shelf_80"), "Nordvik hylde 80 cm");
    EXPECT_EQ(danish["variables"][0],
              Json::parse(R"({"key":"VALUTA","value":"#,-","type":0,"internalID":""})"));
    for (const Json& variable : danish["variables"]) {
        if (variable["key"] == "SETTINGS_UNCATEGORIZED_EXTRAS") {
            EXPECT_EQ(variable["type"], 1);
        }
    }
}

TEST(DynamicVariableEndpointTest, IsSignedWithItsOwnSecretAndHashMethod) {
    BackendTesting::HandlerContext handler;
    KorvanServer::ServerContext& context = handler.Context();
    // The context is changed in place between calls, so the endpoint has to follow its current
    // method. The MD5 form is refused now and accepted once the method is set back, which shows
    // that only the method was wrong.
    context.dynamicVariableHashMethod = HashMethod::Sha256Base64;
    EXPECT_TRUE(
        DynamicVariableEndpoint::GetVariables(VariableForm("1", HashMethod::Sha256Base64), context)
            .success);
    const auto md5 =
        DynamicVariableEndpoint::GetVariables(VariableForm("1", HashMethod::Md5), context);
    EXPECT_EQ(md5.status, "Invalid token: the request is not signed with this server's secret");
    context.dynamicVariableHashMethod = HashMethod::Md5;
    EXPECT_TRUE(
        DynamicVariableEndpoint::GetVariables(VariableForm("1", HashMethod::Md5), context).success);
    // The request secret of the other endpoints is not this endpoint's secret.
    const FormFields wrongSecret{
        {"tokenID", longTime}, {"languageID", "1"}, {"token", BackendTesting::Md5Token(longTime)}};
    // The method is MD5 again at this point, so the secret is the only thing that differs from an
    // accepted request.
    EXPECT_EQ(DynamicVariableEndpoint::GetVariables(wrongSecret, context).status,
              "Invalid token: the request is not signed with this server's secret");
}

TEST(DynamicVariableEndpointTest, UnknownOrMalformedLanguagesFail) {
    BackendTesting::HandlerContext handler;
    // "-1" is a whole number and fails only when the language is looked up, while "da" below
    // already fails as a number. Both forms are signed correctly, so the token is not the cause.
    EXPECT_EQ(DynamicVariableEndpoint::GetVariables(VariableForm("-1", HashMethod::Md5),
                                                    handler.Context())
                  .status,
              "No dynamic variables for languageID -1");
    EXPECT_EQ(DynamicVariableEndpoint::GetVariables(VariableForm("da", HashMethod::Md5),
                                                    handler.Context())
                  .status,
              "Malformed form field \"languageID\": expected a whole number, got \"da\"");
}

}  // namespace
