/*
 * Checks how records turn into JSON text and back through the fields they list in VisitFields. One
 * visit serves reading and writing, so a field's name and place there set the JSON member name,
 * the output order and the order of messages. Lenient reading keeps the present value where a
 * member is absent or wrong and collects warnings, while strict reading turns the same findings
 * into errors and also refuses unknown members. References pass through functions the caller
 * supplies in the options.
 */
#include "platform/json/JsonRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/reflect/EnumTable.h"

namespace {

using Engine::Color;
using Engine::JsonReadMode;
using Engine::JsonReadOptions;
using Engine::JsonReadResult;
using Engine::Rect;
using Engine::Ref;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The gap between 0 and 4 leaves numbers such as 3 without a name and makes a value differ from
// its place in the table.
enum class Shade { Light = 0, Dark = 4 };
KORVAN_ENUM_TABLE(Shade, {"Light", 0}, {"Dark", 4})

class Marker final : public Engine::Asset {
    KORVAN_OBJECT(Marker, Engine::Asset)
};

// The two defaults differ, so a list element that was only partly read shows which member kept its
// own.
struct Label {
    std::string key;
    std::string fallback = "?";
    void VisitFields(Engine::FieldVisitor& v) {
        v("key", key);
        v("fallback", fallback);
    }
};

// One field of every form a record can declare.
struct Sample {
    // The defaults are mostly other than zero, so a kept default can be told from a value that was
    // cleared.
    bool visible = true;
    int count = 7;
    float ratio = 0.5f;
    double price = 2.25;
    std::string title = "untitled";
    glm::vec2 size{1, 2};
    glm::vec3 offset{0, 0, 0};
    glm::vec4 weights{0, 0, 0, 0};
    // The constructor takes w first, so this is the identity; in JSON w comes last and it is
    // written as [0,0,0,1].
    glm::quat rotation{1, 0, 0, 0};
    Color color = Color::White();
    Rect area;
    Shade shade = Shade::Light;
    std::vector<std::string> tags;
    std::vector<Label> labels;
    Label label;
    Ref<Marker> marker;

    // A new field has to be added here too, or it is neither read nor written. The order matters
    // as well: the tests below compare whole texts and message lists.
    void VisitFields(Engine::FieldVisitor& v) {
        v("visible", visible);
        v("count", count);
        v("ratio", ratio);
        v("price", price);
        v("title", title);
        v("size", size);
        v("offset", offset);
        v("weights", weights);
        v("rotation", rotation);
        v("color", color);
        v("area", area);
        v("shade", shade);
        v("tags", tags);
        v("labels", labels);
        v("label", label);
        v("marker", marker);
    }
};

// A reply record as the server sends it: "success" and "status" beside the record's members.
struct Dealer {
    // -1, "none" and "dk" do not appear in the replies read below, so finding them means that the
    // member was left alone.
    int dealerID = -1;
    std::string name = "none";
    std::vector<std::string> countries = {"dk"};
    void VisitFields(Engine::FieldVisitor& v) {
        v("dealerID", dealerID);
        v("name", name);
        v("countries", countries);
    }
};

// Rotations are compared by where they take an axis, since a quaternion and its negative have
// different numbers but turn alike.
glm::vec3 Rotated(const glm::quat& q, glm::vec3 v) {
    return q * v;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    // Angles go through degrees and sines in float, so exact equality would fail on rounding.
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(JsonRecordTest, LenientReadingMatchesMembersByNameAndKeepsDefaultsOfAbsentOnes) {
    Dealer dealer;
    const JsonReadResult result = Engine::ReadJson(
        R"({"success":true,"status":"","name":"Møbelhuset","extra":{"deep":[1,2]}})", dealer);
    ASSERT_TRUE(result) << result.Message();
    // "success", "status" and the nested "extra" have no field in Dealer; lenient reading passes
    // over them without a warning.
    EXPECT_THAT(result.warnings, IsEmpty());
    EXPECT_EQ(dealer.name, "Møbelhuset");
    EXPECT_EQ(dealer.dealerID, -1);
    EXPECT_THAT(dealer.countries, ElementsAre("dk"));

    Dealer onlyEnvelope;
    EXPECT_TRUE(Engine::ReadJson(R"({"success":true})", onlyEnvelope));
    EXPECT_EQ(onlyEnvelope.name, "none");
}

TEST(JsonRecordTest, LenientReadingKeepsTheDefaultOfAWrongTypedMemberAndWarns) {
    Sample sample;
    const JsonReadResult result = Engine::ReadJson(
        R"({"visible":1,"count":2.5,"ratio":"half","title":null,"size":[1],"rotation":[1,2],
            "color":"red","area":{"x":"0"},"shade":"Medium","tags":"a","labels":[{"key":3}],
            "label":[],"marker":"asset:x","offset":[1,2,3]})",
        sample);
    ASSERT_TRUE(result) << "wrong types are not fatal in lenient mode";
    EXPECT_THAT(result.errors, IsEmpty());
    EXPECT_THAT(
        result.warnings,
        ElementsAre(
            "visible: expected true or false, got a number", "count: expected an integer, got 2.5",
            "ratio: expected a number, got a string",
            "size: expected an array of 2 numbers, got an array of 1 number",
            "rotation: expected an array of 3 Euler angles in degrees or a quaternion [x, y, z, "
            "w], "
            "got an array of 2 numbers",
            "color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\"",
            "area.x: expected a number, got a string",
            "shade: expected one of \"Light\", \"Dark\", got \"Medium\"",
            "tags: expected an array of strings, got a string",
            "labels[0].key: expected a string, got a number",
            "label: expected an object, got an array",
            "marker: cannot resolve the reference \"asset:x\": references are not read here"));
    // A fresh record supplies the expected values, so changing a default in Sample needs no change
    // here.
    const Sample defaults;
    EXPECT_EQ(sample.visible, defaults.visible);
    EXPECT_EQ(sample.count, defaults.count);
    EXPECT_EQ(sample.ratio, defaults.ratio);
    EXPECT_EQ(sample.title, defaults.title) << "null reads as absent in lenient mode";
    // A list of the wrong length is refused whole: the 1 in it must not end up in the first
    // component.
    EXPECT_EQ(sample.size, defaults.size);
    EXPECT_EQ(sample.color, defaults.color);
    EXPECT_EQ(sample.shade, defaults.shade);
    EXPECT_THAT(sample.tags, IsEmpty());
    // The element is still added although its "key" was wrong, and it starts from Label's
    // defaults.
    ASSERT_EQ(sample.labels.size(), 1u);
    EXPECT_EQ(sample.labels[0].fallback, "?");
    EXPECT_EQ(sample.offset, glm::vec3(1, 2, 3)) << "the valid members are still read";
}

