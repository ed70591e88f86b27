/*
 * Prints an order overview as a text table with a heading, a row per line and a total. Text
 * columns are padded by hand through `Padded`, because stream widths count bytes, while the
 * numbers use `std::setw`.
 */
#include "OrderReport.h"

#include <iomanip>
#include <ostream>

#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"

using namespace Pricing;

namespace {

constexpr int kNumberWidth = 10;
constexpr int kNameWidth = 44;
constexpr int kAmountWidth = 8;

// Characters, not bytes: Danish names carry letters of two bytes.
[[nodiscard]] std::size_t Printed(const std::string& text) {
    std::size_t count = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx, so those are not
    // counted: "Bænk" is five bytes but counts as 4.
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Text that fills or exceeds the column is not cut but gets one space, which shifts the rest of
// its row. The test also keeps the unsigned subtraction from wrapping.
[[nodiscard]] std::string Padded(const std::string& text, std::size_t width) {
    const std::size_t printed = Printed(text);
    return printed >= width ? text + " " : text + std::string(width - printed, ' ');
}

// The id "n/a" is not looked up. A line with neither a named entry nor a reference gets an empty
// name.
[[nodiscard]] std::string LineName(const KorvanOverviewLine& line, const Pricelist& pricelist) {
    if (line.id != "n/a") {
        if (const Pricelist::Product* entry = pricelist.GetPriceProduct(line.id);
            entry != nullptr && !entry->name.empty())
            return entry->name;
    }
    return line.reference ? line.reference->key.Value() : std::string();
}

}  // namespace

void WriteOrderReport(std::ostream& out, const KorvanProductOverview& overview,
                      const Pricelist& pricelist, int countryId) {
    out << "order for country " << countryId << ":\n"
        << "  " << Padded("item", kNumberWidth) << Padded("name", kNameWidth) << std::setw(6)
        << "count" << std::setw(kAmountWidth + 1) << "price" << std::setw(kAmountWidth + 1)
        << "total"
        << "\n";
    for (const KorvanProductOverview::Line& line : overview.products) {
        out << "  " << Padded(line->id, kNumberWidth)
            << Padded(LineName(*line, pricelist), kNameWidth) << std::setw(6) << line->count
            << std::setw(kAmountWidth + 1) << line->singlePrice << std::setw(kAmountWidth + 1)
            << line->totalPrice() << "\n";
    }
    // The label spans the first four columns, 10 + 44 + 6 + 9 = 69 characters, so the sum lands
    // under the line totals.
    out << "  " << Padded("total", kNumberWidth + kNameWidth + 6 + kAmountWidth + 1)
        << std::setw(kAmountWidth + 1) << overview.totalPrice << "\n";
}
