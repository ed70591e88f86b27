#pragma once
// The countries with their language and default dealer. After a download it chooses the
// language of the dynamic texts and the dealer identity for the country picked at start-up.

#include <string>

#include "platform/reflect/Ref.h"
#include "server/CountriesData.h"
#include "server/ServerDataObjectOf.h"

namespace Server {
class Dealer;
}  // namespace Server

namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Ui {

class Countries final : public Server::ServerDataObjectOf<Server::CountriesData> {
    KORVAN_OBJECT(Countries, Server::ServerDataObjectOf<Server::CountriesData>)
public:
    using Country = Server::CountriesData::Country;
    using ServerDataObjectOf::Download;

    // The price list whose countryId is the country chosen at start-up.
    Engine::Ref<Pricing::Pricelist> pricelist;
    // The dealer whose identity the country decides.
    Engine::Ref<Server::Dealer> dealer;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    [[nodiscard]] std::string Url(const ServerSession& session) const override;
    [[nodiscard]] Ostrum::ServerUtilities::WWWFormPlus GetWWWForm(
        const ServerSession& session) override;
    void Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                  ProgressHandler onProgress) override;

    // Of the first country with this ID; none logs "No country found with ID <id>" and gives -1.
    [[nodiscard]] int GetLanguageID(int countryID) const;
    // Of the first country with this ID; none logs the same warning and gives the empty text.
    [[nodiscard]] std::string GetDealerEmail(int countryID) const;

private:
    [[nodiscard]] const Country* FindCountry(int countryID) const;
    void ChooseLanguageAndDealer(const ServerSession& session);
};

}  // namespace Ui
