/*
 * Parses JSON text and copies its values into the fields of records, reporting what does not fit
 * together with its path. ParseJson builds the tree; ReadJsonObject wraps an object in a
 * JsonFieldReader and lets the record visit its fields, and each visit finds the member of that
 * name and converts it. Lists and nested records are read by child readers that point back to
 * their parent. A mismatch goes to the context as a message and reading goes on with the next
 * field. In a strict context the readers also mark the members they found, so that
 * ReportUnknownMembers, called after the visit, can name the rest.
 */
#include "platform/json/JsonFieldReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/reflect/Object.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine::detail {
namespace {

constexpr const char* kQuatExpected =
    "an array of 3 Euler angles in degrees or a quaternion [x, y, z, w]";
constexpr const char* kColorExpected = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
constexpr const char* kRectExpected = "a rectangle {\"x\", \"y\", \"width\", \"height\"}";

// Entries Left and Right read: one of "Left", "Right".
std::string EnumExpected(const EnumTable& table) {
    std::string text = "one of";
    for (std::size_t i = 0; i < table.count; ++i) {
        text += (i == 0 ? " \"" : ", \"") + std::string(table.entries[i].name) + "\"";
    }
    return text;
}

// How a field's kind reads in messages, alone and as the elements of a list.
struct FieldKind {
    std::string singular;
    std::string plural;
};

// Declared ahead because KindDescriber::List and ElementKind call each other for lists of lists.
FieldKind ElementKind(ListAccess& list);

// A visitor that leaves the values alone: the overload picked by a field's type stores the wording
// for that type in `kind`.
class KindDescriber final : public FieldVisitor {
public:
    FieldKind kind;

