#include "backend/SceneDocument.h"

#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace {

using KorvanServer::SceneDocument;

TEST(SceneDocumentTest, AcceptsWhatTheConfiguratorWritesAndReportsItsKeys) {
    const auto check = SceneDocument::Check(BackendTesting::SmallSceneDocument());
    ASSERT_TRUE(check) << check.error;
    EXPECT_EQ(check.seriesID, 12);
    EXPECT_EQ(check.productKeys, std::vector<std::string>{"nordvik_cabinet_80"});
    EXPECT_EQ(check.finishIds, (std::vector<std::string>{"31", "10"}));
    // Absent members keep the reader's defaults and unknown ones are left for newer clients.
    EXPECT_TRUE(SceneDocument::Check(R"({"products":[{"productKey":"x","future":1}]})"));
    EXPECT_TRUE(SceneDocument::Check("{}"));
}

TEST(SceneDocumentTest, RefusesMalformedDocumentsNamingThePath) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"seriesID\":12", "not valid JSON"},
        {"[1,2]", "expected a JSON object, got an array"},
        {"\"{}\"", "expected a JSON object, got a string"},
        {R"({"seriesID":"12"})", "seriesID: expected a whole number, got a string"},
        {R"({"drivers":1.5})", "drivers: expected a whole number, got a fractional number"},
        {R"({"faders":4294967296})", "faders: expected a whole number, got an integer"},
        {R"({"products":{}})", "products: expected an array, got an object"},
        {R"({"products":[7]})", "products[0]: expected an object, got an integer"},
        {R"({"products":[{},{"materialKeys":["10",3]}]})",
         "products[1].materialKeys[1]: expected a string, got an integer"},
        {R"({"products":[{"localPos":{"x":"0","y":0}}]})",
         "products[0].localPos.x: expected a number, got a string"},
        {R"({"products":[{"suppProductIndex":null}]})",
         "products[0].suppProductIndex: expected a whole number, got null"},
        {std::string(40, '[') + std::string(40, ']'), "nested deeper than 32 levels"},
    };
    for (const auto& c : cases) {
        const auto check = SceneDocument::Check(c.text);
        EXPECT_FALSE(check) << c.text;
        EXPECT_EQ(check.error, c.error) << c.text;
    }
}

TEST(SceneDocumentTest, BracketsInsideStringsDoNotCountAsNesting) {
    const std::string key = std::string(100, '[') + "\\\"" + std::string(100, '{');
    EXPECT_TRUE(SceneDocument::Check(R"({"products":[{"productKey":")" + key + R"("}]})"));
}

}  // namespace
