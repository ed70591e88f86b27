#include "backend/SceneEndpoints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"

namespace {

using BackendTesting::Md5Token;
using BackendTesting::SaveForm;
using KorvanServer::FormFields;
using KorvanServer::Reply;
using KorvanServer::SceneEndpoints;
using Json = nlohmann::json;

const std::string orderTable =
    "<div class=\"email-pre-table\" style=\"padding-bottom: 12px;\">Her er din indretning</div>"
    "<br><table cellspacing=\"0\" cellpadding=\"10\" border=\"0\"><tr><td width=\"50\">2</td>"
    "<td width=\"300\">Nordvik skab 80 cm, eg lak</td><td width=\"120\">4.990,-</td></tr>"
    "</table>";

// `form` with one field replaced (or removed when `value` is none).
FormFields With(const FormFields& form, const std::string& key, std::optional<std::string> value) {
    FormFields changed;
    for (const auto& [fieldKey, fieldValue] : form.Fields()) {
        if (fieldKey != key) {
            changed.Add(fieldKey, fieldValue);
        } else if (value) {
            changed.Add(fieldKey, *value);
        }
    }
    return changed;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

class SceneEndpointsTest : public ::testing::Test {
protected:
    Reply Save(const FormFields& form) { return SceneEndpoints::SaveAndSendScene(form, context); }
    Reply Load(const std::string& id) {
        return SceneEndpoints::GetScene(FormFields{{"token", Md5Token(id)}, {"sceneID", id}},
                                        context);
    }
    [[nodiscard]] std::size_t OutboxFiles() const {
        std::error_code ignored;
        if (!std::filesystem::exists(handler.Outbox(), ignored)) {
            return 0;
        }
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(handler.Outbox()), {}));
    }

    BackendTesting::HandlerContext handler;
    KorvanServer::ServerContext& context = handler.Context();
};

TEST_F(SceneEndpointsTest, ASavedSceneLoadsBackByItsUnguessableId) {
    const Reply saved = Save(SaveForm("kunde@example.dk", orderTable));
    ASSERT_TRUE(saved.success) << saved.status;
    const std::string id = Json::parse(saved.body)["sceneID"];
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    const Json loaded = Json::parse(Load(id).body);
    EXPECT_EQ(loaded["success"], true);
    EXPECT_EQ(loaded["sceneData"], BackendTesting::SmallSceneDocument());
    const std::string other =
        Json::parse(Save(SaveForm("kunde@example.dk", orderTable)).body)["sceneID"];
    EXPECT_NE(other, id);
    EXPECT_EQ(handler.Store().CountScenes(), 2);
}

TEST_F(SceneEndpointsTest, TheMailIsStoredAndWrittenToTheOutbox) {
    const Reply saved = Save(SaveForm("Kunde@Example.dk", orderTable));
    ASSERT_TRUE(saved.success) << saved.status;
    const std::string id = Json::parse(saved.body)["sceneID"];
    const auto mails = handler.Store().MailsForScene(id);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipient, "Kunde@Example.dk");
    EXPECT_EQ(mails[0].htmlBody, orderTable);
    EXPECT_EQ(mails[0].screenshot, BackendTesting::ScreenshotJpeg());
    EXPECT_EQ(mails[0].subject, "Din Korvan-indretning");
    const std::string eml = ReadFile(handler.Outbox() / mails[0].emlFile);
    EXPECT_NE(eml.find("To: Kunde@Example.dk\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Reply-To: showroom@korvan-demo.example\r\n"), std::string::npos);
    EXPECT_NE(eml.find("X-Korvan-Scene-ID: " + id + "\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Content-ID: <screenshot." + id + "@korvan-demo.example>"),
              std::string::npos);
    EXPECT_EQ(OutboxFiles(), 1u);
}

TEST_F(SceneEndpointsTest, GalleryScenesLoadLikeStoredOnes) {
    const Json loaded = Json::parse(Load("gallery-lunde-study").body);
    ASSERT_EQ(loaded["success"], true);
    const Json document = Json::parse(loaded["sceneData"].get<std::string>());
    EXPECT_EQ(document["seriesID"], 13);
    EXPECT_EQ(document["products"][0]["productKey"], "lunde_table_60");
    EXPECT_EQ(Load("0123456789abcdef0123456789abcdef").status,
              "No scene with the id \"0123456789abcdef0123456789abcdef\"");
    const FormFields otherToken{{"token", Md5Token("gallery-nordvik-hall")},
                                {"sceneID", "gallery-lunde-study"}};
    EXPECT_EQ(SceneEndpoints::GetScene(otherToken, context).status,
              "Invalid token: the request is not signed with this server's secret");
    const FormFields blank{{"token", Md5Token("a b")}, {"sceneID", "a b"}};
    EXPECT_EQ(SceneEndpoints::GetScene(blank, context).status,
              "Malformed form field \"sceneID\": expected a scene id, got \"a b\"");
}