    void Field(const char*, bool&) override { kind = {"true or false", "booleans"}; }
    void Field(const char*, int&) override { kind = {"an integer", "integers"}; }
    void Field(const char*, float&) override { kind = {"a number", "numbers"}; }
    void Field(const char*, double&) override { kind = {"a number", "numbers"}; }
    void Field(const char*, std::string&) override { kind = {"a string", "strings"}; }
    void Field(const char*, glm::vec2&) override { Vector(2); }
    void Field(const char*, glm::vec3&) override { Vector(3); }
    void Field(const char*, glm::vec4&) override { Vector(4); }
    void Field(const char*, glm::quat&) override { kind = {kQuatExpected, "rotations"}; }
    void Field(const char*, Color&) override { kind = {kColorExpected, "colours"}; }
    void Field(const char*, Rect&) override { kind = {kRectExpected, "rectangles"}; }
    void Enum(const char*, int&, const EnumTable& table) override {
        kind = {EnumExpected(table), std::string(table.typeName) + " names"};
    }
    void Reference(const char*, RefBase&, const RefType&) override {
        kind = {"a reference", "references"};
    }
    void List(const char*, ListAccess& list) override {
        // A list of integer lists recurses once: the inner list becomes "arrays of integers", so
        // the outer one reads "an array of arrays of integers".
        const FieldKind element = ElementKind(list);
        kind = {"an array of " + element.plural, "arrays of " + element.plural};
    }
    void Record(const char*, RecordAccess&) override { kind = {"an object", "objects"}; }

private:
    void Vector(int size) {
        const std::string numbers = std::to_string(size) + " numbers";
        kind = {"an array of " + numbers, "arrays of " + numbers};
    }
};

FieldKind ElementKind(ListAccess& list) {
    KindDescriber describer;
    if (list.Size() > 0) {
        list.VisitElement(0, describer);
    } else {
        // The element type is only known through an element; a default one is borrowed.
        list.Resize(1);
        list.VisitElement(0, describer);
        // Empties the list again, so that composing a message does not add an element to the
        // caller's data.
        list.Resize(0);
    }
    return describer.kind;
}

// Null means that every element is a number, which also holds for an empty array.
const Json* FirstNonNumber(const Json& array) {
    for (const Json& element : array) {
        if (!element.is_number()) {
            return &element;
        }
    }
    return nullptr;
}

// A wrong element matters more than the count: [1, "a", 2] is "an array holding a string", while
// [1, 2] is "an array of 2 numbers".
std::string DescribeArray(const Json& array) {
    if (const Json* odd = FirstNonNumber(array)) {
        return "an array holding " + JsonKindName(*odd);
    }
    return "an array of " + std::to_string(array.size()) +
           (array.size() == 1 ? " number" : " numbers");
}

// Goes by the first letter, not by sound: "Image" becomes "an Image" and "Sprite" becomes "a
// Sprite".
std::string WithArticle(std::string_view noun) {
    const bool vowel = !noun.empty() &&
                       std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

// The converters share one contract with Read: true means `out` is set; false means a mismatch,
// with `got` describing the value or left empty when the name of its JSON kind says enough.
bool ToBool(const Json& json, bool& out, std::string&) {
    if (!json.is_boolean())
        return false;
    out = json.get<bool>();
    return true;
}

bool ToInt(const Json& json, int& out, std::string& got) {
    double number = 0;
    // The parser keeps unsigned, signed and floating numbers apart. As doubles they share one
    // range test; a 64-bit value may be rounded on the way, but only when it is far outside the
    // range of int anyway.
    if (json.is_number_unsigned()) {
        number = static_cast<double>(json.get<std::uint64_t>());
    } else if (json.is_number_integer()) {
        number = static_cast<double>(json.get<std::int64_t>());
    } else if (json.is_number_float()) {
        number = json.get<double>();
    } else {
        return false;
    }
    // 3.0 is accepted as 3, while 3.5 and 3000000000 are refused and quoted in the message. The
    // test has to precede the cast, since converting an out-of-range double to int is undefined.
    if (std::floor(number) != number || number < INT_MIN || number > INT_MAX) {
        got = json.dump();
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

template <class T>
bool ToNumber(const Json& json, T& out, std::string&) {
    // Integers count as numbers here, so a float field accepts 2 as well as 2.0.
    if (!json.is_number())
        return false;
    out = static_cast<T>(json.get<double>());
    return true;
}

bool ToString(const Json& json, std::string& out, std::string&) {
    if (!json.is_string())
        return false;
    out = json.get<std::string>();
    return true;
}

template <class V>
bool ToVector(const Json& json, V& out, std::string& got) {
    constexpr int size = V::length();
    if (!json.is_array())
        return false;
    // Both tests must pass before the loop below: it indexes `size` elements, and get<double>()
    // throws on an element such as a string.
    if (json.size() != static_cast<std::size_t>(size) || FirstNonNumber(json)) {
        got = DescribeArray(json);
        return false;
    }
    for (int i = 0; i < size; ++i) {
        out[i] = static_cast<float>(json[static_cast<std::size_t>(i)].get<double>());
    }
    return true;
}

bool ToQuat(const Json& json, glm::quat& out, std::string& got) {
    // The length picks the form: 3 numbers are angles, and everything else is tried as a
    // quaternion. An array of 2 therefore fails in the second ToVector, described as "an array of
    // 2 numbers".
    if (json.is_array() && json.size() == 3) {
        glm::vec3 degrees{0.0f};
        if (!ToVector(json, degrees, got))
            return false;
        // Roll about Z first, then pitch about X, then yaw about Y.
        const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
        const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
        const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
        // A product of quaternions applies its right factor first. For [0, 90, 0] pitch and roll
        // are identities and a quarter turn about Y is left.
        out = yaw * pitch * roll;
        return true;
    }
    glm::vec4 xyzw{0.0f};
    if (!ToVector(json, xyzw, got))
        return false;
    // The constructor takes w first although the document writes it last: [0, 0, 0, 1] is the
    // identity rotation.
    out = glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z);
    return true;
}

bool ToColor(const Json& json, Color& out, std::string& got) {
    if (!json.is_string())
        return false;
    const std::optional<Color> color = Color::FromHex(json.get<std::string>());
    if (!color) {
        // The dump keeps the quotes, so the message shows the text just as the document has it.
        got = json.dump();
        return false;
    }
    out = *color;
    return true;
}

// A rectangle reads like a record of its four members.
struct RectFields {
    // A reference, so the values read go straight into the caller's rectangle and a member the
    // document lacks keeps its value.
    Rect& rect;
    void VisitFields(FieldVisitor& visitor) {
        visitor("x", rect.x);
        visitor("y", rect.y);
        visitor("width", rect.width);
        visitor("height", rect.height);
    }
};

// Builds the same tree as nlohmann's own parser (a repeated key keeps its first place and takes
// the last value), but gathers each object's and array's members first and moves them in at
// once: a scene document holds thousands of records, and growing every member list one entry at
// a time, copying each key and string on the way, was most of reading it.
class DocumentBuilder {
public:
    // nlohmann's sax_parse calls these methods as it meets each token, and a return of true tells
    // it to go on. A scalar is complete at once and goes on the `values` stack.
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return Add(Json(value));
    }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json(std::move(value))); }
    bool start_object(std::size_t) { return Start(); }
    bool key(Json::string_t& name) {
        // One value follows each key, and a nested object or array has shrunk to a single value by
        // the time it ends. So the i-th key since the start of an object belongs to the i-th value
        // since then.
        keys.push_back(std::move(name));
        return true;
    }
    bool end_object() {
        // For {"a": 1, "b": [2, 3]} at the top level, `started` is 0 and 0, the keys are a and b,
        // and the values are 1 and the finished array.
        const Open started = Finish();
        Json object(Json::value_t::object);
        auto& members = object.get_ref<Json::object_t&>();
        members.reserve(values.size() - started.values);
        for (std::size_t i = 0; started.values + i < values.size(); ++i) {
            std::string& name = keys[started.keys + i];
            Json& value = values[started.values + i];
            // emplace_back does not look for an equal key, so this search is what keeps keys
            // unique: {"a": 1, "b": 2, "a": 3} becomes a = 3, b = 2.
            const auto same =
                std::find_if(members.begin(), members.end(),
                             [&name](const auto& member) { return member.first == name; });
            if (same != members.end())
                same->second = std::move(value);
            else
                members.emplace_back(std::move(name), std::move(value));
        }
        // The order matters: Close erases everything from the object's start upwards, so adding
        // the finished object first would erase it along with its members.
        Close(started);
        return Add(std::move(object));
    }
    bool start_array(std::size_t) { return Start(); }
    bool end_array() {
        const Open started = Finish();
        Json array(Json::value_t::array);
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(values.size() - started.values);
        for (std::size_t i = started.values; i < values.size(); ++i)
            elements.push_back(std::move(values[i]));
        Close(started);
        return Add(std::move(array));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
        // sax_parse itself only returns false, so the text is kept for ParseJson to fetch through
        // Error().
        error = failure.what();
        return false;
    }

