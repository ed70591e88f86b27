#pragma once
// The catalogue endpoints: countries, languages, dealer, scene gallery and price list. Each
// takes the request's form fields and answers the reply, with or without HTTP around it.

#include "backend/FormFields.h"
#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

class CatalogueEndpoints {
public:
    // app/getCountries.aspx: tokenID (GUID), token.
    [[nodiscard]] static Reply GetCountries(const FormFields& form, ServerContext& context);
    // app/getLanguages.aspx: tokenID (GUID), token.
    [[nodiscard]] static Reply GetLanguages(const FormFields& form, ServerContext& context);
    // app/getDealer.aspx: tokenID (long date), dealerEmail (empty for the default), token.
    [[nodiscard]] static Reply GetDealer(const FormFields& form, ServerContext& context);
    // app/getSceneGallery.aspx: tokenID (GUID), token, dealer.
    [[nodiscard]] static Reply GetSceneGallery(const FormFields& form, ServerContext& context);
    // app/getPricelist.aspx: tokenID (GUID), token, countryID.
    [[nodiscard]] static Reply GetPricelist(const FormFields& form, ServerContext& context);

private:
    // The price list of a country as the reply's bytes; GetPricelist answers it from the
    // context's cache.
    [[nodiscard]] static Reply PriceListReply(int countryID, const ServerContext& context);
};

}  // namespace KorvanServer
