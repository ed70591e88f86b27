/*
 * Reads JSON data files and hands out their members with type checks, gathering problems as text
 * instead of stopping at the first. ReadDataFile parses a file, and an ObjectReader is then put
 * around each object in it. Its getters report a missing or wrongly typed member and return a
 * neutral value, so loading can go on; the error list, not the returned value, tells whether the
 * data is usable. When a reader is destroyed it reports the members that were never asked for.
 */
#include "backend/detail/DataFile.h"

#include "platform/json/JsonKind.h"

#include <climits>
#include <fstream>
#include <iterator>

namespace KorvanServer::detail {
namespace {

// nlohmann's texts start with an exception id ("[json.exception.parse_error.101] ").
std::string WithoutExceptionId(const std::string& text) {
    // Skips the bracket and the blank after it; a text without that prefix is passed on unchanged.
    const std::size_t end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

// Also guarantees that a later get<int>() does not cut the number off. A value written as 3.0 is a
// floating-point number to the parser and is refused.
bool IsWholeNumber(const DataJson& value) {
    // Must be tested first, because is_number_integer is true for unsigned values too:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range test.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= INT_MIN && number <= INT_MAX;
    }
    return false;
}

}  // namespace

// Gives "file: path: message", or "file: message" when the path is empty because the problem
// concerns the whole file.
void DataErrors::Add(std::string_view file, std::string_view path, std::string_view message) {
    std::string text(file);
    if (!path.empty()) {
        text += ": ";
        text += path;
    }
    text += ": ";
    text += message;
    errors.push_back(std::move(text));
}

// Works on the path text alone without touching the disk, and gives forward slashes on every
// platform.
std::string RelativeName(const std::filesystem::path& folder, const std::filesystem::path& file) {
    return file.lexically_relative(folder).generic_string();
}

// An empty result means the error is already recorded and the file marked unreadable, so the
// caller needs only to return.
std::optional<DataJson> ReadDataFile(const std::filesystem::path& folder, std::string_view relative,
                                     DataErrors& errors) {
    const std::filesystem::path file = folder / std::filesystem::path(relative);
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        errors.Add(relative, {},
                   "cannot read the file (missing or not readable) in " + folder.string());
        errors.MarkUnreadable(relative);
        return std::nullopt;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    try {
        return DataJson::parse(text);
    } catch (const DataJson::parse_error& error) {
        errors.Add(relative, {}, "not valid JSON: " + WithoutExceptionId(error.what()));
        errors.MarkUnreadable(relative);
    }
    return std::nullopt;
}

// JSON escaping keeps quotes and line breaks in a value from garbling the message. The replace
// handler substitutes invalid UTF-8, where the default one would throw while an error is being
// reported.
std::string Quoted(std::string_view text) {
    return DataJson(std::string(text)).dump(-1, ' ', false, DataJson::error_handler_t::replace);
}

// Counts from zero: the third element of "variables" is "variables[2]".
std::string ElementPath(std::string_view arrayPath, std::size_t index) {
    return std::string(arrayPath) + "[" + std::to_string(index) + "]";
}

ObjectReader::ObjectReader(const DataJson& value, std::string file, std::string path,
                           DataErrors& errors)
    : value(value), file(std::move(file)), path(std::move(path)), errors(errors) {
    // The parameters file and path have been moved from by now, hence this-> to reach the members.
    if (!value.is_object()) {
        errors.Add(this->file, this->path, "expected an object, got " + Engine::JsonKind(value));
    }
}

// Catches misspelt names: an object with "vlaue" first gets "missing" for value, then "unknown
// member" for vlaue. Every member a file may hold must therefore be asked for during the reader's
// life, even when its value is not needed.
ObjectReader::~ObjectReader() {
    if (!value.is_object()) {
        return;
    }
    for (const auto& [key, member] : value.items()) {
        if (read.find(key) == read.end()) {
            errors.Add(file, PathOf(key), "unknown member");
        }
    }
}

// Inside "variables[2]" the key "value" becomes "variables[2].value"; at the root it stays
// "value".
std::string ObjectReader::PathOf(std::string_view key) const {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

void ObjectReader::Error(std::string_view key, std::string_view message) {
    errors.Add(file, PathOf(key), message);
}

// Every getter goes through here. A null result means absent, and is reported only when the member
// is required. A JSON null counts as present and fails the type check that follows instead.
const DataJson* ObjectReader::Member(std::string_view key, bool required) {
    // Noted before any test, so a member of the wrong type is not reported as unknown as well.
    read.emplace(key);
    // The constructor has already reported this; returning quietly avoids a "missing" for each
    // member.
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(std::string(key));
    if (found == value.end()) {
        if (required) {
            Error(key, "missing");
        }
        return nullptr;
    }
    return &*found;
}

// Returns the test's result so that getters can chain it after their null check, which has to come
// first because the member is dereferenced in the call.
bool ObjectReader::Expect(std::string_view key, const DataJson& member, bool matches,
                          std::string_view expected) {
    if (!matches) {
        Error(key, "expected " + std::string(expected) + ", got " + Engine::JsonKind(member));
    }
    return matches;
}

// An empty result may be a genuine empty string, a missing member or a wrong type; only the last
// two leave an error.
std::string ObjectReader::String(std::string_view key) {
    const DataJson* member = Member(key, true);
    if (member == nullptr || !Expect(key, *member, member->is_string(), "a string")) {
        return {};
    }
    return member->get<std::string>();
}

// The fallback is silent for an absent member, but a wrong type is reported before it is returned.
// The other optional getters follow the same rule.
std::string ObjectReader::OptionalString(std::string_view key, std::string fallback) {
    const DataJson* member = Member(key, false);
    if (member == nullptr || !Expect(key, *member, member->is_string(), "a string")) {
        return fallback;
    }
    return member->get<std::string>();
}

int ObjectReader::Int(std::string_view key) {
    const DataJson* member = Member(key, true);
    if (member == nullptr || !Expect(key, *member, IsWholeNumber(*member), "a whole number")) {
        return 0;
    }
    return member->get<int>();
}

int ObjectReader::OptionalInt(std::string_view key, int fallback) {
    const DataJson* member = Member(key, false);
    if (member == nullptr || !Expect(key, *member, IsWholeNumber(*member), "a whole number")) {
        return fallback;
    }
    return member->get<int>();
}

// Whole numbers are accepted too, so 3 reads as 3.0.
double ObjectReader::Number(std::string_view key) {
    const DataJson* member = Member(key, true);
    if (member == nullptr || !Expect(key, *member, member->is_number(), "a number")) {
        return 0.0;
    }
    return member->get<double>();
}

double ObjectReader::OptionalNumber(std::string_view key, double fallback) {
    const DataJson* member = Member(key, false);
    if (member == nullptr || !Expect(key, *member, member->is_number(), "a number")) {
        return fallback;
    }
    return member->get<double>();
}

bool ObjectReader::OptionalBool(std::string_view key, bool fallback) {
    const DataJson* member = Member(key, false);
    if (member == nullptr || !Expect(key, *member, member->is_boolean(), "true or false")) {
        return fallback;
    }
    return member->get<bool>();
}

std::vector<std::string> ObjectReader::OptionalStrings(std::string_view key) {
    std::vector<std::string> strings;
    const DataJson* member = Member(key, false);
    if (member == nullptr || !Expect(key, *member, member->is_array(), "an array of strings")) {
        return strings;
    }
    // Bad elements are reported and left out, so positions can shift: ["a", 5, "b"] gives "a" and
    // "b" with an error at index 1.
    for (std::size_t i = 0; i < member->size(); ++i) {
        const DataJson& element = (*member)[i];
        if (element.is_string()) {
            strings.push_back(element.get<std::string>());
        } else {
            errors.Add(file, ElementPath(PathOf(key), i),
                       "expected a string, got " + Engine::JsonKind(element));
        }
    }
    return strings;
}

// Unlike OptionalStrings, an absent member is an error here. Elements that are fractional or
// outside the range of int are reported and skipped.
std::vector<int> ObjectReader::Ints(std::string_view key) {
    std::vector<int> numbers;
    const DataJson* member = Member(key, true);
    if (member == nullptr || !Expect(key, *member, member->is_array(), "an array of numbers")) {
        return numbers;
    }
    for (std::size_t i = 0; i < member->size(); ++i) {
        const DataJson& element = (*member)[i];
        if (IsWholeNumber(element)) {
            numbers.push_back(element.get<int>());
        } else {
            errors.Add(file, ElementPath(PathOf(key), i),
                       "expected a whole number, got " + Engine::JsonKind(element));
        }
    }
    return numbers;
}

// Null means missing or of another type, while an empty array gives a valid pointer. The elements
// are not checked; the caller does that.
const DataJson* ObjectReader::Array(std::string_view key) {
    const DataJson* member = Member(key, true);
    if (member == nullptr || !Expect(key, *member, member->is_array(), "an array")) {
        return nullptr;
    }
    return member;
}

// This reader does not look inside the object it returns; unknown members in there are found only
// if the caller puts an ObjectReader around it.
const DataJson* ObjectReader::Object(std::string_view key) {
    const DataJson* member = Member(key, true);
    if (member == nullptr || !Expect(key, *member, member->is_object(), "an object")) {
        return nullptr;
    }
    return member;
}

// Null without an error means the member is absent; with one, that it has the wrong type.
const DataJson* ObjectReader::OptionalObject(std::string_view key) {
    const DataJson* member = Member(key, false);
    if (member == nullptr || !Expect(key, *member, member->is_object(), "an object")) {
        return nullptr;
    }
    return member;
}

}  // namespace KorvanServer::detail