    // Valid once, after a successful parse: every closed object or array has replaced its members
    // by itself, which leaves the root as the one value on the stack.
    [[nodiscard]] Json TakeRoot() { return std::move(values.front()); }
    [[nodiscard]] const std::string& Error() const { return error; }

private:
    // Where an open object's or array's members start on the stacks.
    struct Open {
        // Stack heights, not pointers, since the vectors may reallocate while the object or array
        // is open.
        std::size_t values;
        std::size_t keys;
    };

    bool Add(Json&& value) {
        values.push_back(std::move(value));
        return true;
    }
    bool Start() {
        // Arrays note the height of the keys too, so both kinds close the same way; an array then
        // erases an empty range of keys.
        open.push_back({values.size(), keys.size()});
        return true;
    }
    Open Finish() {
        const Open started = open.back();
        open.pop_back();
        return started;
    }
    void Close(const Open& started) {
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(started.values), values.end());
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(started.keys), keys.end());
    }

    std::vector<Json> values;
    std::vector<std::string> keys;
    std::vector<Open> open;
    std::string error;
};

}  // namespace

// A source "level.json" and a path "parts[2].size" give "level.json: parts[2].size: " before the
// message; an empty one is left out together with its colon.
std::string JsonReadContext::Format(const std::string& path, std::string_view message) const {
    std::string text;
    for (const std::string* part : {&source, &path}) {
        if (!part->empty()) {
            text += *part + ": ";
        }
    }
    return text.append(message);
}

void JsonReadContext::Error(const std::string& path, std::string_view message) {
    // Without a list to collect them, messages are dropped and reading continues as usual.
    if (errors) {
        errors->push_back(Format(path, message));
    }
}

// For values that do not fit: an error in a strict context, otherwise a warning. Either way the
// caller carries on.
void JsonReadContext::Problem(const std::string& path, std::string_view message) {
    if (IsStrict()) {
        Error(path, message);
    } else if (warnings) {
        warnings->push_back(Format(path, message));
    }
}

JsonFieldReader::JsonFieldReader(const Json& objectValue, std::string objectPath,
                                 JsonReadContext& readContext)
    : JsonFieldReader(&objectValue, nullptr, std::move(objectPath), readContext) {}

// A reader stands either for an object, whose members are found by name, or for a single element,
// which answers to every name; the other pointer is null.
JsonFieldReader::JsonFieldReader(const Json* objectValue, const Json* elementValue,
                                 std::string valuePath, JsonReadContext& readContext)
    : object(objectValue),
      element(elementValue),
      path(std::move(valuePath)),
      context(&readContext) {
    // One flag per member, by position. They are needed only for ReportUnknownMembers, which does
    // nothing unless the context is strict.
    if (object && context->IsStrict())
        consumed.assign(object->size(), false);
}

