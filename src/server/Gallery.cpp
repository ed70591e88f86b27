/*
 * Supplies the address and the signed form of the scene gallery request. The dealer instance is
 * looked up on each call, so a form reflects the dealer at the time it is built.
 */
#include "server/Gallery.h"

#include "server/Dealer.h"
#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

namespace Server {

std::string Gallery::Url(const ServerSession& session) const {
    return session.EndpointUrl("app/getSceneGallery.aspx");
}

Ostrum::ServerUtilities::WWWFormPlus Gallery::GetWWWForm(const ServerSession& session) {
    Ostrum::ServerUtilities::WWWFormPlus form;
    Ostrum::ServerUtilities::RequestEnvelope::Sign(
        form, Ostrum::ServerUtilities::RequestNonce::NewGuid(), session.settings.requestSecret);
    const Dealer* dealer = Dealer::GetInstance();
    // Without a dealer instance the field is still added, with an empty text. The temporary string
    // lives until AddField returns, which keeps the view valid during the call.
    form.AddField("dealer", std::string_view(dealer != nullptr ? dealer->email : std::string()));
    return form;
}

}  // namespace Server
