/*
 * Builds the settings in layers and reports what is wrong with them. A table ties each key to a
 * member of Settings; the file reader, the environment reader, Describe() and Keys() all walk or
 * search it. Loading starts from the member defaults, applies the JSON file, then the environment,
 * so a later source overwrites an earlier one. Errors are collected rather than thrown, and one
 * bad value does not stop the others from being applied. Validate() is a separate step that
 * loading does not run: it judges the finished values, wherever they came from.
 */
#include "platform/settings/Settings.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <ostream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/json/JsonKind.h"

namespace Engine {

namespace {

using Json = nlohmann::json;
using Member = std::variant<std::string Settings::*, Secret Settings::*, HashMethod Settings::*>;

// The variant's alternative records the member's type, so std::visit picks the matching overload
// in TextApplier and DescribeValue. A setting of a new type needs an alternative in Member and an
// overload in both, or the visits do not compile.
struct SettingKey {
    std::string_view key;
    Member member;
};

// One row per setting: the file key, its environment variable and Describe() all come from here.
const std::array<SettingKey, 17>& SettingKeys() {
    // The array size must equal the number of rows: a surplus row fails to compile, but a missing
    // one leaves an entry with an empty key and a null member pointer, which the visitors would
    // dereference. Row order is the order of Describe(), Keys() and the environment's errors.
    static const std::array<SettingKey, 17> keys{{
        {"serverBaseAddress", &Settings::serverBaseAddress},
        {"requestSecret", &Settings::requestSecret},
        {"dynamicVariableAddress", &Settings::dynamicVariableAddress},
        {"dynamicVariableSecret", &Settings::dynamicVariableSecret},
        {"dynamicVariableHashMethod", &Settings::dynamicVariableHashMethod},
        {"testDeploymentAddress", &Settings::testDeploymentAddress},
        {"retailerDealerId", &Settings::retailerDealerId},
        {"developerTestIdentity", &Settings::developerTestIdentity},
        {"retailerApiAddress", &Settings::retailerApiAddress},
        {"keyValueStoreFolder", &Settings::keyValueStoreFolder},
        {"arCameraCalibration", &Settings::arCameraCalibration},
        {"database", &Settings::database},
        {"databasePassword", &Settings::databasePassword},
        {"databasePoolSize", &Settings::databasePoolSize},
        {"mailRelayAddress", &Settings::mailRelayAddress},
        {"mailRelayUser", &Settings::mailRelayUser},
        {"mailRelayPassword", &Settings::mailRelayPassword},
    }};
    return keys;
}

// Exact, case-sensitive match; null for an unknown key. The result points into the static table,
// so it stays valid.
const SettingKey* FindKey(std::string_view key) {
    for (const SettingKey& entry : SettingKeys()) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Environment values need not be UTF-8; a broken byte shows as U+FFFD rather than throwing.
std::string Quote(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Each returns an empty text when the value was taken, else what is wrong with it.
struct TextApplier {
    // Both members are references, so an applier must not outlive the settings and text it was
    // made from; callers build one just for the visit.
    Settings& settings;
    const std::string& text;

    std::string operator()(std::string Settings::*member) const {
        settings.*member = text;
        return {};
    }
    std::string operator()(Secret Settings::*member) const {
        settings.*member = Secret(text);
        return {};
    }
    std::string operator()(HashMethod Settings::*member) const {
        // An unknown name returns before the assignment, so the earlier layer's value stays: with
        // "Sha256" in the file and "sha1" in the environment, the method remains Sha256 and one
        // error is added.
        const std::optional<HashMethod> method = ParseHashMethod(text);
        if (!method) {
            return "unknown hash method " + Quote(text) +
                   "; expected \"MD5\", \"Sha256\" or \"Sha256Base64\"";
        }
        settings.*member = *method;
        return {};
    }
};

// Every setting is written as a JSON string.
std::string ApplyJson(Settings& settings, const Member& member, const Json& value) {
    // Checked first because get_ref throws when the value is not a string. Numbers are refused as
    // well: databasePoolSize has to be written "8", not 8.
    if (!value.is_string()) {
        return "expected a string, got " + JsonKind(value);
    }
    return std::visit(TextApplier{settings, value.get_ref<const std::string&>()}, member);
}

std::string KnownKeys() {
    std::string list;
    for (const SettingKey& entry : SettingKeys()) {
        list += (list.empty() ? "" : ", ") + std::string(entry.key);
    }
    return list;
}

// nlohmann's texts start with an exception id ("[json.exception.parse_error.101] ").
std::string ParseErrorText(const Json::parse_error& error) {
    const std::string text = error.what();
    // Cuts after the first "] ", two characters long, so the text starts with the description
    // itself; a message without that marker is kept whole.
    const std::size_t end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

// A text that does not parse or is not an object adds one error and changes no setting. Past that
// point each member stands alone: a bad one adds its error and the loop goes on, so one run shows
// every mistake in the file.
void ApplyFile(SettingsResult& result, std::string_view json, const std::string& source) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::parse_error& error) {
        result.errors.push_back(source + ": not valid JSON: " + ParseErrorText(error));
        return;
    }
    if (!document.is_object()) {
        result.errors.push_back(source + ": expected a JSON object of settings, got " +
                                JsonKind(document));
        return;
    }
    // nlohmann's default object is sorted by key, so errors come in key order, not in the order of
    // the file.
    for (const auto& [key, value] : document.items()) {
        const SettingKey* entry = FindKey(key);
        if (entry == nullptr) {
            result.errors.push_back(source + ": unknown key " + Quote(key) +
                                    "; known keys: " + KnownKeys());
        } else if (std::string error = ApplyJson(result.settings, entry->member, value);
                   !error.empty()) {
            result.errors.push_back(source + ": " + key + ": " + error);
        }
    }
}

void ApplyEnvironment(SettingsResult& result, const Environment& environment) {
    // Walks the table rather than the environment, so a misspelt variable is not noticed, unlike
    // an unknown key in the file.
    for (const SettingKey& entry : SettingKeys()) {
        const std::string name = Settings::EnvironmentName(entry.key);
        const std::optional<std::string> text = environment.Get(name);
        // Only an unset variable is skipped. One set to an empty text is applied: an empty
        // KORVAN_RETAILER_DEALER_ID clears the default dealer.
        if (!text) {
            continue;
        }
        if (std::string error = std::visit(TextApplier{result.settings, *text}, entry.member);
            !error.empty()) {
            result.errors.push_back(name + ": " + error);
        }
    }
}

// Empty when `text` was read, else the error naming the file.
std::string ReadFile(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    // The overload taking an error_code reports failure through the returned status instead of
    // throwing, so the checks below can turn it into a reason.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    std::string reason;
    if (!std::filesystem::exists(status)) {
        reason = "no such file";
    } else if (std::filesystem::is_directory(status)) {
        reason = "it is a folder";
    } else {
        // Binary mode keeps the bytes as they are, with no line-end translation.
        std::ifstream stream(file, std::ios::binary);
        if (stream.is_open()) {
            text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
            if (!stream.bad()) {
                return {};
            }
        }
        reason = "it cannot be opened";
    }
    return file.string() + ": cannot read the settings file (" + reason + ")";
}

bool IsPrintableAscii(const std::string& text) {
    for (const char c : text) {
        // Bytes from 0x80 up fail whether char is signed or not: they are either negative, so
        // below 0x20, or above 0x7E.
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// Adds at most one problem per secret, and no message includes the value or its actual length. A
// requiredLength of 0 accepts any length but still refuses an empty secret.
void CheckSecret(std::vector<std::string>& problems, std::string_view key, const Secret& secret,
                 std::size_t requiredLength) {
    const std::string& value = secret.Reveal();
    if (value.empty()) {
        problems.push_back(std::string(key) + " is not set: put it in the settings file or in " +
                           Settings::EnvironmentName(key));
    } else if (requiredLength != 0 &&
               (value.size() != requiredLength || !IsPrintableAscii(value))) {
        problems.push_back(std::string(key) + " must be " + std::to_string(requiredLength) +
                           " printable ASCII characters");
    } else if (!IsPrintableAscii(value)) {
        // Signed texts are hashed as ASCII, so any other character would silently become "?".
        problems.push_back(std::string(key) + " must hold printable ASCII characters only");
    }
}

void CheckAddress(std::vector<std::string>& problems, std::string_view key,
                  const std::string& address, bool required) {
    // Only an optional address may be empty; an empty required one falls through to the prefix
    // test and is reported as "".
    if (address.empty() && !required) {
        return;
    }
    // rfind with position 0 can match only at the start, so this is a starts-with test. It is
    // case-sensitive and looks at nothing after the scheme.
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
        problems.push_back(std::string(key) + " must be an http:// or https:// address, got " +
                           Quote(address));
    }
}

// The dealer identity is lower-cased before it is compared with `value`, so a value with an
// upper-case letter would never match.
void CheckLowerCase(std::vector<std::string>& problems, std::string_view key,
                    const std::string& value) {
    std::string lowered = value;
    for (char& c : lowered) {
        // Changes A to Z only, independent of the locale; bytes of non-ASCII characters pass
        // through unchanged. "Vamo-DK" becomes "vamo-dk", differs from the input and is reported
        // with the corrected spelling.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (lowered != value) {
        problems.push_back(std::string(key) +
                           " must be lower case, as the dealer identity is lower-cased to compare "
                           "with it: write " +
                           Quote(lowered) + ", not " + Quote(value));
    }
}

struct DescribeValue {
    const Settings& settings;

    std::string operator()(std::string Settings::*member) const { return Quote(settings.*member); }
    // Secrets go through ToString(), which is what keeps them out of Describe() and the test
    // printers.
    std::string operator()(Secret Settings::*member) const { return (settings.*member).ToString(); }
    std::string operator()(HashMethod Settings::*member) const {
        return std::string(HashMethodName(settings.*member));
    }
};

}  // namespace

// These names are also the spellings ParseHashMethod() accepts, as it compares against them. Md5
// is covered by the default case.
std::string_view HashMethodName(HashMethod method) {
    switch (method) {
        case HashMethod::Sha256:
            return "Sha256";
        case HashMethod::Sha256Base64:
            return "Sha256Base64";
        default:
            return "MD5";
    }
}

std::optional<HashMethod> ParseHashMethod(std::string_view name) {
    // A new hash method must be added to this list as well as to HashMethodName(), or its name
    // will not parse.
    for (const HashMethod method :
         {HashMethod::Md5, HashMethod::Sha256, HashMethod::Sha256Base64}) {
        if (HashMethodName(method) == name) {
            return method;
        }
    }
    return std::nullopt;
}

SettingsResult Settings::Load(const std::optional<std::filesystem::path>& file,
                              const Environment& environment) {
    if (!file) {
        SettingsResult result;
        ApplyEnvironment(result, environment);
        return result;
    }
    std::string text;
    if (std::string error = ReadFile(*file, text); !error.empty()) {
        SettingsResult result;
        // Recorded before the environment is applied, so the file's error comes first. The result
        // still holds defaults plus environment values, but tests false.
        result.errors.push_back(std::move(error));
        ApplyEnvironment(result, environment);
        return result;
    }
    return LoadText(text, file->string(), environment);
}

SettingsResult Settings::LoadDefault(const std::filesystem::path& defaultFile,
                                     const Environment& environment) {
    const std::optional<std::string> named = environment.Get(settingsFileVariable);
    // A variable set to nothing counts as not naming a file. A named file that cannot be read is
    // an error; defaultFile is not tried in its place.
    if (named && !named->empty()) {
        return Load(std::filesystem::path(*named), environment);
    }
    return Load(defaultFile, environment);
}

SettingsResult Settings::LoadText(std::string_view json, std::string_view sourceName,
                                  const Environment& environment) {
    SettingsResult result;
    // The file must come before the environment, as whichever is applied last wins.
    ApplyFile(result, json, std::string(sourceName));
    ApplyEnvironment(result, environment);
    return result;
}

namespace {

// A password written into an address would be shown wherever the address is (Describe(), logs),
// so it has a secret setting of its own.
void CheckNoLogin(std::vector<std::string>& problems, std::string_view key,
                  std::string_view address, std::string_view secretKeys) {
    const std::size_t scheme = address.find("://");
    const std::size_t at = address.find('@');
    const bool hasPassword =
        scheme != std::string_view::npos && at != std::string_view::npos &&
        address.substr(scheme + 3, at - scheme - 3).find(':') != std::string_view::npos;
    if (hasPassword || address.find("password=") != std::string_view::npos) {
        problems.push_back(std::string(key) + " must not carry a password: set " +
                           std::string(secretKeys) + " instead");
    }
}

}  // namespace

// Untouched defaults give exactly two problems, the two unset secrets: the default addresses and
// dealer pass, and the remaining checked settings may be empty.
std::vector<std::string> Settings::Validate() const {
    constexpr std::size_t requestSecretLength = 20;
    std::vector<std::string> problems;
    CheckAddress(problems, "serverBaseAddress", serverBaseAddress, true);
    CheckSecret(problems, "requestSecret", requestSecret, requestSecretLength);
    CheckAddress(problems, "dynamicVariableAddress", dynamicVariableAddress, true);
    CheckSecret(problems, "dynamicVariableSecret", dynamicVariableSecret, 0);
    CheckAddress(problems, "testDeploymentAddress", testDeploymentAddress, false);
    CheckLowerCase(problems, "retailerDealerId", retailerDealerId);
    CheckAddress(problems, "retailerApiAddress", retailerApiAddress, false);
    CheckNoLogin(problems, "database", database, "databasePassword");
    CheckNoLogin(problems, "mailRelayAddress", mailRelayAddress,
                 "mailRelayUser and mailRelayPassword");
    if (!databasePoolSize.empty()) {
        int size = 0;
        const char* end = databasePoolSize.data() + databasePoolSize.size();
        const auto [stop, error] = std::from_chars(databasePoolSize.data(), end, size);
        // Each test catches something different: error a text with no leading number or one too
        // big for int, stop a tail as in "8x", and the range values such as 0 or 65.
        if (error != std::errc() || stop != end || size < 1 || size > maximumDatabasePoolSize) {
            problems.push_back("databasePoolSize must be a number from 1 to " +
                               std::to_string(maximumDatabasePoolSize) + ", got " +
                               Quote(databasePoolSize));
        }
    }
    return problems;
}

std::string Settings::Describe() const {
    std::string text;
    for (const SettingKey& entry : SettingKeys()) {
        // Text values are quoted as JSON, which escapes line breaks, so each setting stays on one
        // line.
        text += (text.empty() ? "" : "\n") + std::string(entry.key) + ": " +
                std::visit(DescribeValue{*this}, entry.member);
    }
    return text;
}

// The views point at the table's string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> Settings::Keys() {
    std::vector<std::string_view> keys;
    for (const SettingKey& entry : SettingKeys()) {
        keys.push_back(entry.key);
    }
    return keys;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "KORVAN_";
    for (std::size_t i = 0; i < key.size(); ++i) {
        // isupper and toupper are undefined for negative values, hence the unsigned char.
        const auto c = static_cast<unsigned char>(key[i]);
        // An underscore goes before each capital except a leading one: "databasePoolSize" becomes
        // KORVAN_DATABASE_POOL_SIZE.
        if (i > 0 && std::isupper(c)) {
            name += '_';
        }
        name += static_cast<char>(std::toupper(c));
    }
    return name;
}

std::string SettingsResult::Message() const {
    std::string text;
    for (const std::string& error : errors) {
        // The line break goes before every error but the first, so the text has no trailing one
        // and is empty without errors.
        text += (text.empty() ? "" : "\n") + error;
    }
    return text;
}

void PrintTo(const Settings& settings, std::ostream* stream) {
    *stream << settings.Describe();
}

void PrintTo(const SettingsResult& result, std::ostream* stream) {
    if (!result.errors.empty()) {
        *stream << result.Message() << '\n';
    }
    *stream << result.settings.Describe();
}

}  // namespace Engine