TEST(JsonRecordTest, TextThatIsNotAJsonObjectFailsWithAClearMessage) {
    // Lines and columns count from 1: the second line is a space, "x" in quotes, a comma and the
    // brace, which puts the brace in column 6.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {" \n", "not valid JSON: the text is empty"},
        {"{\"name\":\n \"x\",}",
         "not valid JSON: line 2, column 6: syntax error while parsing object key - unexpected "
         "'}'; expected string literal"},
        {"[1,2]", "expected a JSON object, got an array"},
        {"\"text\"", "expected a JSON object, got a string"},
        // A number beyond a double is refused like a syntax error, not thrown out of the reader.
        {"{\"name\":1e999}", "not valid JSON: number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        // A new record for each text, so the name check shows that this failed read changed
        // nothing.
        Dealer dealer;
        const JsonReadResult result = Engine::ReadJson(c.text, dealer);
        EXPECT_FALSE(result) << c.text;
        EXPECT_THAT(result.errors, ElementsAre(c.error)) << c.text;
        EXPECT_EQ(dealer.name, "none");
    }
}

TEST(JsonRecordTest, WritesCompactJsonWithEveryMemberInDeclarationOrder) {
    Marker marker;
    marker.id = "m/1";
    Sample sample;
    // Has no exact float value; it must be written as the short 0.1 and not with the digits a
    // conversion to double would add.
    sample.ratio = 0.1f;
    sample.offset = {-1.5f, 0, 3};
    // Half of 255 is 127.5, which rounds to 128 and is written as 80 in hex. The alpha digits
    // appear because the colour is not opaque.
    sample.color = Color{1, 0, 0, 0.5f};
    sample.area = Rect(0.4f, 0.6f, 0.8f, 0.3f);
    sample.shade = Shade::Dark;
    sample.tags = {"a", "b"};
    sample.labels = {Label{"K", "F"}};
    sample.marker = &marker;
    Engine::JsonWriteOptions options;
    // The cast holds because the one reference field in Sample is a Ref<Marker>; a record with
    // references to other types would have to check the type first.
    options.referenceText = [](const Engine::Object& target) {
        return "asset:" + static_cast<const Marker&>(target).id;
    };
    EXPECT_EQ(Engine::WriteJson(sample, options),
              R"({"visible":true,"count":7,"ratio":0.1,"price":2.25,"title":"untitled",)"
              R"("size":[1,2],"offset":[-1.5,0,3],"weights":[0,0,0,0],"rotation":[0,0,0,1],)"
              R"("color":"#FF000080","area":{"x":0.4,"y":0.6,"width":0.8,"height":0.3},)"
              R"("shade":"Dark","tags":["a","b"],"labels":[{"key":"K","fallback":"F"}],)"
              R"("label":{"key":"","fallback":"?"},"marker":"asset:m/1"})");

    sample.marker = nullptr;
    // Outside the table on purpose: with no name to write, the number itself has to appear, so the
    // value is not lost.
    sample.shade = static_cast<Shade>(9);
    const std::string written = Engine::WriteJson(sample);
    EXPECT_NE(written.find(R"("shade":9,)"), std::string::npos) << "unnamed values are kept";
    EXPECT_NE(written.find(R"("marker":null})"), std::string::npos);
}

