/*
 * Turns reflected records into JSON trees. WriteJsonObject creates an object and lets the record
 * visit a writer bound to it; each visited field is converted to a JSON value and stored through
 * Put. Nested records go back through WriteJsonObject and lists use a second writer bound to an
 * array, so the recursion follows the shape of the data. A writer holds its target and context by
 * reference, so both must outlive it.
 */
#include "platform/json/JsonFieldWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Engine::detail {

JsonFieldWriter::JsonFieldWriter(Json& out, const JsonWriteContext& writeContext)
    : target(out), context(writeContext) {}

// The target's kind decides the layout: an array appends and ignores the name, an object stores
// under it. ordered_json keeps insertion order, so members come out as visited, and a repeated
// name overwrites the earlier value in place.
void JsonFieldWriter::Put(const char* name, Json value) {
    if (target.is_array()) {
        target.push_back(std::move(value));
    } else {
        target[name] = std::move(value);
    }
}

void JsonFieldWriter::Field(const char* name, bool& value) {
    Put(name, value);
}
void JsonFieldWriter::Field(const char* name, int& value) {
    Put(name, value);
}
void JsonFieldWriter::Field(const char* name, float& value) {
    Put(name, JsonFromFloat(value));
}
void JsonFieldWriter::Field(const char* name, double& value) {
    Put(name, value);
}
void JsonFieldWriter::Field(const char* name, std::string& value) {
    Put(name, value);
}
void JsonFieldWriter::Field(const char* name, glm::vec2& value) {
    Put(name, Json::array({JsonFromFloat(value.x), JsonFromFloat(value.y)}));
}
void JsonFieldWriter::Field(const char* name, glm::vec3& value) {
    Put(name,
        Json::array({JsonFromFloat(value.x), JsonFromFloat(value.y), JsonFromFloat(value.z)}));
}
void JsonFieldWriter::Field(const char* name, glm::vec4& value) {
    Put(name, Json::array({JsonFromFloat(value.x), JsonFromFloat(value.y), JsonFromFloat(value.z),
                           JsonFromFloat(value.w)}));
}
// The order is x, y, z, w, whatever order glm uses for construction or storage.
void JsonFieldWriter::Field(const char* name, glm::quat& value) {
    Put(name, Json::array({JsonFromFloat(value.x), JsonFromFloat(value.y), JsonFromFloat(value.z),
                           JsonFromFloat(value.w)}));
}
void JsonFieldWriter::Field(const char* name, Color& value) {
    Put(name, value.ToHex());
}
void JsonFieldWriter::Field(const char* name, Rect& value) {
    Json rect = Json::object();
    rect["x"] = JsonFromFloat(value.x);
    rect["y"] = JsonFromFloat(value.y);
    rect["width"] = JsonFromFloat(value.width);
    rect["height"] = JsonFromFloat(value.height);
    Put(name, std::move(rect));
}

void JsonFieldWriter::Enum(const char* name, int& value, const EnumTable& table) {
    // A value without a member name is still written, so nothing is lost.
    if (const char* member = table.NameOf(value)) {
        Put(name, member);
    } else {
        Put(name, value);
    }
}

void JsonFieldWriter::Reference(const char* name, RefBase& ref, const RefType&) {
    const Object* object = ref.GetObject();
    // Json() is null, so the member is still written for an unset reference or a context without a
    // callback.
    Put(name, object && context.writeReference ? context.writeReference(*object) : Json());
}

void JsonFieldWriter::List(const char* name, ListAccess& list) {
    Json elements = Json::array();
    JsonFieldWriter writer(elements, context);
    for (std::size_t i = 0; i < list.Size(); ++i) {
        list.VisitElement(i, writer);
    }
    Put(name, std::move(elements));
}

void JsonFieldWriter::Record(const char* name, RecordAccess& record) {
    Put(name, WriteJsonObject(record, context));
}

Json WriteJsonObject(RecordAccess& record, const JsonWriteContext& context) {
    Json object = Json::object();
    JsonFieldWriter writer(object, context);
    record.VisitFields(writer);
    return object;
}

Json JsonFromFloat(float value) {
    // NaN would never compare equal in the loop below. Non-finite values pass through unchanged,
    // and nlohmann dumps them as null.
    if (!std::isfinite(value)) {
        return Json(static_cast<double>(value));
    }
    char buffer[32];
    // Nine significant digits identify any float, so the loop ends with a text that reads back
    // exactly: 0.1f stops at 6 digits, 16777216 needs 8.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) {
            break;
        }
    }
    // Parsed from the short text instead of widened from the float, so the dump shows the short
    // digits.
    const double shortest = std::strtod(buffer, nullptr);
    // Whole numbers read better without a fraction ("position":[0,1,0]).
    if (std::floor(shortest) == shortest && std::fabs(shortest) < 1e15) {
        // The 1e15 limit keeps this cast inside the int64 range.
        return Json(static_cast<std::int64_t>(shortest));
    }
    return Json(shortest);
}

std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine::detail
