// The real korvan-server binary on a loopback port, talked to as the configurator does.

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "BackendTestSupport.h"
#include "backend/FormFields.h"
#include "backend/SceneStore.h"
#include "backend/TokenChecker.h"
#include "platform/codec/Base64.h"
#include "support/ServerProcess.h"

namespace {

using BackendTesting::Md5Token;
using KorvanServer::FormEncoding;
using KorvanServer::FormFields;
using Json = nlohmann::json;

// Runs the real server binary and checks its HTTP answers: token checks, saving and loading
// scenes, malformed and oversize requests, pictures, and what is left after a kill. Every server
// starts from the settings returned here, and a test that needs others changes its own copy first.
// The ServerHttpTest tests share one process on one test database, so scenes and mails saved by
// one are still there for the next. The ServerProcessTest tests start their own, because they kill
// it, limit its bodies or keep it from starting. Requests in the shared suite go through Post, and
// PostJson adds the status check and the parsing.
Testing::ServerProcessOptions Options() {
    Testing::ServerProcessOptions options;
    options.binary = KORVAN_SERVER_BINARY;
    options.dataFolder = KORVAN_SERVER_DATA_DIR;
    options.requestSecret = BackendTesting::requestSecret;
    options.dynamicVariableSecret = BackendTesting::dynamicVariableSecret;
    options.dynamicVariableHashMethod = "Sha256Base64";
    return options;
}

class ServerHttpTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests pay for one server start only. A failed start is
    // not reported here but in SetUp.
    static void SetUpTestSuite() {
        running = new BackendTesting::ServerOnTestDatabase(Options());
        server = &running->Server();
    }
    static void TearDownTestSuite() {
        // The server belongs to the object deleted here, so its pointer is cleared too and never
        // deleted on its own.
        delete running;
        running = nullptr;
        server = nullptr;
    }
    // Repeats the start check before each test: after a failed start every test stops here with
    // the server's own reason instead of a row of connection errors.
    void SetUp() override { ASSERT_TRUE(server->IsStarted()) << server->Error(); }

    // Each call makes a new client, so no connection state passes from one request to the next. A
    // reply that stalls for 10 seconds becomes an empty result rather than a hang.
    static httplib::Client Client() {
        httplib::Client client("127.0.0.1", server->Port());
        client.set_read_timeout(10, 0);
        return client;
    }
    // URL-encoded, fields in the form's order.
    static httplib::Result Post(const std::string& path, const FormFields& form) {
        return Client().Post(path.c_str(), FormEncoding::EncodeUrlEncoded(form),
                             "application/x-www-form-urlencoded");
    }
    // Refusals also come back with status 200 and say so in their JSON, so callers must look at
    // "success". The checks are EXPECT because gtest's ASSERT macros need a function returning
    // void; without a reply the caller gets a null Json.
    static Json PostJson(const std::string& path, const FormFields& form) {
        const httplib::Result result = Post(path, form);
        EXPECT_TRUE(result) << path;
        EXPECT_EQ(result ? result->status : 0, 200) << path;
        return result ? Json::parse(result->body) : Json();
    }
    static bool StillServes() {
        const Json reply = PostJson("/app/getLanguages.aspx",
                                    FormFields{{"tokenID", "n"}, {"token", Md5Token("n")}});
        return reply.value("success", false);
    }

    // Owns the server process and its database; the pointer below only looks into it.
    static BackendTesting::ServerOnTestDatabase* running;
    static Testing::ServerProcess* server;
};

BackendTesting::ServerOnTestDatabase* ServerHttpTest::running = nullptr;
Testing::ServerProcess* ServerHttpTest::server = nullptr;

// Puts the two token fields in front of the endpoint's own fields, so one table row can be sent
// with a valid or a wrong token.
FormFields WithToken(const FormFields& own, const std::string& tokenID, const std::string& token) {
    FormFields form{{"tokenID", tokenID}, {"token", token}};
    for (const auto& [key, value] : own.Fields()) {
        form.Add(key, value);
    }
    return form;
}

