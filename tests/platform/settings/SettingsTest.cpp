#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Engine::Environment;
using Engine::HashMethod;
using Engine::Secret;
using Engine::Settings;
using Engine::SettingsResult;

using Variables = std::map<std::string, std::string, std::less<>>;

const std::string source = "deploy/korvan.settings.json";
const std::string requestSecretText = "Q7#pL2vX9!mR4tW8zK1e";  // 20 characters, as deployed

Environment NoVariables() {
    return Environment::FromMap({});
}

TEST(SettingsTest, DefaultsPointAtTheLocalServerAndLeaveSecretsToTheDeployment) {
    const SettingsResult result = Settings::Load(std::nullopt, NoVariables());
    ASSERT_TRUE(result) << result.Message();
    EXPECT_EQ(result.settings.serverBaseAddress, "http://127.0.0.1:8090/");
    EXPECT_EQ(result.settings.dynamicVariableAddress,
              "http://127.0.0.1:8090/app/getDynamicVariables.aspx");
    EXPECT_EQ(result.settings.dynamicVariableHashMethod, HashMethod::Md5);
    EXPECT_EQ(result.settings.retailerDealerId, "vamo-dk");
    EXPECT_EQ(result.settings.Validate(),
              (std::vector<std::string>{
                  "requestSecret is not set: put it in the settings file or in "
                  "KORVAN_REQUEST_SECRET",
                  "dynamicVariableSecret is not set: put it in the settings file or in "
                  "KORVAN_DYNAMIC_VARIABLE_SECRET"}));
}

TEST(SettingsTest, FileOverridesDefaultsAndEnvironmentOverridesFile) {
    const std::string json = R"({
        "serverBaseAddress": "https://file.example/",
        "requestSecret": "from-the-file-000000",
        "retailerDealerId": "nordisk-se",
        "dynamicVariableHashMethod": "Sha256"
    })";
    const SettingsResult result = Settings::LoadText(
        json, source,
        Environment::FromMap({{"KORVAN_SERVER_BASE_ADDRESS", "https://env.example/"},
                              {"KORVAN_REQUEST_SECRET", requestSecretText}}));
    ASSERT_TRUE(result) << result.Message();
    const Settings& settings = result.settings;
    EXPECT_EQ(settings.serverBaseAddress, "https://env.example/");
    EXPECT_EQ(settings.requestSecret.Reveal(), requestSecretText);
    EXPECT_EQ(settings.retailerDealerId, "nordisk-se");
    EXPECT_EQ(settings.dynamicVariableHashMethod, HashMethod::Sha256);
    // Keys the file leaves out keep their defaults.
    EXPECT_EQ(settings.dynamicVariableAddress,
              "http://127.0.0.1:8090/app/getDynamicVariables.aspx");
    EXPECT_TRUE(settings.dynamicVariableSecret.IsEmpty());
}

struct VariableCase {
    std::string variable;
    std::string text;
    std::function<std::string(const Settings&)> read;
};

