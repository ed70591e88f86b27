/*
 * Keeps one dealer asset as the shared instance, builds the request for its data and looks up
 * series in the reply. Enable has to run before GetInstance or IsVAMO can find a dealer. The email
 * field ties the parts together: it is sent with the request and compared by IsVAMO. Lookups give
 * null until a reply has been stored in data.
 */
#include "server/Dealer.h"

#include <cctype>
#include <utility>

#include "platform/codec/AsciiText.h"
#include "platform/log/Log.h"
#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

namespace Server {

Engine::Ref<Dealer> Dealer::instance;

// Because email is cleared here, an identity has to be set after this call, not before it.
void Dealer::Enable(DealerIdentities identities_) {
    identities = std::move(identities_);
    email.clear();
    instance = this;
    Engine::Log::Message("<color=lightblue>Dealer initialized</color>", this);
}

Dealer* Dealer::GetInstance() {
    Dealer* dealer = instance.Get();
    if (dealer == nullptr) {
        Engine::Log::Message("Dealer hasn't been initialized yet");
    }
    return dealer;
}

// Only email is lowercased, so retailerDealerId must be configured in lower case: "Shop-DK"
// matches "shop-dk". The empty checks keep an empty email, the default dealer, from matching an
// identity that is not set.
bool Dealer::IsVAMO() {
    const Dealer* dealer = GetInstance();
    if (dealer == nullptr) {
        return false;
    }
    const DealerIdentities& known = dealer->identities;
    if (!known.retailerDealerId.empty() &&
        Engine::ToLowerAscii(dealer->email) == known.retailerDealerId) {
        return true;
    }
    return !known.developerTestIdentity.empty() && dealer->email == known.developerTestIdentity;
}

std::string Dealer::Url(const ServerSession& session) const {
    return session.EndpointUrl("app/getDealer.aspx");
}

Ostrum::ServerUtilities::WWWFormPlus Dealer::GetWWWForm(const ServerSession& session) {
    using Ostrum::ServerUtilities::RequestEnvelope;
    // Read once and used for both tokenID and token, so the two fields agree.
    const std::string nonce = Ostrum::ServerUtilities::RequestNonce::CurrentLongDate();
    Ostrum::ServerUtilities::WWWFormPlus form;
    form.AddField("tokenID", std::string_view(nonce));
    form.AddField("dealerEmail", std::string_view(email));
    form.AddField("token",
                  std::string_view(RequestEnvelope::Token(nonce, session.settings.requestSecret)));
    return form;
}

void Dealer::Download(Engine::World& world, FailHandler onFail, SuccessHandler onSuccess,
                      ProgressHandler onProgress) {
    const Engine::Ref<Dealer> self(this);
    Engine::World* where = &world;
    ServerDataObjectOf::Download(
        world, std::move(onFail),
        [self, where, onSuccess = std::move(onSuccess)] {
            // With the dealer or its data gone there are no pictures to fetch, but onSuccess still
            // runs so that the caller is not left waiting.
            if (!self || !self->data) {
                if (onSuccess) {
                    onSuccess();
                }
                return;
            }
            self->data->DownloadTexture(*where, onSuccess);
        },
        std::move(onProgress));
}

// The pointer leads into the stored reply, so do not keep it across a new download;
// Series::SetCurrent stores a copy.
const Dealer::Series* Dealer::GetSeriesByID(int serieId) const {
    if (data) {
        for (const Series& series : data->series) {
            if (series.serieID == serieId) {
                return &series;
            }
        }
    }
    return nullptr;
}

const Dealer::Series* Dealer::GetSeriesByProductKey(const std::string& productKey) const {
    if (!data) {
        return nullptr;
    }
    for (const Series& series : data->series) {
        for (const DealerData::Category& category : series.categories) {
            for (const DealerData::Product& product : category.products) {
                if (product.key == productKey) {
                    return &series;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace Server