TEST_F(ServerHttpTest, EveryEndpointChecksItsToken) {
    const std::string guid = "9b2e51a0-3c4d-4e5f-8a6b-7c8d9e0f1a2b";
    const std::string longDate = "tirsdag den 23. december 2025";
    const std::string longTime = "15:43:07";
    // The dynamic variables are signed with their own secret and hash method, matching
    // dynamicVariableHashMethod in Options(); the request secret's MD5 token is not valid there.
    const std::string dvarToken = KorvanServer::TokenChecker::Digest(
        longTime, Engine::Secret(BackendTesting::dynamicVariableSecret),
        Engine::HashMethod::Sha256Base64);
    // One row per endpoint that takes its nonce as tokenID. The nonces vary in form (a GUID, a
    // Danish long date, a time of day), and the valid token is the digest of exactly that text.
    const struct {
        std::string path;
        std::string nonce;
        std::string validToken;
        FormFields own;
    } endpoints[] = {
        {"/app/getCountries.aspx", guid, Md5Token(guid), {}},
        {"/app/getLanguages.aspx", guid, Md5Token(guid), {}},
        {"/app/getDealer.aspx", longDate, Md5Token(longDate), {{"dealerEmail", ""}}},
        {"/app/getSceneGallery.aspx", guid, Md5Token(guid), {{"dealer", "vamo-dk"}}},
        {"/app/getPricelist.aspx", guid, Md5Token(guid), {{"countryID", "2"}}},
        {"/app/getDynamicVariables.aspx", longTime, dvarToken, {{"languageID", "2"}}},
    };
    for (const auto& endpoint : endpoints) {
        const Json valid =
            PostJson(endpoint.path, WithToken(endpoint.own, endpoint.nonce, endpoint.validToken));
        // The fallback is the opposite of the expected value, here and in the check of the missing
        // token, so a reply without "success" fails the test.
        EXPECT_EQ(valid.value("success", false), true) << endpoint.path << ": " << valid.dump();
        // A well-formed token made for another nonce, so the refusal comes from the comparison and
        // not from the token's shape.
        const Json wrong =
            PostJson(endpoint.path, WithToken(endpoint.own, endpoint.nonce, Md5Token("other")));
        EXPECT_EQ(wrong, Json({{"success", false},
                               {"status",
                                "Invalid token: the request is not signed with this "
                                "server's secret"}}))
            << endpoint.path;
        // Only the nonce is sent, with no token field at all; that must be refused as well.
        FormFields unsigned_{{"tokenID", endpoint.nonce}};
        const Json missing = PostJson(endpoint.path, unsigned_);
        EXPECT_EQ(missing.value("success", true), false) << endpoint.path;
    }
    // getScene takes no tokenID: the scene ID is itself the nonce, so a token opens just the scene
    // it was made for.
    const std::string sceneID = "gallery-nordvik-hall";
    EXPECT_EQ(PostJson("/app/getScene.aspx",
                       FormFields{{"token", Md5Token(sceneID)}, {"sceneID", sceneID}})["success"],
              true);
    EXPECT_EQ(PostJson("/app/getScene.aspx",
                       FormFields{{"token", Md5Token("x")}, {"sceneID", sceneID}})["success"],
              false);
}

TEST_F(ServerHttpTest, ASceneSentOnceIsStoredMailedAndLoadsBack) {
    const std::string body = "<table><tr><td>1 x Nordvik skab 80 cm, eg lak</td></tr></table>";
    const FormFields form = BackendTesting::SaveForm("kunde@example.dk", body);
    // The whole form is far above the small bodies cpp-httplib would parse by itself.
    ASSERT_GT(FormEncoding::EncodeUrlEncoded(form).size(), 100000u);
    const Json saved = PostJson("/app/SaveAndSandScene.aspx", form);
    // Stops here on a refusal, since the steps below need the scene ID from the reply.
    ASSERT_EQ(saved.value("success", false), true) << saved.dump();
    const std::string id = saved["sceneID"];
    const Json loaded =
        PostJson("/app/getScene.aspx", FormFields{{"token", Md5Token(id)}, {"sceneID", id}});
    EXPECT_EQ(loaded["sceneData"], BackendTesting::SmallSceneDocument());
    std::string eml;
    // The outbox is shared with the other tests, so the mail is picked by the new scene's ID in
    // its file name. Binary mode keeps the \r\n line ends that the header check below looks for.
    for (const auto& entry : std::filesystem::directory_iterator(server->OutboxFolder())) {
        if (entry.path().filename().string().find(id) != std::string::npos) {
            std::ifstream stream(entry.path(), std::ios::binary);
            eml.assign(std::istreambuf_iterator<char>(stream), {});
        }
    }
    ASSERT_FALSE(eml.empty()) << "no .eml for " << id << " in " << server->OutboxFolder();
    EXPECT_NE(eml.find("To: kunde@example.dk\r\n"), std::string::npos);
    EXPECT_NE(eml.find("Content-Type: image/jpeg"), std::string::npos);
}

TEST_F(ServerHttpTest, MultipartFormsAreReadLikeUrlEncodedOnes) {
    const FormFields form = BackendTesting::SaveForm("kunde@example.dk", "<p>multipart</p>");
    httplib::MultipartFormDataItems items;
    for (const auto& [key, value] : form.Fields()) {
        // An empty file name and content type make each item a plain form field rather than an
        // uploaded file.
        items.push_back({key, value, "", ""});
    }
    const httplib::Result result = Client().Post("/app/SaveAndSandScene.aspx", items);
    ASSERT_TRUE(result);
    const Json saved = Json::parse(result->body);
    EXPECT_EQ(saved.value("success", false), true) << saved.dump();
}

