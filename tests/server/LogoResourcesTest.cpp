/*
 * Checks that logo lookups take the first entry of a series, and that a missing entry gives an
 * empty sprite and a warning.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/LogoResources.h"
#include "support/LogCapture.h"

using namespace Server;

namespace {

using ::testing::ElementsAre;

TEST(LogoResources, AnswersTheFirstEntryOfASeriesAndWarnsForMissingOnes) {
    LogoResources logos;
    logos.logos = {{Series::Veldrin, {"logos", "veldrin"}, {"logos", "veldrin_small"}},
                   {Series::Veldrin, {"logos", "second"}, {"logos", "second_small"}},
                   {Series::Korvan, {"logos", "korvan"}, {}}};
    Testing::LogCapture log;
    EXPECT_TRUE(logos.HasLogo(Series::Veldrin));
    EXPECT_FALSE(logos.HasLogo(Series::Tarnel));
    EXPECT_EQ(logos.GetLogo(Series::Veldrin), (LogoSprite{"logos", "veldrin"}));
    EXPECT_EQ(logos.GetSmallLogo(Series::Veldrin), (LogoSprite{"logos", "veldrin_small"}));
    // Korvan has an entry whose small logo is empty. The entry counts as found, so the empty
    // result comes without a warning, as the next check shows.
    EXPECT_TRUE(logos.GetSmallLogo(Series::Korvan).IsEmpty());
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_TRUE(logos.GetLogo(Series::Tarnel).IsEmpty());
    // 42 has no name in the enum, so the warning prints the number instead.
    EXPECT_TRUE(logos.GetSmallLogo(static_cast<Series>(42)).IsEmpty());
    EXPECT_THAT(log.Warnings(),
                ElementsAre("Warning: Requested logo key 'Tarnel' but none found",
                            "Warning: Requested small logo key '42' but none found"));
}

}  // namespace