// A child reader for a nested record or a list element. It stores pointers to its parent and the
// member name instead of a path, so no string is built unless a message needs one. The parent must
// therefore outlive the child, as it does in List and Record, where the child is a local.
JsonFieldReader::JsonFieldReader(const Json* objectValue, const Json* elementValue,
                                 const JsonFieldReader& parentReader, const char* name,
                                 std::size_t index)
    : object(objectValue),
      element(elementValue),
      parent(&parentReader),
      parentMember(name),
      parentIndex(index),
      context(parentReader.context) {
    if (object && context->IsStrict())
        consumed.assign(object->size(), false);
}

JsonFieldReader JsonFieldReader::ForElement(const Json& value, std::string elementPath,
                                            JsonReadContext& readContext) {
    return JsonFieldReader(nullptr, &value, std::move(elementPath), readContext);
}

std::string JsonFieldReader::Path() const {
    if (!parent)
        return path;
    // Climbs to the root and builds the path on the way back: in element 2 of the list "parts",
    // the root gives "parts", the index makes it "parts[2]", and a field of a record there ends as
    // "parts[2].size".
    std::string base = parent->MemberPath(parentMember);
    return parentIndex == kNoIndex ? base : JsonElementPath(base, parentIndex);
}

std::string JsonFieldReader::MemberPath(const char* name) const {
    // An element is not reached by name, so the name is ignored and its own path, ending in the
    // index, is the member's path.
    return element ? Path() : JoinJsonPath(Path(), name);
}

const Json* JsonFieldReader::Member(const char* name, std::string& memberPath) {
    // Builds the path even if no message follows; Rect uses this because ReadJsonObject needs the
    // path in any case.
    memberPath = MemberPath(name);
    return Find(name);
}

const Json* JsonFieldReader::Find(const char* name) {
    if (element)
        return element;
    const bool strict = context->IsStrict();
    if (strict)
        declared.emplace_back(name);
    // Fields are asked for in the order documents are written in, so the search starts after
    // the member found last: a record's members are then found at the first look.
    const Json::object_t& members = object->get_ref<const Json::object_t&>();
    const std::size_t count = members.size();
    const std::string_view wanted(name);
    for (std::size_t step = 0; step < count; ++step) {
        // Wraps round: with three members and nextMember 2 the order is 2, 0, 1. nextMember may
        // equal count, which the remainder turns into 0, and an empty object does not enter the
        // loop, so there is no division by zero.
        const std::size_t index = (nextMember + step) % count;
        const auto& member = *(members.begin() + static_cast<std::ptrdiff_t>(index));
        if (member.first == wanted) {
            if (strict)
                consumed[index] = true;
            nextMember = index + 1;
            return &member.second;
        }
    }
    return nullptr;
}

template <class T, class Convert>
void JsonFieldReader::Read(const char* name, T& value, const char* expected, Convert convert) {
    const Json* member = Find(name);
    // A missing member keeps the field's present value. So does null, unless the context is
    // strict: then it goes on to the converter, which refuses it, and the message ends in "got
    // null".
    if (!member || (member->is_null() && !context->IsStrict())) {
        return;
    }
    std::string got;
    // Conversion works on a copy, so a failure leaves the field as it was.
    T converted = value;
    if (convert(*member, converted, got)) {
        value = converted;
        return;
    }
    // A document value of 3.5 for an int field gives "expected an integer, got 3.5"; true leaves
    // `got` empty and gives "got true".
    context->Problem(MemberPath(name), std::string("expected ") + expected + ", got " +
                                           (got.empty() ? JsonKindName(*member) : got));
}