TEST_F(ServerHttpTest, MalformedRequestsAreRefusedAndTheServerKeepsServing) {
    const FormFields good = BackendTesting::SaveForm("kunde@example.dk", "<p>x</p>");
    FormFields badScene;
    FormFields sqlEverywhere;
    const std::string sql = "'); DROP TABLE scenes; --";
    for (const auto& [key, value] : good.Fields()) {
        // Valid JSON with a number where a string belongs, so the refusal has to come from reading
        // the scene and name the path to the value.
        badScene.Add(key, key == "sceneData" ? "{\"products\":[{\"productKey\":7}]}" : value);
        // The token fields stay as they are: with a changed token the form would be refused for
        // its signature, and the SQL text in the other fields would prove nothing.
        const bool signedField = key == "token" || key == "tokenID" || key == "email";
        sqlEverywhere.Add(key, signedField ? value : value + sql);
    }
    EXPECT_EQ(PostJson("/app/SaveAndSandScene.aspx", badScene)["status"],
              "Malformed form field \"sceneData\": products[0].productKey: expected a string, got "
              "an integer");
    EXPECT_EQ(PostJson("/app/SaveAndSandScene.aspx", sqlEverywhere)["success"], false);
    // Written by hand, because the encoder would escape the percent sign. The value is "%zz", so
    // the bad escape sits at offset 0 of it.
    const httplib::Result broken = Client().Post("/app/getCountries.aspx", "tokenID=%zz&token=1",
                                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(broken);
    EXPECT_EQ(Json::parse(broken->body)["status"],
              "Malformed form body: malformed value of form field tokenID: \"%\" at offset 0 is "
              "not followed by two hexadecimal digits");
    // A live process could still be stuck, so a real request is answered first and the process
    // checked after it.
    EXPECT_TRUE(StillServes());
    EXPECT_TRUE(server->IsRunning());
}

TEST_F(ServerHttpTest, PicturesAreServedFromTheImagesFolderOnly) {
    const httplib::Result logo = Client().Get("/images/logos/vamo.png");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->status, 200);
    EXPECT_EQ(logo->get_header_value("Content-Type"), "image/png");
    // A PNG file starts with a byte outside ASCII, followed by the letters PNG at offsets 1 to 3.
    EXPECT_EQ(logo->body.substr(1, 3), "PNG");
    // Covers a missing file, parent folders written plainly and as %2e%2e, a dot file, a folder,
    // and paths outside /images. All get the same 404 with a JSON body.
    for (const char* path :
         {"/images/logos/missing.png", "/images/../dealers.json", "/images/%2e%2e/dealers.json",
          "/images/logos/../../range.json", "/images/.hidden.png", "/images/logos",
          "/images/../../../../etc/passwd", "/dealers.json", "/app/nothing.aspx"}) {
        const httplib::Result result = Client().Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_EQ(Json::parse(result->body)["success"], false) << path;
    }
    // The address exists but is called with the wrong method, which must give 405 and not the 404
    // of an unknown path.
    const httplib::Result wrongMethod = Client().Get("/app/getCountries.aspx");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->status, 405);
}

TEST_F(ServerHttpTest, TheHealthAddressNamesTheStoreAndTheOutboxBacklog) {
    const httplib::Result result = Client().Get("/healthz");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    const Json reply = Json::parse(result->body);
    EXPECT_EQ(reply["database"], "ok");
    EXPECT_EQ(reply["store"],
              BackendTesting::TestDatabase::UsesPostgres() ? "PostgreSQL" : "SQLite");
    // In declaration order, earlier tests have already saved scenes on this server, so the zero
    // covers their mails too.
    EXPECT_EQ(reply["outboxBacklog"], 0);
}

TEST_F(ServerHttpTest, TheRetailerBasketCheckReadsTheClientsSeparators) {
    // %7C is an encoded "|", which parts an article from its quantity, while a comma parts the
    // articles: "1280-31|2,1240-10|1" gives two products, the first with quantity 2.
    const httplib::Result result =
        Client().Get("/api/korvanapi/validatebasket?ids=1280-31%7C2,1240-10%7C1");
    ASSERT_TRUE(result);
    const Json reply = Json::parse(result->body);
    ASSERT_EQ(reply["products"].size(), 2u);
    EXPECT_EQ(reply["products"][0]["quantity"], 2);
    EXPECT_DOUBLE_EQ(reply["summary"]["total"]["value"].get<double>(), 5736.5);
}

