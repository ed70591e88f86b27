/*
 * Requests one country's price list and answers lookups by item number from the downloaded data.
 * FindPriceProduct does the search, GetPriceProduct adds the warning, and GetPrice reduces the
 * result to a number. Before a download the lookups find nothing and the version is unknown, so
 * countryId has to be set and the data fetched first.
 */
#include "pricing/Pricelist.h"

#include "platform/log/Log.h"
#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

using namespace Server;

namespace Pricing {

namespace {

constexpr const char* notAvailable = "n/a";

}  // namespace

void Pricelist::VisitFields(Engine::FieldVisitor& visitor) {
    ServerDataObjectOf::VisitFields(visitor);
    visitor("countryId", countryId);
}

std::string Pricelist::Url(const ServerSession& session) const {
    return session.EndpointUrl("app/getPricelist.aspx");
}

Ostrum::ServerUtilities::WWWFormPlus Pricelist::GetWWWForm(const ServerSession& session) {
    Ostrum::ServerUtilities::WWWFormPlus form;
    Ostrum::ServerUtilities::RequestEnvelope::Sign(
        form, Ostrum::ServerUtilities::RequestNonce::NewGuid(), session.settings.requestSecret);
    form.AddField("countryID", countryId);
    return form;
}

const Pricelist::Product* Pricelist::FindPriceProduct(const std::string& varenr) const {
    if (varenr == notAvailable || !data) {
        return nullptr;
    }
    for (const Product& product : data->item) {
        if (product.number == varenr) {
            // Points into the downloaded list, so it must not be kept once `data` is replaced or
            // its items change.
            return &product;
        }
    }
    return nullptr;
}

const Pricelist::Product* Pricelist::GetPriceProduct(const std::string& varenr) const {
    const Product* product = FindPriceProduct(varenr);
    // FindPriceProduct gives null for "n/a" as well, so the marker is tested again to keep it out
    // of the log.
    if (product == nullptr && varenr != notAvailable) {
        Engine::Log::Warning("No price found for varenr: " + varenr, this);
    }
    return product;
}

PricelistVersion Pricelist::Version() const {
    return data ? PricelistVersion{data->date, data->digest} : PricelistVersion{};
}

int Pricelist::GetPrice(const std::string& varenr) const {
    const Product* product = GetPriceProduct(varenr);
    // A result of 0 can mean a missing entry or a listed price of 0; callers that must tell them
    // apart need the product itself.
    return product != nullptr ? product->price : 0;
}

}  // namespace Pricing
