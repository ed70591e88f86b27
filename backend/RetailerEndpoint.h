#pragma once
// The retailer's basket check (GET api/korvanapi/validatebasket?ids=...): prices a basket of
// "item number|count" pairs, separated by ",", with the retailer's discounts.

#include "backend/FormFields.h"
#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

class RetailerEndpoint {
public:
    // `query` holds the address's decoded query parameters. Answers products (id, quantity,
    // productPrice, totalLinePrice), summary and errors (ids it could not price, with a reason).
    [[nodiscard]] static Reply ValidateBasket(const FormFields& query, ServerContext& context);
};

}  // namespace KorvanServer
