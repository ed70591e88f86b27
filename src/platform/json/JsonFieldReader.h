#pragma once
// Field visitor that reads a JSON object (or one array element) into declared fields. Only the
// engine's own .cpp files include this header: it carries nlohmann/json.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JsonRecord.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine::detail {

using Json = nlohmann::ordered_json;

// Shared by a reader and the nested readers of its records and lists.
struct JsonReadContext {
    JsonReadMode mode = JsonReadMode::Lenient;
    std::string source;
    std::vector<std::string>* errors = nullptr;
    std::vector<std::string>* warnings = nullptr;
    std::function<JsonReferenceTarget(std::string_view text, const RefType& type)> resolveReference;
    // An object in a reference field (an inline asset). Returns the accepted target, or none
    // after reporting why through the context. Without it an object there is a type mismatch.
    std::function<Object*(const Json& value, const std::string& path, const RefType& type,
                          JsonReadContext& context)>
        readInlineObject;

    // "source: path: message".
    [[nodiscard]] std::string Format(const std::string& path, std::string_view message) const;
    // Always an error: the data cannot be used as written.
    void Error(const std::string& path, std::string_view message);
    // An error in strict mode, a warning (the field keeps its default) in lenient mode.
    void Problem(const std::string& path, std::string_view message);
    [[nodiscard]] bool IsStrict() const { return mode == JsonReadMode::Strict; }
};

class JsonFieldReader : public FieldVisitor {
public:
    // Reads the members of `object`, whose JSON path is `path` ("" for a document's top level).
    JsonFieldReader(const Json& object, std::string path, JsonReadContext& context);

    // A reader for one array element: every field name it is asked for means `value` itself.
    [[nodiscard]] static JsonFieldReader ForElement(const Json& value, std::string path,
                                                    JsonReadContext& context);

    void Field(const char* name, bool& value) override;
    void Field(const char* name, int& value) override;
    void Field(const char* name, float& value) override;
    void Field(const char* name, double& value) override;
    void Field(const char* name, std::string& value) override;
    void Field(const char* name, glm::vec2& value) override;
    void Field(const char* name, glm::vec3& value) override;
    void Field(const char* name, glm::vec4& value) override;
    void Field(const char* name, glm::quat& value) override;
    void Field(const char* name, Color& value) override;
    void Field(const char* name, Rect& value) override;
    void Enum(const char* name, int& value, const EnumTable& table) override;
    void Reference(const char* name, RefBase& ref, const RefType& type) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& record) override;

    // In strict mode, reports every member that no declared field read and that is not one of
    // the format's own keys (`reserved`). Call after visiting the fields.
    void ReportUnknownMembers(std::initializer_list<std::string_view> reserved = {});

protected:
    // The member for a declared field (marking it as read), or none when it is absent or null
    // in lenient mode. `path` receives the member's JSON path.
    const Json* Member(const char* name, std::string& path);
    [[nodiscard]] JsonReadContext& Context() const { return *context; }

private:
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    JsonFieldReader(const Json* object, const Json* element, std::string path,
                    JsonReadContext& context);
    // A reader for member `name` of `parent`'s value, or for element `index` of it: its path is
    // only put together for a message, as a document of thousands of records has few.
    JsonFieldReader(const Json* object, const Json* element, const JsonFieldReader& parent,
                    const char* name, std::size_t index);
    template <class T, class Convert>
    void Read(const char* name, T& value, const char* expected, Convert convert);
    // Member() without the path.
    const Json* Find(const char* name);
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] std::string MemberPath(const char* name) const;

    const Json* object = nullptr;
    const Json* element = nullptr;
    std::string path;
    const JsonFieldReader* parent = nullptr;
    const char* parentMember = nullptr;
    std::size_t parentIndex = kNoIndex;
    JsonReadContext* context;
    // Where Find() starts looking.
    std::size_t nextMember = 0;
    // Strict mode only: what ReportUnknownMembers() needs.
    std::vector<bool> consumed;
    std::vector<std::string> declared;
};

// Reads `object` into `record` and reports its unknown members.
void ReadJsonObject(const Json& object, const std::string& path, RecordAccess& record,
                    JsonReadContext& context,
                    std::initializer_list<std::string_view> reserved = {});

// Parses a whole text; on failure `error` says where ("line 3, column 14: ...").
[[nodiscard]] bool ParseJson(std::string_view text, Json& out, std::string& error);

// "a number", "an array", "null", ... for messages of the form "expected X, got Y".
[[nodiscard]] std::string JsonKindName(const Json& value);

// "children[2]" + "name" -> "children[2].name".
[[nodiscard]] std::string JoinJsonPath(const std::string& path, std::string_view member);
[[nodiscard]] std::string JsonElementPath(const std::string& path, std::size_t index);

}  // namespace Engine::detail
