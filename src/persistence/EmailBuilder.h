#pragma once
// Writes the HTML order table the configuration e-mail carries: the scene's order lines priced
// from the country's price list, framed by the dealer's own texts and logo.

#include <string>
#include <string_view>

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture
namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Persistence {

class EmailBuilder {
public:
    EmailBuilder() = delete;

    // The whole body. Names, item and SAP numbers (price list and catalogue), the currency and
    // the total's caption are plain text and escaped; the dealer's pre and post texts and the
    // texts around the table are HTML written by the dealer or the deployment and kept as they
    // are. Lines with a count of 0 give no row.
    [[nodiscard]] static std::string GenerateBody(const Pricing::Pricelist* pricelist,
                                                  Furniture::KorvanProduct* driver,
                                                  Furniture::KorvanProduct* fader,
                                                  Furniture::KorvanProduct* doorstop);

    // The price list's one format (Pricing::PriceFormat): the price in whole units with
    // thousands grouped by the device's number format, put at every "#" of `valuta`, or
    // followed by `valuta` when it has none.
    [[nodiscard]] static std::string FormatPrice(int price, std::string_view valuta);

    static void BeginTable(std::string& builder, int spacing, int padding, int border);
    static void EndTable(std::string& builder);
    static void BeginRow(std::string& builder);
    static void EndRow(std::string& builder);
    // `text` is HTML.
    static void AddCell(std::string& builder, std::string_view text, int width);
    // `url` is escaped for the attribute.
    static void AddImage(std::string& builder, std::string_view url);
    // `text` is HTML.
    static void AddParagraph(std::string& builder, std::string_view text);
};

}  // namespace Persistence
