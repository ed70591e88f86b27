/*
 * Checks the window that tells how an order's prices have changed since it was quoted. Two quotes
 * go through QuoteChanges::Compare, and Show turns the result into the texts of three labels: the
 * date, the changed lines and the two totals. The first tests call Show directly, while the last
 * one reopens a stored scene and expects the window to decide by itself whether to open, from the
 * digest of the price list stored with the quote.
 */
#include "ui/QuoteChangesWindow.h"

#include <string>

#include <gtest/gtest.h>

#include "persistence/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "pricing/Pricelist.h"
#include "support/TestWorld.h"

using namespace Ui;

namespace {

using Pricing::OrderQuote;
using Pricing::QuoteChanges;
using Pricing::QuoteLine;

QuoteLine Line(const std::string& number, const std::string& name, int count, int unitPrice,
               bool available = true) {
    // The line price is derived, so it can't disagree with the count: 2 at 395 gives 790.
    return {number, name, count, unitPrice, count * unitPrice, available};
}

// The window without its layout: its three labels, and the fallback texts, as before the
// server's texts arrive.
class QuoteChangesWindowTest : public ::testing::Test, public Testing::TestWorld {
protected:
    QuoteChangesWindowTest() {
        Engine::SceneObject& root = world.CreateObject("quote");
        window = &root.AddComponent<QuoteChangesWindow>();
        window->pricelist = &pricelist;
        window->since = &world.CreateObject("since", &root).AddComponent<Engine::Label>();
        window->lines = &world.CreateObject("lines", &root).AddComponent<Engine::Label>();
        window->totals = &world.CreateObject("totals", &root).AddComponent<Engine::Label>();
        // Runs the first frame after the price list and labels are connected, so the window finds
        // them in place.
        Frame();
    }

    void PriceListOf(const std::string& digest) {
        // Starts from empty data so that nothing of an earlier list remains. The date is the same
        // for every digest, which leaves the digest as the difference between two lists.
        pricelist.data = Pricing::PricelistData{};
        pricelist.data->date = "2027-01-01";
        pricelist.data->digest = digest;
    }
    // Reopens a scene without products whose document is `sceneData`, as the loader does.
    void Reopen(const std::string& sceneData) {
        Persistence::SceneLoader::OnLoadedScene(world, {sceneData}, nullptr, nullptr);
        Frames(2);
    }

    Pricing::Pricelist pricelist;
    QuoteChangesWindow* window = nullptr;
};

TEST_F(QuoteChangesWindowTest, EachChangeStandsUnderItsLineAndBothTotalsFollow) {
    const OrderQuote then{{"2026-11-01", "a"},
                          {Line("1280-10", "Skab 80", 1, 2195), Line("1240-10", "Skab 40", 1, 1495),
                           Line("1281-10", "Hylde", 2, 395), Line("1297-00", "", 1, 0, false)}};
    const OrderQuote now{{"2027-01-01", "b"},
                         {Line("1280-10", "Skab 80", 1, 2395), Line("1240-10", "", 1, 0, false),
                          Line("1281-10", "Hylde 80", 3, 395), Line("1297-00", "Dørstop", 1, 59),
                          Line("1296-00", "Fader", 1, 149)}};
    window->Show(QuoteChanges::Compare(then, now));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->since->GetText(), "Ændret siden prislisten af 2026-11-01:");
    // Lines are matched by number and keep the old quote's order, with new ones at the end. The
    // name comes from whichever side has one: "Skab 40" from the old quote, "Dørstop" from the
    // new.
    EXPECT_EQ(window->lines->GetText(),
              "[b]1 x Skab 80[/b] (1280-10)\n2,195,- -> 2,395,-\n"
              "[b]1 x Skab 40[/b] (1240-10)\nikke længere tilgængelig\n"
              "[b]2 x Hylde[/b] (1281-10)\nantal 2 -> 3, nyt navn: Hylde 80\n"
              "[b]1 x Dørstop[/b] (1297-00)\ntilgængelig igen 59,-\n"
              "[b]1 x Fader[/b] (1296-00)\nny i ordren 149,-");
    // Then: 2195 + 1495 + 2 x 395 = 4480. Now: 2395 + 0 + 3 x 395 + 59 + 149 = 3788, with the
    // unavailable line counting as 0.
    EXPECT_EQ(window->totals->GetText(), "Total dengang: 4,480,-\n[b]Total nu: 3,788,-[/b]");
}

TEST_F(QuoteChangesWindowTest, ChangesBeyondWhatTheCardHoldsAreCountedInOneLine) {
    OrderQuote then{{"2026-11-01", "a"}, {}};
    OrderQuote now{{"2027-01-01", "b"}, {}};
    // Seven lines, numbered 100 to 106, each go from 100 to 110. The window writes out five, up to
    // 104, and sums up the other two in its last line.
    for (int i = 0; i < 7; ++i) {
        then.lines.push_back(Line("10" + std::to_string(i), "Item", 1, 100));
        now.lines.push_back(Line("10" + std::to_string(i), "Item", 1, 110));
    }
    window->Show(QuoteChanges::Compare(then, now));
    const std::string text = window->lines->GetText();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "og 2 linjer mere");
    EXPECT_EQ(text.find("(105)"), std::string::npos) << text;
    EXPECT_NE(text.find("(104)"), std::string::npos) << text;
}

TEST_F(QuoteChangesWindowTest, AReopenedSceneOpensItOnlyWhenItsListChangedWhatItQuoted) {
    const std::string quoted =
        R"({"seriesID":0,"products":[],"pricelist":{"date":"2026-11-01","digest":"a"},)"
        R"("orderLines":[{"number":"1280-10","name":"Skab 80","count":1,"unitPrice":2195,)"
        R"("linePrice":2195,"available":true}]})";
    // The stored quote is dated 2026-11-01 and this list 2027-01-01, yet the window must stay
    // closed: equal digests decide, not the dates.
    PriceListOf("a");
    Reopen(quoted);
    EXPECT_FALSE(window->IsOpen()) << "the same list";
    PriceListOf("b");
    // This document has neither a price list nor order lines, so there is nothing to compare even
    // though the digest is now "b".
    Reopen(R"({"seriesID":0,"products":[],"drivers":0,"faders":0})");
    EXPECT_FALSE(window->IsOpen()) << "a scene stored before quotes were kept";
    Reopen(quoted);
    ASSERT_TRUE(window->IsOpen());
    // The room came back empty: its cabinet can no longer be ordered.
    EXPECT_EQ(window->lines->GetText(), "[b]1 x Skab 80[/b] (1280-10)\nikke længere tilgængelig");
    EXPECT_EQ(window->totals->GetText(), "Total dengang: 2,195,-\n[b]Total nu: 0,-[/b]");
}

}  // namespace