TEST(ServerProcessTest, OversizeBodiesAnswer413AndTheServerGoesOn) {
    Testing::ServerProcessOptions options = Options();
    // 65536 bytes is well below a save form, which is over 100000 bytes once encoded, and well
    // above the small token form sent afterwards.
    options.extraArguments = {"--max-body-bytes", "65536"};
    Testing::ServerProcess server(options);
    ASSERT_TRUE(server.IsStarted()) << server.Error();
    httplib::Client client("127.0.0.1", server.Port());
    const FormFields form = BackendTesting::SaveForm("kunde@example.dk", "<p>big</p>");
    const httplib::Result tooBig =
        client.Post("/app/SaveAndSandScene.aspx", FormEncoding::EncodeUrlEncoded(form),
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 413);
    EXPECT_EQ(Json::parse(tooBig->body)["status"],
              "Request body too large (the limit is 65536 bytes)");
    const httplib::Result next = client.Post(
        "/app/getCountries.aspx",
        FormEncoding::EncodeUrlEncoded(FormFields{{"tokenID", "n"}, {"token", Md5Token("n")}}),
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(next);
    EXPECT_EQ(Json::parse(next->body)["success"], true);
    // Stop gives the exit code, so refusing a large body must not spoil an orderly shutdown
    // either.
    EXPECT_EQ(server.Stop(), 0) << server.StandardError();
}

// Saves run on several connections when the server dies; whatever reached the outbox must have
// its scene in the database.
TEST(ServerProcessTest, AfterAKillEveryMailInTheOutboxOpensItsScene) {
    BackendTesting::ServerOnTestDatabase running(Options());
    Testing::ServerProcess& server = running.Server();
    ASSERT_TRUE(server.IsStarted()) << server.Error();
    const std::string body = KorvanServer::FormEncoding::EncodeUrlEncoded(
        BackendTesting::SaveForm("kunde@example.dk", "<p>x</p>"));
    // Atomic because eight client threads and the test thread use both values without a lock.
    std::atomic<bool> saving{true};
    std::atomic<int> saved{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", server.Port());
            while (saving) {
                const httplib::Result result = client.Post("/app/SaveAndSandScene.aspx", body,
                                                           "application/x-www-form-urlencoded");
                // Once the server is gone, result is empty and is tested before its status is
                // read; such a request counts as 0.
                saved += result && result->status == 200 ? 1 : 0;
            }
        });
    }
    while (saved < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The kill comes before the clients are told to stop, so that it lands while saves are still
    // under way.
    server.Kill();
    saving = false;
    for (std::thread& client : clients) {
        // The threads use this function's locals by reference, so all must have ended before it
        // goes on.
        client.join();
    }
    // Opens the dead server's database directly. The store is declared after running, so it is
    // closed before the test database is removed.
    KorvanServer::StoreOpenResult store = KorvanServer::SceneStore::Open(server.Database());
    ASSERT_TRUE(store) << store.error;
    int mails = 0;
    for (const auto& entry : std::filesystem::directory_iterator(server.OutboxFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') {
            continue;  // written aside, never shown
        }
        ++mails;
        // Takes what follows the first hyphen, without the extension: "a-b-c.eml" has the stem
        // "a-b-c" and gives "b-c", so hyphens inside the ID survive.
        const std::string id = entry.path().stem().string().substr(name.find('-') + 1);
        EXPECT_TRUE(store.store->FindSceneDocument(id).has_value()) << name;
    }
    // At least 20 saves were answered with 200 before the kill, and each must have left its mail.
    // More are possible, since the clients kept saving until the server died.
    EXPECT_GE(mails, 20);
}

TEST(ServerProcessTest, BrokenSettingsOrDataStopTheStartWithTheReason) {
    Testing::ServerProcessOptions options = Options();
    options.requestSecret = "too short";
    // The constructor returns even when the server does not start; the outcome is read from
    // IsStarted and Error. The secret has 9 characters instead of 20.
    const Testing::ServerProcess shortSecret(options);
    EXPECT_FALSE(shortSecret.IsStarted());
    EXPECT_NE(shortSecret.Error().find("requestSecret must be 20 printable ASCII characters"),
              std::string::npos)
        << shortSecret.Error();
    // Starts again from good settings, so the missing folder is the only thing wrong in the second
    // case.
    options = Options();
    options.dataFolder = "/nonexistent/korvan-data";
    const Testing::ServerProcess noData(options);
    EXPECT_FALSE(noData.IsStarted());
    EXPECT_NE(noData.Error().find("/nonexistent/korvan-data: the data folder does not exist"),
              std::string::npos)
        << noData.Error();
}

}  // namespace