TEST(SettingsTest, EveryKeyFollowsItsEnvironmentVariable) {
    const std::vector<VariableCase> cases = {
        {"KORVAN_SERVER_BASE_ADDRESS", "https://a.example/",
         [](const Settings& s) { return s.serverBaseAddress; }},
        {"KORVAN_REQUEST_SECRET", "r", [](const Settings& s) { return s.requestSecret.Reveal(); }},
        {"KORVAN_DYNAMIC_VARIABLE_ADDRESS", "https://dv.example/",
         [](const Settings& s) { return s.dynamicVariableAddress; }},
        {"KORVAN_DYNAMIC_VARIABLE_SECRET", "d",
         [](const Settings& s) { return s.dynamicVariableSecret.Reveal(); }},
        {"KORVAN_DYNAMIC_VARIABLE_HASH_METHOD", "Sha256Base64",
         [](const Settings& s) {
             return std::string(Engine::HashMethodName(s.dynamicVariableHashMethod));
         }},
        {"KORVAN_TEST_DEPLOYMENT_ADDRESS", "https://test.example/",
         [](const Settings& s) { return s.testDeploymentAddress; }},
        {"KORVAN_RETAILER_DEALER_ID", "nordisk-se",
         [](const Settings& s) { return s.retailerDealerId; }},
        {"KORVAN_DEVELOPER_TEST_IDENTITY", "dev@example.com",
         [](const Settings& s) { return s.developerTestIdentity; }},
        {"KORVAN_RETAILER_API_ADDRESS", "https://shop.example/api",
         [](const Settings& s) { return s.retailerApiAddress; }},
        {"KORVAN_KEY_VALUE_STORE_FOLDER", "/tmp/korvan-store",
         [](const Settings& s) { return s.keyValueStoreFolder; }},
        {"KORVAN_AR_CAMERA_CALIBRATION", "1280x720 1000 1000 640 360",
         [](const Settings& s) { return s.arCameraCalibration; }},
        {"KORVAN_DATABASE", "postgresql://korvan@db.example/korvan",
         [](const Settings& s) { return s.database; }},
        {"KORVAN_DATABASE_PASSWORD", "pg-secret",
         [](const Settings& s) { return s.databasePassword.Reveal(); }},
        {"KORVAN_DATABASE_POOL_SIZE", "8", [](const Settings& s) { return s.databasePoolSize; }},
        {"KORVAN_MAIL_RELAY_ADDRESS", "smtps://relay.example:465",
         [](const Settings& s) { return s.mailRelayAddress; }},
        {"KORVAN_MAIL_RELAY_USER", "korvan", [](const Settings& s) { return s.mailRelayUser; }},
        {"KORVAN_MAIL_RELAY_PASSWORD", "smtp-secret",
         [](const Settings& s) { return s.mailRelayPassword.Reveal(); }},
    };
    std::vector<std::string> covered;
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(c.variable);
        const SettingsResult result =
            Settings::Load(std::nullopt, Environment::FromMap({{c.variable, c.text}}));
        ASSERT_TRUE(result) << result.Message();
        EXPECT_EQ(c.read(result.settings), c.text);
        covered.push_back(c.variable);
    }
    std::vector<std::string> expected;
    for (const std::string_view key : Settings::Keys()) {
        expected.push_back(Settings::EnvironmentName(key));
    }
    EXPECT_EQ(covered, expected) << "every settings key needs a case here";
}

TEST(SettingsTest, AnEmptyVariableOverridesWithAnEmptyValue) {
    const SettingsResult result =
        Settings::LoadText(R"({"testDeploymentAddress": "https://test.example/"})", source,
                           Environment::FromMap({{"KORVAN_TEST_DEPLOYMENT_ADDRESS", ""}}));
    ASSERT_TRUE(result) << result.Message();
    EXPECT_EQ(result.settings.testDeploymentAddress, "");
}

struct FileErrorCase {
    std::string json;
    std::vector<std::string> errors;
};

TEST(SettingsTest, FileErrorsNameTheFileAndTheKey) {
    const std::vector<FileErrorCase> cases = {
        {R"({"serverAddress": "https://a.example/"})",
         {source +
          ": unknown key \"serverAddress\"; known keys: serverBaseAddress, requestSecret, "
          "dynamicVariableAddress, dynamicVariableSecret, dynamicVariableHashMethod, "
          "testDeploymentAddress, retailerDealerId, developerTestIdentity, retailerApiAddress, "
          "keyValueStoreFolder, arCameraCalibration, database, databasePassword, databasePoolSize, "
          "mailRelayAddress, mailRelayUser, mailRelayPassword"}},
        {R"({"requestSecret": 12345})",
         {source + ": requestSecret: expected a string, got an integer"}},
        {R"({"testDeploymentAddress": null})",
         {source + ": testDeploymentAddress: expected a string, got null"}},
        {R"({"retailerDealerId": 12})",
         {source + ": retailerDealerId: expected a string, got an integer"}},
        {R"({"dynamicVariableHashMethod": "md5"})",
         {source + ": dynamicVariableHashMethod: unknown hash method \"md5\"; expected \"MD5\", "
                   "\"Sha256\" or \"Sha256Base64\""}},
        {R"(["serverBaseAddress"])",
         {source + ": expected a JSON object of settings, got an array"}},
        {R"({"requestSecret": true, "retailerDealerID": 4})",
         {source + ": requestSecret: expected a string, got a boolean",
          source + ": unknown key \"retailerDealerID\"; known keys: serverBaseAddress, "
                   "requestSecret, dynamicVariableAddress, dynamicVariableSecret, "
                   "dynamicVariableHashMethod, testDeploymentAddress, retailerDealerId, "
                   "developerTestIdentity, retailerApiAddress, keyValueStoreFolder, "
                   "arCameraCalibration, database, databasePassword, databasePoolSize, "
                   "mailRelayAddress, mailRelayUser, mailRelayPassword"}},
    };
    for (const FileErrorCase& c : cases) {
        SCOPED_TRACE(c.json);
        const SettingsResult result = Settings::LoadText(c.json, source, NoVariables());
        EXPECT_FALSE(result);
        EXPECT_EQ(result.errors, c.errors);
    }
}