TEST(JsonRecordTest, WrittenRecordsReadBackUnchanged) {
    Sample original;
    original.visible = false;
    original.count = -12;
    // One third has no finite decimal form, and the copy is compared exactly, so the text must
    // hold enough digits to give back the same float.
    original.ratio = 1.0f / 3.0f;
    original.price = 1e-7;
    original.title = "Reol \"80\" \\ æøå";
    original.weights = {0.25f, 1e10f, -0.0625f, 7};
    original.rotation = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    // Each channel falls on a whole step of 255 (51, 102, 153 and 204), so two hex digits per
    // channel lose next to nothing.
    original.color = Color{0.2f, 0.4f, 0.6f, 0.8f};
    original.labels = {Label{"a", ""}, Label{"", "b"}};
    original.label.key = "k";
    const std::string written = Engine::WriteJson(original);
    Sample copy;
    // The written list is empty, so reading it must clear this entry; a present empty array is not
    // the same as an absent member.
    copy.tags = {"stale"};
    const JsonReadResult result = Engine::ReadJson(written, copy);
    ASSERT_TRUE(result) << result.Message();
    EXPECT_THAT(result.warnings, IsEmpty());
    // Writing the copy again compares all fields at once; the checks after it look for exact
    // values in those where rounding or escaping could hide a change.
    EXPECT_EQ(Engine::WriteJson(copy), written);
    EXPECT_EQ(copy.ratio, original.ratio);
    EXPECT_EQ(copy.price, original.price);
    EXPECT_EQ(copy.title, original.title);
    EXPECT_EQ(copy.weights, original.weights);
    EXPECT_EQ(copy.rotation, original.rotation);
    EXPECT_THAT(copy.tags, IsEmpty());
}

