/*
 * Downloads the country list through a signed form and then applies the country picked at
 * start-up. Download wraps the caller's success handler so that ChooseLanguageAndDealer runs
 * first, and the caller already finds the new language and dealer identity in place. Both come
 * from FindCountry, looked up by the price list's countryId. A missing reference is logged and
 * leaves its part undone.
 */
#include "ui/Countries.h"

#include <utility>

#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "platform/log/Log.h"
#include "pricing/Pricelist.h"
#include "server/Dealer.h"
#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

using namespace Dvar;
using namespace Server;

namespace Ui {

void Countries::VisitFields(Engine::FieldVisitor& visitor) {
    ServerDataObjectOf::VisitFields(visitor);
    visitor("pricelist", pricelist);
    visitor("dealer", dealer);
}

std::string Countries::Url(const ServerSession& session) const {
    return session.EndpointUrl("app/getCountries.aspx");
}

Ostrum::ServerUtilities::WWWFormPlus Countries::GetWWWForm(const ServerSession& session) {
    Ostrum::ServerUtilities::WWWFormPlus form;
    // The nonce is a new GUID for each form, so no two requests carry the same one.
    Ostrum::ServerUtilities::RequestEnvelope::Sign(
        form, Ostrum::ServerUtilities::RequestNonce::NewGuid(), session.settings.requestSecret);
    return form;
}

void Countries::Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                         ProgressHandler onProgress) {
    // The answer may arrive later, so the handler holds a Ref and tests it before use. onSuccess
    // runs even if this object is gone by then.
    const Engine::Ref<Countries> self(this);
    const ServerSession* session = &ServerSession::Of(world);
    ServerDataObjectOf::Download(
        world, std::move(onFail),
        [self, session, onSuccess = std::move(onSuccess)] {
            if (self) {
                self->ChooseLanguageAndDealer(*session);
            }
            if (onSuccess) {
                onSuccess();
            }
        },
        std::move(onProgress));
}

void Countries::ChooseLanguageAndDealer(const ServerSession& session) {
    if (!pricelist) {
        Engine::Log::Error(
            "Countries::Download(): the pricelist reference is empty, so the chosen country is "
            "unknown; the language and dealer are left as they were. Set \"pricelist\" in the "
            "asset",
            this);
        return;
    }
    const int countryId = pricelist->countryId;
    if (DVarContainer* container = DVar::GetContainer()) {
        container->languageID = GetLanguageID(countryId);
    }
    if (!dealer) {
        Engine::Log::Error(
            "Countries::Download(): the dealer reference is empty, so no dealer identity was "
            "chosen. Set \"dealer\" in the asset",
            this);
        return;
    }
    // A dealer named by the page wins over the country's default. The email field takes either:
    // with dealerID "D7" it becomes "D7", with an empty one the country's dealerMail.
    const std::string& pageDealer = session.pageIds.dealerID;
    dealer->email = pageDealer.empty() ? GetDealerEmail(countryId) : pageDealer;
}

const Countries::Country* Countries::FindCountry(int countryID) const {
    if (data) {
        for (const Country& country : data->country) {
            if (country.ID == countryID) {
                return &country;
            }
        }
    }
    // Reached as well when nothing is downloaded yet, since data is then null.
    Engine::Log::Warning("No country found with ID " + std::to_string(countryID), this);
    return nullptr;
}

int Countries::GetLanguageID(int countryID) const {
    const Country* country = FindCountry(countryID);
    return country != nullptr ? country->languageID : -1;
}

std::string Countries::GetDealerEmail(int countryID) const {
    const Country* country = FindCountry(countryID);
    return country != nullptr ? country->dealerMail : std::string();
}

}  // namespace Ui
