#pragma once
// The prices of one country: for every item number its display name, price and SAP number. The
// only source of prices once downloaded.

#include <string>

#include "pricing/PricelistData.h"
#include "pricing/PricelistVersion.h"
#include "server/ServerDataObjectOf.h"

namespace Pricing {

class Pricelist final : public Server::ServerDataObjectOf<PricelistData> {
    KORVAN_OBJECT(Pricelist, Server::ServerDataObjectOf<PricelistData>)
public:
    using Product = PricelistData::Product;

    // The country whose prices are requested; the start-up flow sets it before the download.
    int countryId = 1;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    [[nodiscard]] std::string Url(const ServerSession& session) const override;
    // Signed with a GUID, then `countryID`.
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) override;

    // The first entry of this item number; "n/a" gives none silently, a missing entry logs
    // "No price found for varenr: <varenr>".
    [[nodiscard]] const Product* GetPriceProduct(const std::string& varenr) const;
    // As GetPriceProduct, without the warning, for callers that have already reported the
    // number.
    [[nodiscard]] const Product* FindPriceProduct(const std::string& varenr) const;
    // As GetPriceProduct; 0 where it gives none.
    [[nodiscard]] int GetPrice(const std::string& varenr) const;
    // The downloaded list's date and digest; unknown before a download.
    [[nodiscard]] PricelistVersion Version() const;
};

}  // namespace Pricing