void JsonFieldReader::Field(const char* name, bool& value) {
    Read(name, value, "true or false", ToBool);
}
void JsonFieldReader::Field(const char* name, int& value) {
    Read(name, value, "an integer", ToInt);
}
void JsonFieldReader::Field(const char* name, float& value) {
    Read(name, value, "a number", ToNumber<float>);
}
void JsonFieldReader::Field(const char* name, double& value) {
    Read(name, value, "a number", ToNumber<double>);
}
void JsonFieldReader::Field(const char* name, std::string& value) {
    Read(name, value, "a string", ToString);
}
void JsonFieldReader::Field(const char* name, glm::vec2& value) {
    Read(name, value, "an array of 2 numbers", ToVector<glm::vec2>);
}
void JsonFieldReader::Field(const char* name, glm::vec3& value) {
    Read(name, value, "an array of 3 numbers", ToVector<glm::vec3>);
}
void JsonFieldReader::Field(const char* name, glm::vec4& value) {
    Read(name, value, "an array of 4 numbers", ToVector<glm::vec4>);
}
void JsonFieldReader::Field(const char* name, glm::quat& value) {
    Read(name, value, kQuatExpected, ToQuat);
}
void JsonFieldReader::Field(const char* name, Color& value) {
    Read(name, value, kColorExpected, ToColor);
}

void JsonFieldReader::Field(const char* name, Rect& value) {
    std::string memberPath;
    const Json* member = Member(name, memberPath);
    if (!member || (member->is_null() && !context->IsStrict())) {
        return;
    }
    if (!member->is_object()) {
        context->Problem(memberPath, std::string("expected ") + kRectExpected + ", got " +
                                         JsonKindName(*member));
        return;
    }
    // Read as a record of its own, so a rectangle may give just some of its members, and a strict
    // context reports a stray one by its path, such as "bounds.depth".
    RectFields fields{value};
    StructAccess<RectFields> access(fields);
    ReadJsonObject(*member, memberPath, access, *context);
}

void JsonFieldReader::Enum(const char* name, int& value, const EnumTable& table) {
    const Json* member = Find(name);
    if (!member || (member->is_null() && !context->IsStrict())) {
        return;
    }
    if (member->is_string()) {
        if (!table.ValueOf(member->get<std::string>(), value)) {
            context->Problem(MemberPath(name),
                             "expected " + EnumExpected(table) + ", got " + member->dump());
        }
        return;
    }
    // Server replies carry enums as their numbers.
    int number = 0;
    std::string got;
    // A number must also have a name in the table; one without an entry is reported like a wrong
    // name. A strict context accepts names alone.
    if (!context->IsStrict() && ToInt(*member, number, got) && table.NameOf(number)) {
        value = number;
        return;
    }
    context->Problem(MemberPath(name),
                     "expected " + EnumExpected(table) + ", got " +
                         (member->is_number() ? member->dump() : JsonKindName(*member)));
}

void JsonFieldReader::Reference(const char* name, RefBase& ref, const RefType& type) {
    const Json* member = Find(name);
    if (!member) {
        return;
    }
    // Null is a real value for a reference and clears it, even in a strict context, where other
    // fields report it. A missing member leaves the reference alone.
    if (member->is_null()) {
        ref.Reset();
        return;
    }
    if (member->is_object() && context->readInlineObject) {
        // The callback receives the context and the path, so it can report problems itself; when
        // it returns null, the reference stays as it was and no message is added here.
        if (Object* created =
                context->readInlineObject(*member, MemberPath(name), type, *context)) {
            ref.Set(created);
        }
        return;
    }
    if (!member->is_string()) {
        context->Problem(MemberPath(name), "expected a reference, got " + JsonKindName(*member));
        return;
    }
    const std::string text = member->get<std::string>();
    // Text can be looked up only if the context supplies a resolver; without one the reference
    // keeps its target.
    if (!context->resolveReference) {
        context->Problem(MemberPath(name), "cannot resolve the reference \"" + text +
                                               "\": references are not read here");
        return;
    }
    const JsonReferenceTarget target = context->resolveReference(text, type);
    // The resolver's own error comes first, as its message says more than a type mismatch would.
    if (!target.error.empty()) {
        context->Problem(MemberPath(name), target.error);
        return;
    }
    // Checked before Set, so an object of the wrong type does not reach the reference. A null
    // target without an error skips the check and is set as null.
    if (target.object && !type.accepts(target.object)) {
        context->Problem(MemberPath(name), std::string("expected a reference to ") + type.typeName +
                                               ", got \"" + text + "\" (" +
                                               WithArticle(target.object->GetType().name) + ")");
        return;
    }
    ref.Set(target.object);
}

