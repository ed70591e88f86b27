/*
 * Supplies the address and the form of the language list request. The form holds just the
 * signature fields, made with a new GUID on each call.
 */
#include "server/Languages.h"

#include "server/RequestEnvelope.h"
#include "server/RequestNonce.h"

namespace Server {

std::string Languages::Url(const ServerSession& session) const {
    return session.EndpointUrl("app/getLanguages.aspx");
}

Ostrum::ServerUtilities::WWWFormPlus Languages::GetWWWForm(const ServerSession& session) {
    Ostrum::ServerUtilities::WWWFormPlus form;
    Ostrum::ServerUtilities::RequestEnvelope::Sign(
        form, Ostrum::ServerUtilities::RequestNonce::NewGuid(), session.settings.requestSecret);
    return form;
}

}  // namespace Server
