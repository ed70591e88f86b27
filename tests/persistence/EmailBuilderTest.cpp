// The order table of the configuration e-mail: what is escaped, what is kept as HTML, which
// lines give rows, and how prices are written.

#include "persistence/EmailBuilder.h"

#include <locale>
#include <string>

#include <gtest/gtest.h>

#include "core/Measurer.h"
#include "persistence/CatalogueScene.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"
#include "pricing/VarenrFixed.h"
#include "pricing/VarenrScene.h"
#include "server/Dealer.h"
#include "server/Extensions.h"

using namespace Persistence;
using namespace Pricing;

namespace {

// Groups thousands with a dot, as Danish does.
struct DotGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds group sizes as character values, so \3 means three digits, and the
    // last size repeats: 1234567 becomes 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

class EmailBuilderTest : public ::testing::Test, public Testing::VarenrScene {
protected:
    // The locale and the two count offsets are set through static calls, so a value left by an
    // earlier test would change the rows and prices here. Only 1290-00 has a sap value, and the
    // first name holds angle brackets and an ampersand, which HTML must escape.
    EmailBuilderTest() {
        StandardConfigurator::Measurer::SetLocale(std::locale::classic());
        prices.data = Ostrum::ServerUtilities::Extensions::ReadRecord<PricelistData>(
            R"({"item":[{"number":"1280-10","name":"Cabinet <80> & legs","price":12345},
                        {"number":"1290-00","name":"Shelf","price":400,"sap":"S&P-7"}]})",
            "test");
        KorvanProductOverview::SetDriverCountOffset(0);
        KorvanProductOverview::SetFaderCountOffset(0);
    }
    ~EmailBuilderTest() override {
        StandardConfigurator::Measurer::SetLocale(std::locale::classic());
    }

    Furniture::KorvanProduct& Item(const std::string& varenr) {
        Furniture::KorvanProduct& product = Bare(varenr);
        product.GetObject().AddComponent<VarenrFixed>().varenr = varenr;
        return product;
    }
    void EnableDealer(const std::string& reply) {
        dealer.Enable({});
        dealer.data =
            Ostrum::ServerUtilities::Extensions::ReadRecord<Server::DealerData>(reply, "test");
    }
    [[nodiscard]] std::string Body() {
        return EmailBuilder::GenerateBody(&prices, nullptr, nullptr, nullptr);
    }

    Pricelist prices;
    Server::Dealer dealer;
};

// Searches on from one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The row tag the tests count cannot overlap itself.
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Equal numbers share one row: two cabinets at 12345 give the count 2 and the price 24,690, and
// one shelf at 400 brings the total to 25,090.
TEST_F(EmailBuilderTest, ListsEachPricedLineWithItsNameEscapedAndTheTotal) {
    Item("1280-10");
    Item("1280-10");
    Item("1290-00");
    Frame();
    const std::string body = Body();
    // With position 0, rfind can only match at the very start, so this checks that the body begins
    // with the text and does not merely contain it.
    EXPECT_EQ(body.rfind("<div class=\"email-pre-table\" style=\"padding-bottom: 12px;\"></div><br>"
                         "<table cellspacing=\"0\" cellpadding=\"10\" border=\"0\"><tr>",
                         0),
              0u)
        << body;
    EXPECT_NE(body.find("<tr><td width=\"50\"><div class=\"product-count\">2</div></td>"
                        "<td width=\"300\"><div align=\"left\" class=\"product-name\">"
                        "Cabinet &lt;80&gt; &amp; legs</div></td>"
                        "<td width=\"180\"><div align=\"right\" class=\"product-id\">1280-10</div>"
                        "</td><td width=\"120\"><div align=\"right\" class=\"product-price\">"
                        "24,690,-</div></td></tr>"),
              std::string::npos)
        << body;
    // A sap value is shown after the number, with its ampersand escaped like the one in a name.
    // The cabinet has none, so its cell above holds the number alone.
    EXPECT_NE(body.find("<div align=\"right\" class=\"product-id\">1290-00 / S&amp;P-7</div>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<tr><td width=\"50\"></td><td width=\"300\"><div align=\"left\" "
                        "class=\"product-total-text\"></div></td><td width=\"150\"></td>"
                        "<td width=\"150\"><div align=\"right\" class=\"product-total-price\">"
                        "25,090,-</div></td></tr></table>"),
              std::string::npos)
        << body;
    EXPECT_EQ(Count(body, "<tr>"), 3) << "two lines and the total";
    EXPECT_EQ(body.find("<80>"), std::string::npos);
}

TEST_F(EmailBuilderTest, AnItemWithoutAPriceListEntryIsNamedNotApplicable) {
    Item("9999-99");
    Frame();
    const std::string body = Body();
    EXPECT_NE(
        body.find("<div align=\"left\" class=\"product-name\">n/a</div></td><td width=\"180\">"
                  "<div align=\"right\" class=\"product-id\">9999-99</div>"),
        std::string::npos)
        << body;
    EXPECT_EQ(Count(body, "<tr>"), 2);
}

