/*
 * Exercises a key-value store kept in a JSON file, checking both the values it returns and what
 * reaches the disk. The fixture gives a test its own folder and a store path whose parent folders
 * do not exist yet. Several tests change values through one store and then open a second one on
 * the same path, which stands for a restart and shows what the file really holds. Log captures are
 * opened just before the calls whose messages count, so their place in a test matters. The default
 * path test touches no files: it feeds made-up environment variables to the lookup.
 */
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

using Engine::Environment;
using Engine::KeyValueStore;
using Engine::StoreWriteResult;

// The JSON texts and expected warnings below spell this key out literally, so a change here has to
// be repeated there.
const std::string countryKey = "korvan_countryID";

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The test name in the path keeps tests that run at the same time out of each other's
        // files.
        folder = std::filesystem::path(testing::TempDir()) /
                 ("korvan-store-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left, since TearDown does not run after a
        // crash. A missing folder is not an error for remove_all.
        std::filesystem::remove_all(folder);
        // A folder that does not exist yet: the first write has to create it.
        storeFile = folder / "korvan" / "store.json";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened
    // gives an empty string, not a failure.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream stream(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before a store opens it. Existing content is truncated.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path folder;
    std::filesystem::path storeFile;
};

TEST_F(KeyValueStoreTest, TypedValuesSurviveARestart) {
    {
        // The block ends this store's life before the next one is built, so the checks below can
        // be met only from the file.
        KeyValueStore store(storeFile);
        EXPECT_FALSE(store.HasKey(countryKey));
        ASSERT_TRUE(store.SetInt(countryKey, 45));
        ASSERT_TRUE(store.SetFloat("volume", 0.1f));
        // The literal is split because a hex escape takes in as many hex digits as follow: without
        // the break, the b of "bler" would become part of \xB8.
        ASSERT_TRUE(store.SetString("dealer",
                                    "m\xC3\xB8"
                                    "bler@example.dk"));
        ASSERT_TRUE(store.SetBool("seenIntro", true));
        ASSERT_TRUE(store.SetInt("removed", 1));
        ASSERT_TRUE(store.DeleteKey("removed"));
    }
    Testing::LogCapture log;
    const KeyValueStore store(storeFile);
    EXPECT_TRUE(store.HasKey(countryKey));
    EXPECT_EQ(store.GetInt(countryKey), 45);
    // Compares exactly on purpose: the decimal text in the file must have enough digits to give
    // back the same float.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_EQ(store.GetString("dealer"),
              "m\xC3\xB8"
              "bler@example.dk");
    EXPECT_TRUE(store.GetBool("seenIntro"));
    EXPECT_FALSE(store.HasKey("removed"));
    EXPECT_EQ(store.GetInt("removed", -1), -1);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryPath()));
}

TEST_F(KeyValueStoreTest, AMissingFileIsAnEmptyStoreAndIsNotCreatedByReading) {
    Testing::LogCapture log;
    const KeyValueStore store(storeFile);
    EXPECT_FALSE(store.HasKey(countryKey));
    EXPECT_EQ(store.GetString("dealer", "none"), "none");
    EXPECT_TRUE(log.Entries().empty());
    // Checks the outermost folder, not just the file, so that creating the parent folders while
    // reading would fail too.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(KeyValueStoreTest, AValueOfAnotherTypeGivesTheFallbackWithAWarning) {
    Write(storeFile,
          R"({"korvan_countryID": "45", "big": 3000000000, "ratio": 2.5, "flag": 1, "n": 7})");
    // Opened before the capture, so the list below holds only what the getters log.
    const KeyValueStore store(storeFile);
    Testing::LogCapture log;
    EXPECT_EQ(store.GetInt(countryKey, 1), 1);
    // 3000000000 is above 2147483647, the largest 32-bit int, so it must be refused and not
    // wrapped to a negative number.
    EXPECT_EQ(store.GetInt("big", 1), 1);
    EXPECT_EQ(store.GetInt("ratio", 1), 1);
    // No fallback is passed, so false is the result; the stored 1 is not converted to true.
    EXPECT_FALSE(store.GetBool("flag"));
    EXPECT_EQ(store.GetString("n", "x"), "x");
    EXPECT_EQ(store.GetFloat("n"), 7.0f) << "an integer is a number";
    // One warning per refused read, in call order. GetFloat on the integer 7 adds none, because
    // that conversion is allowed.
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "KeyValueStore::GetInt(): \"korvan_countryID\" holds a string, not an int; "
                  "returning the fallback value",
                  "KeyValueStore::GetInt(): \"big\" holds 3000000000, which does not fit an int; "
                  "returning the fallback value",
                  "KeyValueStore::GetInt(): \"ratio\" holds a fractional number, not an int; "
                  "returning the fallback value",
                  "KeyValueStore::GetBool(): \"flag\" holds an integer, not a boolean; returning "
                  "the fallback value",
                  "KeyValueStore::GetString(): \"n\" holds an integer, not a string; returning the "
                  "fallback value"}));
}

