#pragma once
// How every price of the order is written: the amount grouped in thousands without decimals in
// the device's number format (DeviceLocale), placed into the currency format where its "#"
// stands.

#include <string>
#include <string_view>

namespace Pricing {

class PriceFormat {
public:
    // "#" in `valuta` is replaced by the grouped amount; a `valuta` without "#" follows it.
    [[nodiscard]] static std::string FormatPrice(int price, std::string_view valuta);
    // The amount with the thousands grouping of the number format and no decimals. A number
    // format without grouping (the C locale's) groups by three with ",", as the invariant one.
    [[nodiscard]] static std::string GroupedNumber(int amount);
};

}  // namespace Pricing
