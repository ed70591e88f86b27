/*
 * Feeds 3000 randomly damaged scene documents to the loader and requires that each ends in exactly
 * one callback, success or refusal. Three starting texts, one of them packed from a scene built
 * here, go through one to four random edits per round. All rounds share one world, so a document
 * is loaded on top of whatever the rounds before it left. The generator starts from a fixed seed,
 * so a failing run can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "persistence/SceneDocumentScene.h"
#include "persistence/SceneLoader.h"
#include "platform/log/Log.h"

using namespace Furniture;
using namespace Persistence;

namespace {

// Documents of every shape reach the loader from servers and authored data; none may crash it.
class SceneDocumentFuzzTest : public ::testing::Test, protected Testing::SceneDocumentScene {};

const char* const kSnippets[] = {
    "-1",         "0",           "1",
    "2",          "7",           "-2147483648",
    "2147483647", "99999999999", "1e308",
    "-1e308",     "0.5",         "\"\"",
    "\"81\"",     "\"SHELF\"",   "\"FLOOR_CABINET\"",
    "\"ignore\"", "null",        "true",
    "[]",         "{}",          "[[[[[[[[[[]]]]]]]]]]",
    "{\"x\":1}",  ",",           ":",
    "\"",         "{",           "]",
};

// One random edit: a byte changed, a span cut, a snippet put in, a value swapped, or the end cut.
std::string Mutate(std::string text, std::mt19937& random) {
    // Both ends are included, which is why indexing passes the size minus one, while insert
    // positions may pass the size itself.
    const auto at = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size)(random);
    };
    const std::string snippet = kSnippets[at(std::size(kSnippets) - 1)];
    switch (at(4)) {
        case 0:
            // On empty text the size minus one would wrap around to a huge index. The new byte
            // lies between 32 and 126, the printable ASCII range.
            if (!text.empty())
                text[at(text.size() - 1)] = static_cast<char>(32 + at(94));
            break;
        case 1: {
            const std::size_t from = at(text.size());
            text.erase(from, at(12));
            break;
        }
        case 2:
            text.insert(at(text.size()), snippet);
            break;
        case 3: {
            // Values follow a colon or open an array element.
            const std::size_t colon = text.find_first_of(":[", at(text.size()));
            if (colon == std::string::npos)
                break;
            // With the snippet null, {"seriesID":5,"x":1} can become {"seriesID":null,"x":1}. If
            // no end character follows, the length is 0 and the snippet is only inserted.
            const std::size_t end = text.find_first_of(",}]", colon + 1);
            text.replace(colon + 1, end == std::string::npos ? 0 : end - colon - 1, snippet);
            break;
        }
        default:
            text.resize(at(text.size()));
            break;
    }
    return text;
}

TEST_F(SceneDocumentFuzzTest, MutatedDocumentsNeverCrashTheLoader) {
    Engine::Log::SetEchoToStandardError(false);
    Room();
    KorvanProduct& cabinet = PlaceOnRoom("scene_floor_cabinet", {-1, 0});
    AttachShelf(cabinet, "shelf_1");
    AttachShelf(cabinet, "shelf_2");
    PlaceOnRoom("scene_floor_cabinet", {1, 0});
    PlaceOnRoom("scene_wall_board", {0, 0.5f});
    Frame();
    const std::vector<std::string> seeds = {
        SerializedScene::PackFromScene().ToJson(),
        std::string(2000, '[') + std::string(2000, ']'),
        R"({"products":[{"productKey":"SHELF","suppProductIndex":0,"suppAttachId":0}]})",
    };

    std::mt19937 random(20240611);
    int loaded = 0;
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string document = seeds[static_cast<std::size_t>(i) % seeds.size()];
        // Three seeds and four edit counts share no factor, so each of the 12 pairs comes up 250
        // times in 3000 rounds.
        const int edits = 1 + i % 4;
        for (int e = 0; e < edits; ++e)
            document = Mutate(std::move(document), random);
        int outcomes = 0;
        SceneLoader::OnLoadedScene(
            world, {document},
            [&](const std::string& error) {
                EXPECT_EQ(error, "No data found in scene");
                ++refused;
                ++outcomes;
            },
            [&](const SerializedScene&) {
                ++loaded;
                ++outcomes;
            });
        ASSERT_EQ(outcomes, 1) << document;
        Frame();
    }
    Engine::Log::SetEchoToStandardError(true);
    // Both paths were taken many times.
    EXPECT_GT(loaded, 300);
    EXPECT_GT(refused, 300);
}

}  // namespace
