#pragma once
// Reads and writes reflected records (objects and plain structs with VisitFields) as JSON
// objects whose members are the declared fields, matched by name.
//
// Lenient mode is for server replies and documents: absent members keep their defaults, unknown
// members are ignored, a member of the wrong type keeps its default and adds a warning. Strict
// mode is for authored data: unknown members and wrong types are errors naming the JSON path.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Engine {

class Object;

enum class JsonReadMode { Lenient, Strict };

// What a reference text stands for: a target, or an error text saying why there is none.
struct JsonReferenceTarget {
    Object* object = nullptr;
    std::string error;
};

struct JsonReadOptions {
    JsonReadMode mode = JsonReadMode::Lenient;
    // Prefixes every message ("cabinet.json: layer: ..."); empty for texts without a file.
    std::string sourceName;
    // Turns a reference string into its target; the reader checks the field's type afterwards.
    // Without it, reference strings are reported and the reference stays empty.
    std::function<JsonReferenceTarget(std::string_view text, const RefType& type)> resolveReference;
};

struct JsonReadResult {
    // False when the text is not a JSON object, or in strict mode when any error was found.
    bool ok = false;
    // Each message names the JSON path of the member: "children[2].name: expected a string...".
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    explicit operator bool() const { return ok; }
    // The errors, one a line.
    [[nodiscard]] std::string Message() const;
};

struct JsonWriteOptions {
    // The text a set reference is written as; without it (or when it returns an empty text) a
    // reference is written as null.
    std::function<std::string(const Object& target)> referenceText;
};

[[nodiscard]] JsonReadResult ReadJsonRecord(std::string_view text, RecordAccess& record,
                                            const JsonReadOptions& options = {});
// Compact JSON (no spaces), every declared field present, in declaration order.
[[nodiscard]] std::string WriteJsonRecord(RecordAccess& record,
                                          const JsonWriteOptions& options = {});

template <class T>
[[nodiscard]] JsonReadResult ReadJson(std::string_view text, T& record,
                                      const JsonReadOptions& options = {}) {
    detail::StructAccess<T> access(record);
    return ReadJsonRecord(text, access, options);
}

template <class T>
[[nodiscard]] std::string WriteJson(const T& record, const JsonWriteOptions& options = {}) {
    // Field declarations serve reading and writing alike; the writer only reads the values.
    detail::StructAccess<T> access(const_cast<T&>(record));
    return WriteJsonRecord(access, options);
}

}  // namespace Engine
