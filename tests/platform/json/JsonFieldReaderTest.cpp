#include "platform/json/JsonFieldReader.h"

#include <gtest/gtest.h>

namespace {

using Engine::detail::Json;

// The document tree is built by the reader's own parser events; it must be the tree nlohmann's
// parser gives, member order and repeated keys included.
TEST(JsonFieldReaderTest, ParsedTreesMatchNlohmannsOwnParser) {
    const char* texts[] = {
        R"({"b": 1, "a": [1, -2, 3.5, 18446744073709551615, true, null, "x"], "c": {}})",
        R"({"key": 1, "other": 2, "key": {"nested": [[], [{}], [[1], {"z": 0, "y": 1}]]}})",
        R"([{"k": "a long string value that is past the short buffer"}, "\u00e9\n", []])",
        R"({"a": {"a": {"a": [0, {"a": 1, "a": 2}]}}, "a2": "", "": "empty key"})",
        R"("just a string")",
        "  42  ",
    };
    for (const char* text : texts) {
        Json parsed;
        std::string error;
        ASSERT_TRUE(Engine::detail::ParseJson(text, parsed, error)) << text << ": " << error;
        EXPECT_EQ(parsed.dump(), Json::parse(text).dump()) << text;
    }
}

}  // namespace