TEST(JsonRecordTest, ReadsTheValueFormsOfAuthoredData) {
    Sample sample;
    // The three forms differ from what WriteJson gives: a colour without alpha, which reads as
    // opaque, an area with one member, whose others stay 0, and a rotation as three angles in
    // degrees.
    ASSERT_TRUE(Engine::ReadJson(
        R"({"count":3.0,"color":"#336699","area":{"width":2},"rotation":[0,90,90],"shade":4})",
        sample));
    EXPECT_EQ(sample.count, 3) << "an integral number in float notation is an integer";
    EXPECT_EQ(sample.color, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    EXPECT_EQ(sample.area, Rect(0, 0, 2, 0));
    EXPECT_EQ(sample.shade, Shade::Dark) << "lenient mode also takes an enum's number";
    // Roll about Z first, then yaw about Y: +X goes to +Y and stays there.
    ExpectNear(Rotated(sample.rotation, {1, 0, 0}), {0, 1, 0});

    // Read into the same record, so just the rotation changes and the other members keep what the
    // first text set.
    ASSERT_TRUE(Engine::ReadJson(R"({"rotation":[90,90,0]})", sample));
    // Pitch about X before yaw about Y: +Z goes to -Y, which the yaw leaves alone.
    ExpectNear(Rotated(sample.rotation, {0, 0, 1}), {0, -1, 0});

    // Four numbers are a quaternion with w last. Equal y and w of 0.7071068 make a quarter turn
    // about Y, which takes +Z to +X.
    ASSERT_TRUE(
        Engine::ReadJson(R"({"rotation":[0,0.7071068,0,0.7071068],"color":"#33669980"})", sample));
    ExpectNear(Rotated(sample.rotation, {0, 0, 1}), {1, 0, 0});
    EXPECT_EQ(sample.color.a, 0x80 / 255.0f);

    // 5000000000 is beyond the 32-bit limit of 2147483647 and must be refused, not cut down to
    // fit. 3 lies between the two named shades and is no match for either.
    const JsonReadResult tooLarge = Engine::ReadJson(R"({"count":5000000000,"shade":3})", sample);
    EXPECT_THAT(tooLarge.warnings,
                ElementsAre("count: expected an integer, got 5000000000",
                            "shade: expected one of \"Light\", \"Dark\", got 3"));
}

TEST(JsonRecordTest, StrictModeRejectsUnknownMembersAndWrongTypesNamingFileAndPath) {
    Sample sample;
    JsonReadOptions strict;
    // Strict mode also drops two allowances of lenient reading: null no longer counts as absent,
    // and an enum must be given by name.
    strict.mode = JsonReadMode::Strict;
    strict.sourceName = "sample.json";
    const JsonReadResult result = Engine::ReadJson(
        R"({"count":2.5,"title":null,"labels":[{"key":"a"},{"key":"b","fallbak":"c"}],
            "area":{"x":1,"w":2},"shade":4,"colour":"#FFFFFF"})",
        sample, strict);
    EXPECT_FALSE(result);
    EXPECT_THAT(result.warnings, IsEmpty());
    // Messages follow the declaration order, not the text: "area" and "shade" come before "labels"
    // although the text has "labels" first. An object's unknown members come after its known ones,
    // so "colour" is last.
    EXPECT_THAT(result.errors,
                ElementsAre("sample.json: count: expected an integer, got 2.5",
                            "sample.json: title: expected a string, got null",
                            "sample.json: area.w: unknown field (the fields here are x, y, width, "
                            "height)",
                            "sample.json: shade: expected one of \"Light\", \"Dark\", got 4",
                            "sample.json: labels[1].fallbak: unknown field (the fields here are "
                            "key, fallback)",
                            "sample.json: colour: unknown field (the fields here are visible, "
                            "count, ratio, price, title, size, offset, weights, rotation, color, "
                            "area, shade, tags, labels, label, marker)"));
    EXPECT_EQ(sample.labels[0].key, "a") << "valid members are read despite the errors";
}

TEST(JsonRecordTest, ReferencesGoThroughTheResolverAndMustMatchTheFieldType) {
    Marker first;
    first.id = "first";
    // An object that is not a Marker, made to show that finding a target is not enough. Its type
    // information is static because GetType returns a reference to it.
    struct Other final : Engine::Object {
        const Engine::TypeInfo& GetType() const override {
            static const Engine::TypeInfo type{"Other", nullptr, nullptr};
            return type;
        }
    } other;
    JsonReadOptions options;
    // Answers with a target and an empty message, or with no target and the reason, which then
    // becomes the warning. It is told the type the field wants, but here it returns "other"
    // regardless, leaving the type check to the reader.
    options.resolveReference = [&](std::string_view text,
                                   const Engine::RefType& type) -> Engine::JsonReferenceTarget {
        EXPECT_STREQ(type.typeName, "Marker");
        if (text == "first")
            return {&first, {}};
        if (text == "other")
            return {&other, {}};
        return {nullptr, "no marker named \"" + std::string(text) + "\""};
    };
    Sample sample;
    ASSERT_TRUE(Engine::ReadJson(R"({"marker":"first"})", sample, options));
    EXPECT_EQ(sample.marker.Get(), &first);

    const JsonReadResult wrong = Engine::ReadJson(R"({"marker":"other"})", sample, options);
    const JsonReadResult missing = Engine::ReadJson(R"({"marker":"third"})", sample, options);
    EXPECT_THAT(wrong.warnings,
                ElementsAre("marker: expected a reference to Marker, got \"other\" (an Other)"));
    EXPECT_THAT(missing.warnings, ElementsAre("marker: no marker named \"third\""));
    // Both failed reads left the earlier reference in place.
    EXPECT_EQ(sample.marker.Get(), &first);

    // Unlike the null for "title" in lenient mode, a null here is a value of its own and does
    // replace what the field held.
    ASSERT_TRUE(Engine::ReadJson(R"({"marker":null})", sample, options));
    EXPECT_FALSE(sample.marker) << "null empties a reference";
}

}  // namespace
