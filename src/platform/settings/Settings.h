#pragma once
// Every value a deployment supplies: the configurator server's address and request secret, the
// dynamic-variable endpoint with its own secret and hash method, the test deployment address,
// the retailer and developer identities and the key-value store's folder. Sources, later winning:
// built-in defaults for the local korvan-server, a JSON settings file, then KORVAN_* environment
// variables.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/Environment.h"
#include "platform/settings/Secret.h"

namespace Engine {

// How the dynamic-variable endpoint's token is digested; written "MD5", "Sha256", "Sha256Base64".
enum class HashMethod { Md5, Sha256, Sha256Base64 };

[[nodiscard]] std::string_view HashMethodName(HashMethod method);
[[nodiscard]] std::optional<HashMethod> ParseHashMethod(std::string_view name);

struct SettingsResult;

struct Settings {
    // Where the built-in defaults point: a korvan-server started on this machine.
    static constexpr std::string_view localServerAddress = "http://127.0.0.1:8090/";
    // Names a settings file that replaces the one the application would read.
    static constexpr std::string_view settingsFileVariable = "KORVAN_SETTINGS_FILE";

    static constexpr int maximumDatabasePoolSize = 64;

    std::string serverBaseAddress{localServerAddress};
    Secret requestSecret;
    std::string dynamicVariableAddress{"http://127.0.0.1:8090/app/getDynamicVariables.aspx"};
    Secret dynamicVariableSecret;
    HashMethod dynamicVariableHashMethod = HashMethod::Md5;
    // A hosting page whose address contains this one makes the run a test deployment (the
    // server's host followed by "/tool_test/"); empty means none.
    std::string testDeploymentAddress{"http://127.0.0.1:8090/tool_test/"};
    // The dealer whose customers get the retailer's basket and shop; lower case, as dealer
    // identities are lower-cased before the comparison. Empty when no dealer does.
    std::string retailerDealerId{"vamo-dk"};
    std::string developerTestIdentity;
    std::string retailerApiAddress{localServerAddress};
    // The folder of the persistent key-value store (the chosen country); empty: the user's data
    // folder.
    std::string keyValueStoreFolder;
    // The AR camera's calibration, "WIDTHxHEIGHT fx fy cx cy [k1 k2 p1 p2 k3]"
    // (Engine::CameraIntrinsics::Parse); empty: a webcam of 60 degrees across.
    std::string arCameraCalibration;
    // korvan-server's store: a SQLite file or a "postgresql://" address (its password goes in
    // databasePassword, not the address); empty: the command line's --db or its default.
    std::string database;
    Secret databasePassword;
    // PostgreSQL connections per server instance; empty: 4.
    std::string databasePoolSize;
    // korvan-server's mail relay, "smtp://host:port" or "smtps://host:port"; empty: mails are
    // written into the outbox folder. The login, when the relay wants one, is user and password.
    std::string mailRelayAddress;
    std::string mailRelayUser;
    Secret mailRelayPassword;

    // Defaults, then `file` when given (a missing file is an error), then the environment.
    [[nodiscard]] static SettingsResult Load(const std::optional<std::filesystem::path>& file,
                                             const Environment& environment);
    // As Load, with the file named by KORVAN_SETTINGS_FILE, else `defaultFile`.
    [[nodiscard]] static SettingsResult LoadDefault(const std::filesystem::path& defaultFile,
                                                    const Environment& environment);
    // As Load, with the settings file's text already read; `sourceName` prefixes its errors.
    [[nodiscard]] static SettingsResult LoadText(std::string_view json, std::string_view sourceName,
                                                 const Environment& environment);

    // What the deployment still has to supply or correct, one message each; empty when usable.
    [[nodiscard]] std::vector<std::string> Validate() const;
    // One "key: value" line per setting, secrets redacted: safe to log.
    [[nodiscard]] std::string Describe() const;

    // The settings file's keys, in the order Describe() lists them.
    [[nodiscard]] static std::vector<std::string_view> Keys();
    // The variable overriding `key`: "serverBaseAddress" -> "KORVAN_SERVER_BASE_ADDRESS".
    [[nodiscard]] static std::string EnvironmentName(std::string_view key);
};

struct SettingsResult {
    // Defaults plus every value that could be read, also when there are errors.
    Settings settings;
    // Each names the file and key, or the environment variable.
    std::vector<std::string> errors;

    explicit operator bool() const { return errors.empty(); }
    // The errors, one a line.
    [[nodiscard]] std::string Message() const;
};

// GoogleTest's printers: the Describe() text (after any errors), so a failing assertion shows
// no secret.
void PrintTo(const Settings& settings, std::ostream* stream);
void PrintTo(const SettingsResult& result, std::ostream* stream);

}  // namespace Engine
