#pragma once
// The reply of the price-list endpoint: one entry per item number of a country.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Pricing {

struct PricelistData {
    struct Product {
        // The display name in the country's language, used as the order-line text.
        std::string name;
        int ID = 0;
        int countryID = 0;
        // Compared by exact, case-sensitive equality.
        std::string number;
        // Whole currency units.
        int price = 0;
        // When set, shown instead of the item number.
        std::string sap;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("name", name);
            visitor("ID", ID);
            visitor("countryID", countryID);
            visitor("number", number);
            visitor("price", price);
            visitor("sap", sap);
        }
    };

    std::vector<Product> item;
    // The list's version; absent from older servers' replies, then empty.
    std::string date;
    std::string digest;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("item", item);
        visitor("date", date);
        visitor("digest", digest);
    }
};

}  // namespace Pricing