TEST(SettingsTest, GoodKeysOfAFileWithErrorsStillApply) {
    const SettingsResult result = Settings::LoadText(
        R"({"retailerDealerId": 12, "developerTestIdentity": "dev@example.com"})", source,
        NoVariables());
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.settings.developerTestIdentity, "dev@example.com");
    EXPECT_EQ(result.settings.retailerDealerId, "vamo-dk");
}

TEST(SettingsTest, InvalidJsonNamesTheFileAndThePosition) {
    const SettingsResult result = Settings::LoadText(
        "{\"serverBaseAddress\": \"https://a.example/\",}", source, NoVariables());
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(
        result.errors[0].rfind(source + ": not valid JSON: parse error at line 1, column ", 0), 0u)
        << result.errors[0];
}

TEST(SettingsTest, EnvironmentErrorsNameTheVariable) {
    const SettingsResult result = Settings::LoadText(
        R"({"dynamicVariableHashMethod": "Sha256"})", source,
        Environment::FromMap({{"KORVAN_RETAILER_DEALER_ID", "nordisk-se"},
                              {"KORVAN_DYNAMIC_VARIABLE_HASH_METHOD", "Sha512"}}));
    EXPECT_EQ(result.errors,
              (std::vector<std::string>{
                  "KORVAN_DYNAMIC_VARIABLE_HASH_METHOD: unknown hash method \"Sha512\"; "
                  "expected \"MD5\", \"Sha256\" or \"Sha256Base64\""}));
    EXPECT_EQ(result.settings.dynamicVariableHashMethod, HashMethod::Sha256)
        << "a bad override keeps the file's value";
    EXPECT_EQ(result.settings.retailerDealerId, "nordisk-se") << "a good one still applies";
}

TEST(SettingsTest, ValuesThatAreNotUtf8AreReportedNotThrown) {
    const SettingsResult result = Settings::Load(
        std::nullopt, Environment::FromMap({{"KORVAN_DEVELOPER_TEST_IDENTITY", "a\xFF"},
                                            {"KORVAN_DYNAMIC_VARIABLE_HASH_METHOD", "\xFF"}}));
    EXPECT_EQ(result.errors,
              std::vector<std::string>{
                  "KORVAN_DYNAMIC_VARIABLE_HASH_METHOD: unknown hash method "
                  "\"\xEF\xBF\xBD\"; expected \"MD5\", \"Sha256\" or \"Sha256Base64\""});
    EXPECT_NE(result.settings.Describe().find("developerTestIdentity: \"a\xEF\xBF\xBD\""),
              std::string::npos);
}

Settings CompleteSettings() {
    Settings settings;
    settings.requestSecret = Secret(requestSecretText);
    settings.dynamicVariableSecret = Secret("dv-secret");
    return settings;
}

struct ValidateCase {
    std::string name;
    std::function<void(Settings&)> change;
    std::vector<std::string> problems;
};

