/*
 * Checks when PriceListReplies calls the builder it is given and when it answers with a reply it
 * has kept. CountingBuilder makes this visible: the replies name their country, and the counters
 * tell how often each was built. The first test runs on one thread, the second lets eight threads
 * ask for two countries at once.
 */
#include "backend/PriceListReplies.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using KorvanServer::PriceListReplies;
using KorvanServer::Reply;

// Answers "list <country>" and counts how often each country's reply was built.
struct CountingBuilder {
    // Indexed by country id, so ids must stay between 0 and 3. Atomic because several threads may
    // build at the same time.
    std::atomic<int> builds[4] = {};

    Reply Build(int countryID) {
        ++builds[countryID];
        if (countryID == 3) {
            return Reply::Failure("No price list for countryID 3");
        }
        return Reply::Bytes("list " + std::to_string(countryID), "application/json");
    }
};

TEST(PriceListRepliesTest, EachCountryKeepsItsOwnReplyAndFailuresAreBuiltAgain) {
    PriceListReplies replies;
    CountingBuilder builder;
    const auto get = [&](int country) {
        return replies.Get(country, [&] { return builder.Build(country); });
    };
    EXPECT_EQ(get(1).body, "list 1");
    EXPECT_EQ(get(2).body, "list 2");
    EXPECT_FALSE(get(3).success);
    // A reply kept later must not lose the ones kept before it.
    EXPECT_EQ(get(1).body, "list 1");
    EXPECT_EQ(get(2).body, "list 2");
    EXPECT_FALSE(get(3).success);
    // Countries 1 and 2 were asked for twice but built once. The failure for 3 was not kept, so it
    // was built both times.
    EXPECT_EQ(builder.builds[1], 1);
    EXPECT_EQ(builder.builds[2], 1);
    EXPECT_EQ(builder.builds[3], 2);
}

TEST(PriceListRepliesTest, ThreadsAskingAtOnceAllGetTheirCountrysReply) {
    PriceListReplies replies;
    CountingBuilder builder;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Even threads start with country 1 and odd ones with 2, so the first requests for
                // both countries can collide.
                const int country = 1 + (t + i) % 2;
                const Reply reply = replies.Get(country, [&] { return builder.Build(country); });
                wrong += reply.body != "list " + std::to_string(country) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
    // Racing first requests may each build, but once kept a reply is not built again.
    const int before = builder.builds[1] + builder.builds[2];
    EXPECT_EQ(replies.Get(1, [&] { return builder.Build(1); }).body, "list 1");
    EXPECT_EQ(builder.builds[1] + builder.builds[2], before);
}

}  // namespace
