/*
 * Checks the mapping between keys, their names and typed characters. KeyName and KeyFromName must
 * undo each other over the whole enum, while KeyFromCharacter maps the text a keyboard types. Text
 * that names no key gives an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "platform/input/Key.h"

namespace {

using Engine::Key;
using Engine::KeyFromName;
using Engine::KeyName;

TEST(KeyNameTest, EveryKeyHasItsOwnNameThatReadsBack) {
    std::set<std::string_view> names;
    // Relies on the keys being numbered from 0 without gaps up to kKeyCount.
    for (int i = 0; i < Engine::kKeyCount; ++i) {
        const auto key = static_cast<Key>(i);
        const std::string_view name = KeyName(key);
        EXPECT_FALSE(name.empty()) << "key " << i;
        // The insert reports false for a name already in the set, which is how two keys sharing a
        // name show up.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(KeyFromName(name), key) << name;
    }
}

struct NameCase {
    const char* name;
    // Empty when the name must not match a key.
    std::optional<Key> key;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase; failures then show the quoted name.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << '"' << c.name << '"';
}

class KeyFromNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyFromNameTest, ReadsScriptNames) {
    EXPECT_EQ(KeyFromName(GetParam().name), GetParam().key);
}

// Case is ignored but the whole name must match: "digit9" is a key, while "Z " with its space is
// not, and a bare "0" is not "Digit0".
INSTANTIATE_TEST_SUITE_P(
    Names, KeyFromNameTest,
    ::testing::Values(
        NameCase{"Z", Key::Z}, NameCase{"z", Key::Z}, NameCase{"A", Key::A},
        NameCase{"Digit0", Key::Digit0}, NameCase{"digit9", Key::Digit9},
        NameCase{"LeftControl", Key::LeftControl}, NameCase{"RIGHTCOMMAND", Key::RightCommand},
        NameCase{"LeftShift", Key::LeftShift}, NameCase{"Delete", Key::Delete},
        NameCase{"F1", Key::F1}, NameCase{"F12", Key::F12}, NameCase{"UpArrow", Key::UpArrow},
        NameCase{"Plus", Key::Plus}, NameCase{"Minus", Key::Minus}, NameCase{"Escape", Key::Escape},
        // Unknown names, near misses included, read as no key.
        NameCase{"", std::nullopt}, NameCase{"Ctrl", std::nullopt}, NameCase{"F13", std::nullopt},
        NameCase{"Z ", std::nullopt}, NameCase{"0", std::nullopt}));

TEST(KeyNameTest, TypedCharactersNameLettersDigitsPlusAndMinus) {
    // "=" gives Plus because both characters share one key on a US keyboard. The two bytes 0xC3
    // 0xA9 are a single "é", which has no key here, and "zz" is more than one character.
    const struct {
        const char* typed;
        std::optional<Key> key;
    } cases[] = {{"z", Key::Z},        {"Z", Key::Z},       {"a", Key::A},
                 {"0", Key::Digit0},   {"9", Key::Digit9},  {"+", Key::Plus},
                 {"=", Key::Plus},     {"-", Key::Minus},   {"", std::nullopt},
                 {"zz", std::nullopt}, {"&", std::nullopt}, {"\xc3\xa9", std::nullopt},
                 {"^", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::KeyFromCharacter(c.typed), c.key) << '"' << c.typed << '"';
    }
}

TEST(KeyNameTest, NamesAreTheEnumMemberNames) {
    // Reading ignores case, but the name given back has the exact spelling of the enum member.
    EXPECT_EQ(KeyName(Key::Z), "Z");
    EXPECT_EQ(KeyName(Key::Digit5), "Digit5");
    EXPECT_EQ(KeyName(Key::LeftCommand), "LeftCommand");
    EXPECT_EQ(KeyName(Key::PageDown), "PageDown");
    EXPECT_EQ(KeyName(Key::F10), "F10");
    EXPECT_EQ(KeyName(Key::RightArrow), "RightArrow");
}

}  // namespace