void JsonFieldReader::List(const char* name, ListAccess& list) {
    const Json* member = Find(name);
    if (!member || (member->is_null() && !context->IsStrict())) {
        return;
    }
    if (!member->is_array()) {
        // ElementKind may borrow an element of an empty list but gives it back, so the list is
        // unchanged after this message.
        context->Problem(MemberPath(name), "expected an array of " + ElementKind(list).plural +
                                               ", got " + JsonKindName(*member));
        return;
    }
    // Sized before the visits so that every index exists; an empty array empties the list. An
    // element that does not fit is reported but keeps its place, so later elements do not shift.
    list.Resize(member->size());
    for (std::size_t i = 0; i < member->size(); ++i) {
        // The element answers to whatever name VisitElement passes; `name` and `i` serve the path
        // in messages.
        JsonFieldReader reader(nullptr, &(*member)[i], *this, name, i);
        list.VisitElement(i, reader);
    }
}

void JsonFieldReader::Record(const char* name, RecordAccess& record) {
    const Json* member = Find(name);
    if (!member || (member->is_null() && !context->IsStrict())) {
        return;
    }
    if (!member->is_object()) {
        context->Problem(MemberPath(name), "expected an object, got " + JsonKindName(*member));
        return;
    }
    JsonFieldReader reader(member, nullptr, *this, name, kNoIndex);
    record.VisitFields(reader);
    // Must follow the visit: until then the members not yet asked for would count as unknown.
    reader.ReportUnknownMembers();
}

void JsonFieldReader::ReportUnknownMembers(std::initializer_list<std::string_view> reserved) {
    if (!context->IsStrict() || !object) {
        return;
    }
    std::string known;
    for (const std::string& name : declared) {
        known += (known.empty() ? "" : ", ") + name;
    }
    // Reserved names are accepted without being declared as fields. Those starting with '$' are
    // left out of the list shown to the author, though the loop below still accepts them.
    for (std::string_view key : reserved) {
        if (!key.empty() && key.front() != '$') {
            known += (known.empty() ? "" : ", ") + std::string(key);
        }
    }
    // Counts along with the iterator because `consumed` is indexed by position, the same position
    // Find uses.
    std::size_t index = 0;
    for (auto it = object->begin(); it != object->end(); ++it, ++index) {
        if (consumed[index]) {
            continue;
        }
        bool isReserved = false;
        for (std::string_view key : reserved) {
            isReserved = isReserved || key == it.key();
        }
        if (!isReserved) {
            // With fields x and y, a member z is reported as "unknown field (the fields here are
            // x, y)".
            context->Error(JoinJsonPath(Path(), it.key()),
                           known.empty() ? "unknown field (this object has no fields)"
                                         : "unknown field (the fields here are " + known + ")");
        }
    }
}

// `object` must be a JSON object: Find takes its member list with get_ref, which throws for
// another kind of value. The callers in Field and Record check this first.
void ReadJsonObject(const Json& object, const std::string& path, RecordAccess& record,
                    JsonReadContext& context, std::initializer_list<std::string_view> reserved) {
    JsonFieldReader reader(object, path, context);
    record.VisitFields(reader);
    reader.ReportUnknownMembers(reserved);
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    // Blank text gets a plain message instead of the parser's complaint about an unexpected end.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = "the text is empty";
        return false;
    }
    std::string message;
    try {
        DocumentBuilder builder;
        if (Json::sax_parse(text.begin(), text.end(), &builder)) {
            // Assigned only after the whole text has parsed, so `out` keeps its old value on
            // failure.
            out = builder.TakeRoot();
            return true;
        }
        message = builder.Error();
    } catch (const Json::exception& failure) {
        message = failure.what();
    }
    // Not only syntax errors: a number too large for a double ("1e999") is an out-of-range
    // error. nlohmann's own text carries the line and column; its "[json.exception...]" prefix
    // is noise for an author.
    const std::size_t at = message.find("parse error at ");
    const std::size_t plain = message.find("parse error: ");
    const std::size_t tag = message.find("] ");
    if (at != std::string::npos) {
        message = message.substr(at + 15);
    } else if (plain != std::string::npos) {
        message = message.substr(plain + 13);
    } else if (tag != std::string::npos) {
        message = message.substr(tag + 2);
    }
    error = message;
    return false;
}

// Words a value for the "got ..." part of messages. Booleans show their value, while numbers and
// strings give just their kind; callers that want the value itself use dump().
std::string JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        // Covers the kinds that JSON text cannot express, such as binary data.
        default:
            return "an invalid value";
    }
}

std::string JoinJsonPath(const std::string& path, std::string_view member) {
    // At the root the path is empty and the member stands alone: "size", not ".size".
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

// Indices count from 0, so "parts" and 2 give "parts[2]", the third element.
std::string JsonElementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace Engine::detail