// Nothing is placed here, yet the table is still written: the dealer's texts are expected right
// before its opening tag and right after its closing one.
TEST_F(EmailBuilderTest, TheDealersOwnTextsStayHtmlAndTheLogoAddressIsEscapedForItsAttribute) {
    EnableDealer(R"({"success":true,"emailPre":"<b>Welcome</b> to Brightwood",
                    "emailPost":"<a href=\"https://brightwood.example/\">Visit us</a>",
                    "logoUrl":"https://brightwood.example/logo.png?a=1&b=\"2\""})");
    const std::string body = Body();
    EXPECT_NE(body.find("<div class=\"dealer-pre-text\" style=\"padding: 20px 0px;\">"
                        "<b>Welcome</b> to Brightwood</div><table"),
              std::string::npos)
        << body;
    // A bare quote would end the src attribute early, so the address has its ampersand and quotes
    // turned into entities, while the link in the text before it keeps its own tags and quotes.
    EXPECT_NE(body.find("</table><div class=\"dealer-post-text\" style=\"margin: 20px 0px;\">"
                        "<a href=\"https://brightwood.example/\">Visit us</a></div>"
                        "<img class=\"dealer-image\" "
                        "src=\"https://brightwood.example/logo.png?a=1&amp;b=&quot;2&quot;\"> <br>"
                        "<div class=\"email-post-table\" style=\"padding: 12px 0px;\"></div><br>"),
              std::string::npos)
        << body;
}

TEST(EmailBuilderPriceTest, PutsTheGroupedNumberAtEveryHashOrAfterTheCurrency) {
    // No fixture resets the locale for this test, so it does so itself at both ends. The classic
    // locale groups no digits, so the commas expected below do not come from its numpunct facet.
    StandardConfigurator::Measurer::SetLocale(std::locale::classic());
    // Every # is replaced, so 100000 with "# / #" shows the number twice. The sign stays in front
    // of the grouped digits: -1500 becomes -1,500.
    const struct {
        int price;
        const char* valuta;
        const char* expected;
    } cases[] = {
        {12345, "#,-", "12,345,-"},
        {12345, "£#", "£12,345"},
        {999, "kr. # inkl. moms", "kr. 999 inkl. moms"},
        {1234567, " DKK", "1,234,567 DKK"},  // no "#": appended as it is, blank included
        {0, "#,-", "0,-"},
        {100000, "# / #", "100,000 / 100,000"},
        {-1500, "#", "-1,500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EmailBuilder::FormatPrice(c.price, c.valuta), c.expected) << c.valuta;

    // The locale takes ownership of the facet made with new and frees it with its last copy, so no
    // delete belongs here.
    StandardConfigurator::Measurer::SetLocale(std::locale(std::locale::classic(), new DotGrouping));
    EXPECT_EQ(EmailBuilder::FormatPrice(1234567, "#,-"), "1.234.567,-");
    StandardConfigurator::Measurer::SetLocale(std::locale::classic());
}

// The demo catalogue: a cabinet on its included legs with an LED strip, which gives the order
// its driver and fader lines.
class EmailBuilderCatalogueTest : public Testing::CatalogueScene {
protected:
    [[nodiscard]] std::string Body() {
        return EmailBuilder::GenerateBody(nullptr, &Template("korvan_led_driver"),
                                          &Template("korvan_fader"), nullptr);
    }
};

TEST_F(EmailBuilderCatalogueTest, IncludedProductsAndLinesOfNoneGiveNoRow) {
    KorvanProductOverview::SetDriverCountOffset(0);
    KorvanProductOverview::SetFaderCountOffset(0);
    Furniture::KorvanProduct& cabinet = Place(Template("nordvik_cabinet_80"));
    Frame();
    Attach(cabinet, 3, "nordvik_led_80");
    // The order keeps its driver and fader lines even at a count of 0, and the body must skip
    // them. That leaves two lines to print, or three rows with the total.
    ASSERT_EQ(OrderLines(),
              (std::vector<std::string>{"1280-10 x1", "1293-00 x1", "1295-00 x0", "1296-00 x0"}));
    std::string body = Body();
    EXPECT_EQ(Count(body, "<tr>"), 3) << "the cabinet, the strip and the total: " << body;
    EXPECT_EQ(body.find("1291-"), std::string::npos) << "the legs are in the cabinet's price";
    EXPECT_EQ(body.find("1295-00"), std::string::npos) << "no driver chosen";

    // The offset raises the driver count from 0 to 1, which adds a fourth row without another
    // product being placed. It is static, so the test puts it back to 0 at the end.
    KorvanProductOverview::SetDriverCountOffset(1);
    body = Body();
    EXPECT_EQ(Count(body, "<tr>"), 4);
    EXPECT_NE(body.find("class=\"product-id\">1295-00</div>"), std::string::npos) << body;
    EXPECT_EQ(body.find("1296-00"), std::string::npos) << "still no fader";
    KorvanProductOverview::SetDriverCountOffset(0);
}

}  // namespace