TEST_F(KeyValueStoreTest, ValuesTheFileCannotHoldAreRefused) {
    KeyValueStore store(storeFile);
    ASSERT_TRUE(store.SetInt(countryKey, 3));
    Testing::LogCapture log;
    const StoreWriteResult nan = store.SetFloat("ratio", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(nan.error,
              "KeyValueStore::SetFloat(): \"ratio\": JSON cannot hold infinity or NaN; store a "
              "finite number");
    // The bytes FF and FE do not occur anywhere in valid UTF-8.
    const StoreWriteResult text = store.SetString("dealer", "\xFF\xFE");
    EXPECT_EQ(text.error,
              "KeyValueStore::SetString(): the key or the text is not valid UTF-8; store UTF-8 "
              "text");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{nan.error, text.error}));
    // A refused value must not stay in memory either, or it would be part of the next save.
    EXPECT_FALSE(store.HasKey("ratio"));
    EXPECT_FALSE(store.HasKey("dealer"));
    // Refusing one value must not break later writes.
    EXPECT_TRUE(store.SetInt(countryKey, 4));
    // A fresh store reads the file, so getting 4 and not the earlier 3 proves that the later write
    // got through.
    EXPECT_EQ(KeyValueStore(storeFile).GetInt(countryKey), 4);
}

// One broken file content. The name goes into the failure trace, because all cases run in a single
// test.
struct CorruptCase {
    std::string name;
    std::string content;
    std::string warningAfterPath;  // empty: check only the start and the end
};

TEST_F(KeyValueStoreTest, ACorruptFileLoadsEmptyAndIsKeptUntilTheNextChange) {
    const std::string ending =
        "; starting with an empty store (the file is replaced at the next change)";
    const std::vector<CorruptCase> cases = {
        {"truncated by a crash", "{\"korvan_countryID\": 4", ""},
        {"garbage", "\x01\x02not json", ""},
        {"empty", "", ""},
        {"an array", "[45]", " holds an array, not a JSON object" + ending},
        {"a number", "45", " holds an integer, not a JSON object" + ending},
    };
    // Cases share one path: Write truncates the valid file that the previous round left by storing
    // 7.
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write(storeFile, c.content);
        const std::string quotedPath = "\"" + storeFile.string() + "\"";
        Testing::LogCapture log;
        KeyValueStore store(storeFile);
        // In the truncated case the key and a digit are present in the text, yet nothing is
        // salvaged from it.
        EXPECT_FALSE(store.HasKey(countryKey));
        const std::vector<std::string> warnings = log.Warnings();
        // Asserted, not just expected, because the lines below index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        if (!c.warningAfterPath.empty()) {
            EXPECT_EQ(warnings[0], "KeyValueStore: " + quotedPath + c.warningAfterPath);
        } else {
            const std::string start = "KeyValueStore: " + quotedPath + " is not valid JSON (";
            // A search from the end limited to position 0 is a "starts with" test. The parser's
            // own message between start and ending is left unchecked.
            EXPECT_EQ(warnings[0].rfind(start, 0), 0u) << warnings[0];
            // Takes one character more than the ending, so that the parenthesis closing the
            // parser's message is checked as well.
            EXPECT_EQ(warnings[0].substr(warnings[0].size() - ending.size() - 1), ")" + ending);
        }
        EXPECT_EQ(Read(storeFile), c.content) << "loading must not overwrite the file";

        ASSERT_TRUE(store.SetInt(countryKey, 7));
        EXPECT_EQ(KeyValueStore(storeFile).GetInt(countryKey), 7);
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableStoreLoadsEmptyAndAFailedWriteSaysWhy) {
    // A folder where the file should be cannot be read or replaced, even by root.
    std::filesystem::create_directories(storeFile);
    Testing::LogCapture log;
    KeyValueStore store(storeFile);
    EXPECT_EQ(log.Warnings(),
              std::vector<std::string>{"KeyValueStore: cannot read \"" + storeFile.string() +
                                       "\" (Is a directory); starting with an empty store (the "
                                       "file is replaced at the next change)"});
    // Drops the load warning so that the next comparison sees only what the failed write logs.
    log.Clear();

    const StoreWriteResult result = store.SetInt(countryKey, 9);
    EXPECT_EQ(result.error, "KeyValueStore: cannot save \"" + storeFile.string() +
                                "\" (cannot replace the file: Is a directory); the file keeps "
                                "its previous content");
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{result.error});
    EXPECT_EQ(store.GetInt(countryKey), 9) << "the change holds for this run";
    // A failed replacement must clean up its temporary file, unlike the simulated crash in the
    // next test.
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryPath()));
}