TEST(SettingsTest, ValidateNamesWhatIsWrong) {
    const std::vector<ValidateCase> cases = {
        {"complete", [](Settings&) {}, {}},
        {"short request secret",
         [](Settings& s) { s.requestSecret = Secret("only-nineteen-chars"); },
         {"requestSecret must be 20 printable ASCII characters"}},
        {"control character in request secret",
         [](Settings& s) { s.requestSecret = Secret("Q7#pL2vX9!mR4tW8zK1\t"); },
         {"requestSecret must be 20 printable ASCII characters"}},
        {"non-ASCII dynamic-variable secret",
         [](Settings& s) {
             s.dynamicVariableSecret = Secret(
                 "s\xC3\xA9"
                 "cret");
         },
         {"dynamicVariableSecret must hold printable ASCII characters only"}},
        {"address without scheme",
         [](Settings& s) { s.serverBaseAddress = "127.0.0.1:8090"; },
         {"serverBaseAddress must be an http:// or https:// address, got \"127.0.0.1:8090\""}},
        {"empty dynamic-variable address",
         [](Settings& s) { s.dynamicVariableAddress = ""; },
         {"dynamicVariableAddress must be an http:// or https:// address, got \"\""}},
        {"no test deployment, no retailer API",
         [](Settings& s) {
             s.testDeploymentAddress = "";
             s.retailerApiAddress = "";
         },
         {}},
        {"bad optional addresses",
         [](Settings& s) {
             s.testDeploymentAddress = "ftp://test.example/";
             s.retailerApiAddress = "shop.example";
         },
         {"testDeploymentAddress must be an http:// or https:// address, got "
          "\"ftp://test.example/\"",
          "retailerApiAddress must be an http:// or https:// address, got \"shop.example\""}},
        {"no retailer dealer", [](Settings& s) { s.retailerDealerId = ""; }, {}},
        {"password in the database address",
         [](Settings& s) { s.database = "postgresql://korvan:hunter2@db.example/korvan"; },
         {"database must not carry a password: set databasePassword instead"}},
        {"password in the relay address",
         [](Settings& s) { s.mailRelayAddress = "smtp://mail:hunter2@relay.example"; },
         {"mailRelayAddress must not carry a password: set mailRelayUser and mailRelayPassword "
          "instead"}},
        {"pool size not a number",
         [](Settings& s) { s.databasePoolSize = "8 connections"; },
         {"databasePoolSize must be a number from 1 to 64, got \"8 connections\""}},
        {"pool size zero",
         [](Settings& s) { s.databasePoolSize = "0"; },
         {"databasePoolSize must be a number from 1 to 64, got \"0\""}},
        {"upper-case retailer dealer",
         [](Settings& s) { s.retailerDealerId = "Vamo-DK"; },
         {"retailerDealerId must be lower case, as the dealer identity is lower-cased to compare "
          "with it: write \"vamo-dk\", not \"Vamo-DK\""}},
    };
    for (const ValidateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings = CompleteSettings();
        c.change(settings);
        EXPECT_EQ(settings.Validate(), c.problems);
    }
}

TEST(SettingsTest, DescribeShowsEveryValueButTheSecrets) {
    Settings settings = CompleteSettings();
    settings.dynamicVariableSecret = Secret();
    settings.dynamicVariableHashMethod = HashMethod::Sha256Base64;
    settings.retailerDealerId = "nordisk-se";
    settings.developerTestIdentity = "dev \"quoted\"";
    const std::string expected =
        "serverBaseAddress: \"http://127.0.0.1:8090/\"\n"
        "requestSecret: [redacted]\n"
        "dynamicVariableAddress: \"http://127.0.0.1:8090/app/getDynamicVariables.aspx\"\n"
        "dynamicVariableSecret: [not set]\n"
        "dynamicVariableHashMethod: Sha256Base64\n"
        "testDeploymentAddress: \"http://127.0.0.1:8090/tool_test/\"\n"
        "retailerDealerId: \"nordisk-se\"\n"
        "developerTestIdentity: \"dev \\\"quoted\\\"\"\n"
        "retailerApiAddress: \"http://127.0.0.1:8090/\"\n"
        "keyValueStoreFolder: \"\"\n"
        "arCameraCalibration: \"\"\n"
        "database: \"\"\n"
        "databasePassword: [not set]\n"
        "databasePoolSize: \"\"\n"
        "mailRelayAddress: \"\"\n"
        "mailRelayUser: \"\"\n"
        "mailRelayPassword: [not set]";
    EXPECT_EQ(settings.Describe(), expected);
    EXPECT_EQ(testing::PrintToString(settings), expected);
}

