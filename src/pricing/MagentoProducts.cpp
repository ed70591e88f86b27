/*
 * Writes order lines as text pairs of item number and count. The constructor copies number and
 * count from each line, but count() recognises the driver and fader lines by item number and then
 * answers with the user's current choice. Serialising therefore depends on static state of
 * KorvanProductOverview at that moment.
 */
#include "pricing/MagentoProducts.h"

#include "pricing/KorvanProductOverview.h"
#include "server/Dealer.h"

namespace Pricing {

MagentoProduct::MagentoProduct(std::string varenr_, int count_)
    : varenr(std::move(varenr_)), storedCount(count_) {}

int MagentoProduct::count() const {
    // The fader is asked first, so its count wins if both lines share an item number.
    if (const auto& fader = KorvanProductOverview::faderProduct(); fader && varenr == fader->id) {
        return KorvanProductOverview::faderCountOffset();
    }
    if (const auto& driver = KorvanProductOverview::driverProduct();
        driver && varenr == driver->id) {
        return KorvanProductOverview::driverCountOffset();
    }
    return storedCount;
}

MagentoProducts::MagentoProducts(const KorvanProductOverview& overview) {
    products.reserve(overview.products.size());
    for (const KorvanProductOverview::Line& line : overview.products) {
        products.emplace_back(line->id, line->count);
    }
}

std::string MagentoProducts::DealerPrefix() {
    const Server::Dealer* dealer = Server::Dealer::GetInstance();
    return dealer != nullptr && dealer->data ? dealer->data->productIdPrefix : std::string();
}

std::string MagentoProducts::SerializeToCSV(std::string_view small, std::string_view big) const {
    return SerializeToCSV(small, big, DealerPrefix());
}

std::string MagentoProducts::SerializeToCSV(std::string_view small, std::string_view big,
                                            std::string_view productIdPrefix,
                                            const Encode& encode) const {
    std::string text;
    for (const MagentoProduct& product : products) {
        const int count = product.count();
        if (count == 0) {
            continue;
        }
        // Tests the text rather than the position, so skipped products leave no stray separator:
        // counts A 2, B 0, C 1 with "," and ";" give "A,2;C,1".
        if (!text.empty()) {
            text.append(big);
        }
        // Despite its name, the prefix goes after the item number.
        std::string id = product.varenr + std::string(productIdPrefix);
        text += encode ? encode(id) : id;
        text.append(small);
        text += std::to_string(count);
    }
    return text;
}

}  // namespace Pricing