TEST_F(KeyValueStoreTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    {
        KeyValueStore store(storeFile);
        ASSERT_TRUE(store.SetInt(countryKey, 45));
    }
    const std::string before = Read(storeFile);
    {
        KeyValueStore store(storeFile);
        std::string staged;
        // The hook runs when the temporary file is complete but has not replaced the store file.
        // Returning false makes the write stop there and report an error.
        store.SetBeforeRenameHook([&](const std::filesystem::path& temporary) {
            staged = Read(temporary);
            return false;
        });
        Testing::LogCapture log;
        const StoreWriteResult result = store.SetInt(countryKey, 46);
        EXPECT_EQ(result.error, "KeyValueStore: cannot save \"" + storeFile.string() +
                                    "\" (the write was interrupted before the new content "
                                    "replaced the file); the file keeps its previous content");
        EXPECT_NE(staged.find("46"), std::string::npos) << "the new content was fully staged";

        // An exception leaves SetInt without its normal clean-up, which is as close to a crash as
        // one process can get.
        store.SetBeforeRenameHook(
            [](const std::filesystem::path&) -> bool { throw std::runtime_error("power cut"); });
        EXPECT_THROW(static_cast<void>(store.SetInt(countryKey, 47)), std::runtime_error);
    }
    EXPECT_EQ(Read(storeFile), before);
    // This store is built just to ask for the path; opening it must not remove the leftover file.
    ASSERT_TRUE(std::filesystem::exists(KeyValueStore(storeFile).TemporaryPath()))
        << "the crash left its temporary file behind";

    // The next run reads the old store and is not confused by the stale temporary file.
    Testing::LogCapture log;
    KeyValueStore store(storeFile);
    // 45 is the value from before both interruptions; neither 46 nor 47 may show up.
    EXPECT_EQ(store.GetInt(countryKey), 45);
    ASSERT_TRUE(store.SetInt(countryKey, 48));
    EXPECT_EQ(KeyValueStore(storeFile).GetInt(countryKey), 48);
    // The successful write reuses the leftover's path and renames it away, so nothing stale
    // remains.
    EXPECT_FALSE(std::filesystem::exists(store.TemporaryPath()));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(KeyValueStoreTest, AStaleTemporaryFileLongerThanTheNewContentIsReplacedWhole) {
    KeyValueStore first(storeFile);
    // Far longer than the new JSON: if the file were opened without truncation, the remaining
    // braces would follow the new content and make the store unreadable.
    Write(first.TemporaryPath(), std::string(10000, '{'));
    ASSERT_TRUE(first.SetInt(countryKey, 2));
    Testing::LogCapture log;
    EXPECT_EQ(KeyValueStore(storeFile).GetInt(countryKey), 2);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(KeyValueStoreTest, DeletingAMissingKeyWritesNothing) {
    KeyValueStore store(storeFile);
    // Deleting an absent key counts as success, since the wanted state already holds.
    EXPECT_TRUE(store.DeleteKey(countryKey));
    EXPECT_FALSE(std::filesystem::exists(storeFile));
}

// One set of environment variables and the path expected from it; an empty optional means that no
// folder can be derived.
struct DefaultPathCase {
    std::string name;
    std::map<std::string, std::string, std::less<>> variables;
    std::optional<std::filesystem::path> path;
};

TEST(KeyValueStoreDefaultPathTest, FollowsTheUsersDataFolder) {
    // XDG_CONFIG_HOME in the first case is a decoy that must not influence the result. The XDG
    // rules call for absolute paths, so "data" falls back to HOME.
    const std::vector<DefaultPathCase> cases = {
        {"XDG_DATA_HOME wins",
         {{"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/ana"}},
         std::filesystem::path("/data/korvan/store.json")},
        {"HOME without XDG_DATA_HOME",
         {{"HOME", "/home/ana"}},
         std::filesystem::path("/home/ana/.local/share/korvan/store.json")},
        {"empty XDG_DATA_HOME is unset",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}},
         std::filesystem::path("/home/ana/.local/share/korvan/store.json")},
        {"relative XDG_DATA_HOME is ignored",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ana"}},
         std::filesystem::path("/home/ana/.local/share/korvan/store.json")},
        {"neither", {}, std::nullopt},
        {"empty HOME", {{"HOME", ""}}, std::nullopt},
    };
    for (const DefaultPathCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Variables come from a map, so the result does not depend on the environment of the
        // machine running the test.
        EXPECT_EQ(KeyValueStore::DefaultPath(Environment::FromMap(c.variables)), c.path);
    }
}

}  // namespace
