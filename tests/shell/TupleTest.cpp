/*
 * Checks the equality and hashing of Tuple for values, references, raw pointers and optionals. The
 * expected hashes are built from std::hash, so the tests fix the way components are combined as
 * well as the agreement between equal tuples.
 */
#include "shell/Tuple.h"

#include <functional>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "platform/reflect/Asset.h"

using namespace Shell;

namespace {

class TupleAsset : public Engine::Asset {
    KORVAN_OBJECT(TupleAsset, Engine::Asset)
};

TEST(TupleTest, EqualComponentsGiveEqualTuplesAndEqualHashes) {
    const auto a = Tuple<std::string, int>::Create("shelf_80", 2);
    const Tuple<std::string, int> b("shelf_80", 2);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(a.GetHashCode(), std::hash<std::string>()("shelf_80") ^ std::hash<int>()(2));

    // Each of these differs from a in one component only, so neither component may be left out of
    // the comparison.
    for (const auto& other :
         {Tuple<std::string, int>("shelf_80", 3), Tuple<std::string, int>("shelf_60", 2)}) {
        EXPECT_FALSE(a.Equals(other));
        EXPECT_TRUE(a != other);
    }
}

TEST(TupleTest, AnAbsentComponentHashesAsZero) {
    TupleAsset asset;
    const Tuple<Engine::Ref<TupleAsset>, int> empty(nullptr, 7);
    const Tuple<Engine::Ref<TupleAsset>, int> full(&asset, 7);
    // The null reference adds 0, and 0 ^ hash(7) is hash(7).
    EXPECT_EQ(empty.GetHashCode(), std::hash<int>()(7));
    EXPECT_NE(full.GetHashCode(), empty.GetHashCode());
    EXPECT_FALSE(full == empty);

    const Tuple<const TupleAsset*, std::optional<int>> none(nullptr, std::nullopt);
    EXPECT_EQ(none.GetHashCode(), 0u);
}

TEST(TupleTest, TheSecondHashTakesTheOtherTuplesHashAndSetsUseIt) {
    const Tuple<int, int> a(1, 2);
    const Tuple<int, int> b(5, 9);
    EXPECT_EQ(a.GetHashCode(b), b.GetHashCode());

    // The third element equals a, so the set keeps two of the three.
    std::unordered_set<Tuple<int, int>> set{a, b, Tuple<int, int>(1, 2)};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
