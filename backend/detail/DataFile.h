#pragma once
// Strict reading of the data folder's JSON files: every message names the file and the JSON
// path ("dealers.json: dealers[1].logoUrl: expected a string, got an integer"), unknown members
// are errors, and reading goes on after an error so one run reports every problem.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace KorvanServer::detail {

using DataJson = nlohmann::json;

// Collects the errors of one load and remembers which file they belong to.
class DataErrors {
public:
    explicit DataErrors(std::vector<std::string>& errors) : errors(errors) {}

    void Add(std::string_view file, std::string_view path, std::string_view message);
    [[nodiscard]] std::size_t Count() const { return errors.size(); }

    // Checks against a file that could not be read are skipped: its one error says enough.
    void MarkUnreadable(std::string_view file) { unreadable.emplace(file); }
    [[nodiscard]] bool IsUnreadable(std::string_view file) const {
        return unreadable.find(file) != unreadable.end();
    }

private:
    std::vector<std::string>& errors;
    std::set<std::string, std::less<>> unreadable;
};

// The folder-relative name the messages use, with "/" separators.
[[nodiscard]] std::string RelativeName(const std::filesystem::path& folder,
                                       const std::filesystem::path& file);

// Reads and parses `relative` inside `folder`; none (with an error) when it is missing or no JSON.
[[nodiscard]] std::optional<DataJson> ReadDataFile(const std::filesystem::path& folder,
                                                   std::string_view relative, DataErrors& errors);

[[nodiscard]] std::string Quoted(std::string_view text);

// Reads the members of one JSON object; the destructor reports members nobody asked for.
class ObjectReader {
public:
    ObjectReader(const DataJson& value, std::string file, std::string path, DataErrors& errors);
    ~ObjectReader();
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    [[nodiscard]] bool IsObject() const { return value.is_object(); }
    [[nodiscard]] std::string String(std::string_view key);
    [[nodiscard]] std::string OptionalString(std::string_view key, std::string fallback = {});
    [[nodiscard]] int Int(std::string_view key);
    [[nodiscard]] int OptionalInt(std::string_view key, int fallback);
    [[nodiscard]] double Number(std::string_view key);
    [[nodiscard]] double OptionalNumber(std::string_view key, double fallback);
    [[nodiscard]] bool OptionalBool(std::string_view key, bool fallback);
    [[nodiscard]] std::vector<std::string> OptionalStrings(std::string_view key);
    [[nodiscard]] std::vector<int> Ints(std::string_view key);
    // The array, or none (with an error) when it is missing or not an array.
    [[nodiscard]] const DataJson* Array(std::string_view key);
    [[nodiscard]] const DataJson* Object(std::string_view key);
    [[nodiscard]] const DataJson* OptionalObject(std::string_view key);

    [[nodiscard]] std::string PathOf(std::string_view key) const;
    [[nodiscard]] const std::string& File() const { return file; }
    [[nodiscard]] const std::string& Path() const { return path; }
    [[nodiscard]] DataErrors& Errors() { return errors; }
    void Error(std::string_view key, std::string_view message);

private:
    [[nodiscard]] const DataJson* Member(std::string_view key, bool required);
    [[nodiscard]] bool Expect(std::string_view key, const DataJson& member, bool matches,
                              std::string_view expected);

    const DataJson& value;
    std::string file;
    std::string path;
    DataErrors& errors;
    std::set<std::string, std::less<>> read;
};

// "path[index]" for an element of an array member.
[[nodiscard]] std::string ElementPath(std::string_view arrayPath, std::size_t index);

}  // namespace KorvanServer::detail
