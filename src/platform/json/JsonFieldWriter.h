#pragma once
// Field visitor that writes declared fields as the members of a JSON object (or the elements of
// an array), in declaration order. Only the engine's own .cpp files include this header.

#include <functional>

#include <nlohmann/json.hpp>

#include "platform/reflect/FieldVisitor.h"

namespace Engine::detail {

using Json = nlohmann::ordered_json;

struct JsonWriteContext {
    // The JSON a set reference is written as; without it references are written as null.
    std::function<Json(const Object& target)> writeReference;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    // Adds members to `target` when it is an object, elements when it is an array.
    JsonFieldWriter(Json& target, const JsonWriteContext& context);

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

private:
    void Put(const char* name, Json value);

    Json& target;
    const JsonWriteContext& context;
};

// The declared fields of `record` as one JSON object.
[[nodiscard]] Json WriteJsonObject(RecordAccess& record, const JsonWriteContext& context);

// A float as the shortest decimal that reads back as the same float (0.1f is 0.1, not
// 0.10000000149011612).
[[nodiscard]] Json JsonFromFloat(float value);

// Compact text: no spaces, no line breaks; invalid UTF-8 in strings is replaced, never thrown.
[[nodiscard]] std::string DumpJson(const Json& value);

}  // namespace Engine::detail