TEST(SettingsTest, ShortSecretsDoNotLeakThroughTestOutput) {
    // Short enough for the small-string buffer, where a byte dump of the struct would show them.
    Settings settings;
    settings.requestSecret = Secret("hunter2");
    settings.dynamicVariableSecret = Secret("swordfish");
    const SettingsResult result{settings, {"a.json: retailerDealerId: bad"}};
    EXPECT_EQ(testing::PrintToString(settings), settings.Describe());
    EXPECT_EQ(testing::PrintToString(result),
              "a.json: retailerDealerId: bad\n" + settings.Describe());
    EXPECT_EQ(settings.Describe().find("hunter2"), std::string::npos);
    EXPECT_EQ(settings.Describe().find("swordfish"), std::string::npos);
}

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("korvan-settings-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(SettingsFileTest, LoadDefaultPrefersTheFileNamedByTheEnvironment) {
    const auto defaultFile = Write("default.json", R"({"developerTestIdentity": "default"})");
    const auto namedFile = Write("named.json", R"({"developerTestIdentity": "named"})");

    const SettingsResult fromDefault = Settings::LoadDefault(defaultFile, NoVariables());
    ASSERT_TRUE(fromDefault) << fromDefault.Message();
    EXPECT_EQ(fromDefault.settings.developerTestIdentity, "default");

    const SettingsResult fromNamed = Settings::LoadDefault(
        defaultFile, Environment::FromMap({{"KORVAN_SETTINGS_FILE", namedFile.string()}}));
    ASSERT_TRUE(fromNamed) << fromNamed.Message();
    EXPECT_EQ(fromNamed.settings.developerTestIdentity, "named");
}

TEST_F(SettingsFileTest, ErrorsNameTheFileOnDisk) {
    const auto file = Write("bad.json", R"({"retailerDealerId": true})");
    EXPECT_EQ(Settings::Load(file, NoVariables()).errors,
              std::vector<std::string>{file.string() +
                                       ": retailerDealerId: expected a string, got a boolean"});

    const auto empty = Write("empty.json", "");
    const SettingsResult emptyResult = Settings::Load(empty, NoVariables());
    ASSERT_EQ(emptyResult.errors.size(), 1u);
    EXPECT_EQ(emptyResult.errors[0].rfind(empty.string() + ": not valid JSON: ", 0), 0u)
        << emptyResult.errors[0];
}

TEST_F(SettingsFileTest, AnUnreadableFileIsAnErrorButTheEnvironmentStillApplies) {
    const auto missing = folder / "missing.json";
    const SettingsResult result = Settings::LoadDefault(
        missing, Environment::FromMap({{"KORVAN_REQUEST_SECRET", requestSecretText}}));
    EXPECT_EQ(result.errors, std::vector<std::string>{missing.string() +
                                                      ": cannot read the settings file (no such "
                                                      "file)"});
    EXPECT_EQ(result.settings.requestSecret.Reveal(), requestSecretText);

    EXPECT_EQ(Settings::Load(folder, NoVariables()).errors,
              std::vector<std::string>{folder.string() +
                                       ": cannot read the settings file (it is a folder)"});
}

TEST(SettingsTest, CommittedDevelopmentSettingsAreCompleteAndPointAtTheLocalServer) {
    const std::filesystem::path file =
        std::filesystem::path(KORVAN_SOURCE_DIR) / "config" / "korvan.settings.json";
    const SettingsResult result = Settings::Load(file, NoVariables());
    ASSERT_TRUE(result) << result.Message();
    EXPECT_EQ(result.settings.Validate(), std::vector<std::string>{});
    EXPECT_EQ(result.settings.serverBaseAddress, std::string(Settings::localServerAddress));
    EXPECT_EQ(result.settings.dynamicVariableAddress,
              "http://127.0.0.1:8090/app/getDynamicVariables.aspx");
    EXPECT_EQ(result.settings.retailerDealerId, "vamo-dk");
}

}  // namespace
