#include "platform/settings/Secret.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using Engine::Secret;

template <class T>
concept Streamable = requires(std::ostream& stream, const T& value) {
    stream << value;
};

static_assert(!Streamable<Secret>, "a secret must not be streamable");
static_assert(!std::is_convertible_v<Secret, std::string>);
static_assert(!std::is_convertible_v<Secret, std::string_view>);
static_assert(!std::is_convertible_v<std::string, Secret>, "secrets are made on purpose");

TEST(SecretTest, PrintsOnlyAPlaceholder) {
    // Short enough for the small-string buffer, where a byte dump would show it.
    const Secret secret("abc123");
    EXPECT_EQ(secret.Reveal(), "abc123");
    EXPECT_FALSE(secret.IsEmpty());
    EXPECT_EQ(secret.ToString(), "[redacted]");
    EXPECT_EQ(testing::PrintToString(secret), "[redacted]");
}

TEST(SecretTest, EmptySecretSaysItIsNotSet) {
    const Secret secret;
    EXPECT_TRUE(secret.IsEmpty());
    EXPECT_EQ(secret.ToString(), "[not set]");
    EXPECT_EQ(testing::PrintToString(secret), "[not set]");
}

}  // namespace
