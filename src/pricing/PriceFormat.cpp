/*
 * Writes whole amounts as text in two steps: GroupedNumber builds the digits from right to left
 * with the locale's separators, and FormatPrice puts that text into the currency format.
 */
#include "pricing/PriceFormat.h"

#include <climits>
#include <cstdlib>

#include "core/DeviceLocale.h"

namespace Pricing {

std::string PriceFormat::GroupedNumber(int amount) {
    const auto& numbers =
        std::use_facet<std::numpunct<char>>(StandardConfigurator::DeviceLocale::Get());
    std::string grouping = numbers.grouping();
    char separator = numbers.thousands_sep();
    if (grouping.empty() || grouping[0] <= 0) {
        grouping = "\3";
        separator = ',';
    }
    // Digits of the magnitude, least significant first; long long keeps INT_MIN whole.
    long long magnitude = std::llabs(static_cast<long long>(amount));
    std::string reversed;
    std::size_t group = 0;
    int inGroup = 0;
    // Runs at least once, so that 0 gives "0".
    do {
        const int size = static_cast<unsigned char>(grouping[group]);
        // The separator is written just before the digit that follows a full group, so 123 gets
        // none in front. CHAR_MAX in a grouping means that no further groups follow.
        if (size > 0 && size != CHAR_MAX && inGroup == size) {
            reversed.push_back(separator);
            inGroup = 0;
            // The last size repeats for the remaining digits: grouping "\3\2" writes 1234567 as
            // 12,34,567.
            if (group + 1 < grouping.size()) {
                ++group;
            }
        }
        reversed.push_back(static_cast<char>('0' + magnitude % 10));
        ++inGroup;
        magnitude /= 10;
    } while (magnitude > 0);
    if (amount < 0) {
        reversed.push_back('-');
    }
    return {reversed.rbegin(), reversed.rend()};
}

std::string PriceFormat::FormatPrice(int price, std::string_view valuta) {
    const std::string amount = GroupedNumber(price);
    const std::size_t hash = valuta.find('#');
    if (hash == std::string_view::npos) {
        return amount + std::string(valuta);
    }
    // Every "#", as a text replacement does.
    std::string text;
    std::size_t from = 0;
    for (std::size_t at = hash; at != std::string_view::npos; at = valuta.find('#', from)) {
        // Copies the text between the previous "#" and this one: "kr #,-" with 1234 gives "kr
        // 1,234,-" where the separator is a comma.
        text.append(valuta.substr(from, at - from));
        text += amount;
        from = at + 1;
    }
    text.append(valuta.substr(from));
    return text;
}

}  // namespace Pricing