TEST_F(SceneEndpointsTest, RefusedSavesStoreAndSendNothing) {
    const FormFields good = SaveForm("kunde@example.dk", orderTable);
    const auto signedFor = [&good](const std::string& address) {
        return With(With(With(good, "email", address), "tokenID", address), "token",
                    Md5Token(address));
    };
    const auto notAnAddress = [](const std::string& address) {
        return "Malformed form field \"email\": expected an e-mail address, got \"" + address +
               "\"";
    };
    Engine::Image png(4, 4, 3);
    const struct {
        FormFields form;
        std::string status;
    } cases[] = {
        {With(good, "image", std::nullopt), "Missing form field \"image\""},
        {With(good, "token", Md5Token("someone@else.dk")),
         "Invalid token: the request is not signed with this server's secret"},
        {With(good, "email", "someone@else.dk"),
         "The field \"email\" must be the address the request is signed for"},
        {signedFor("kunde"), notAnAddress("kunde")},
        {signedFor("a@x.dk, b@y.com"), notAnAddress("a@x.dk, b@y.com")},
        {signedFor("a@x.dk;b@y.com"), notAnAddress("a@x.dk;b@y.com")},
        {signedFor("Kunde <a@x.dk>"), notAnAddress("Kunde <a@x.dk>")},
        {signedFor("=?utf-8?q?a=0d=0aBcc:b?=@x.dk"), notAnAddress("=?utf-8?q?a=0d=0aBcc:b?=@x.dk")},
        {With(good, "sceneData", "{\"products\":[{\"flipped\":1}]}"),
         "Malformed form field \"sceneData\": products[0].flipped: expected true or false, got "
         "an integer"},
        {With(good, "sceneData", "not json"), "Malformed form field \"sceneData\": not valid JSON"},
        {With(good, "tekst", "100%"),
         "Malformed form field \"tekst\": \"%\" at offset 3 is not followed by two hexadecimal "
         "digits"},
        {With(good, "image", "not base64!"), "Malformed form field \"image\": not Base64: " +
                                                 Engine::Base64::Decode("not base64!").error},
        {With(good, "image", Engine::Base64::Encode(png.EncodePng())),
         "Malformed form field \"image\": not a JPEG picture"},
        {With(good, "image",
              Engine::Base64::Encode(BackendTesting::ScreenshotJpeg().substr(0, 600))),
         "Malformed form field \"image\": the JPEG picture is incomplete or damaged"},
        {With(good, "languageID", "one"),
         "Malformed form field \"languageID\": expected a whole number, got \"one\""},
        {With(good, "seriesID", "-3"),
         "Malformed form field \"seriesID\": expected 0 (no series) or a series id, got \"-3\""},
        {With(good, "dealerID", "unknown-dealer"), "Unknown dealer \"unknown-dealer\""},
    };
    for (const auto& c : cases) {
        const Reply reply = Save(c.form);
        EXPECT_FALSE(reply.success) << c.status;
        EXPECT_EQ(reply.status, c.status);
    }
    EXPECT_EQ(handler.Store().CountScenes(), 0);
    EXPECT_EQ(OutboxFiles(), 0u);
}

TEST_F(SceneEndpointsTest, SqlMetacharactersAreStoredVerbatimNeverExecuted) {
    const std::string address = "\"robert'); DROP TABLE scenes; --\"@example.com";
    const std::string body = orderTable + "'); DELETE FROM mails; -- \" ; SELECT * FROM scenes";
    FormFields form = SaveForm(address, body);
    const std::string document =
        R"({"seriesID":0,"products":[{"productKey":"x'); DROP TABLE mails; --","materialKeys":["' OR '1'='1"]}]})";
    form = With(form, "sceneData", document);
    const Reply saved = Save(form);
    ASSERT_TRUE(saved.success) << saved.status;
    const std::string id = Json::parse(saved.body)["sceneID"];
    EXPECT_EQ(Json::parse(Load(id).body)["sceneData"], document);
    const auto mails = handler.Store().MailsForScene(id);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipient, address);
    EXPECT_EQ(mails[0].htmlBody, body);
    // Fields that must name something are refused instead, and the tables are still there.
    EXPECT_FALSE(Save(With(SaveForm("a@example.com", body), "dealerID", "' OR '1'='1")).success);
    EXPECT_FALSE(
        Save(With(SaveForm("a@example.com", body), "seriesID", "1; DROP TABLE scenes")).success);
    EXPECT_EQ(Load("'OR'1'='1").status, "No scene with the id \"'OR'1'='1\"");
    EXPECT_EQ(handler.Store().CountScenes(), 1);
    EXPECT_TRUE(Save(SaveForm("kunde@example.dk", orderTable)).success);
    EXPECT_EQ(handler.Store().CountScenes(), 2);
}

}  // namespace
