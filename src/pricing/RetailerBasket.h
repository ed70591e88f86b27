#pragma once
// The retailer's reply to a basket check: its unit and line prices with discounts per item
// number, the basket's summary, and the item numbers it could not price.

#include <string>
#include <vector>

#include "platform/reflect/FieldVisitor.h"

namespace Pricing {

struct RetailerBasket {
    struct Amount {
        std::string currency;
        std::string displayValue;
        double value = 0;

        // The value truncated toward zero; an amount beyond the whole numbers of a price (or
        // not a number) is refused as 0 rather than turned into a wrong price.
        [[nodiscard]] int Whole() const;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("currency", currency);
            visitor("displayValue", displayValue);
            visitor("value", value);
        }
    };
    struct Price {
        Amount price;
        Amount discount;
        Amount priceBeforeDiscount;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("price", price);
            visitor("discount", discount);
            visitor("priceBeforeDiscount", priceBeforeDiscount);
        }
    };
    struct Product {
        // The item number as the retailer knows it.
        std::string id;
        int quantity = 0;
        Price productPrice;
        Price totalLinePrice;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("id", id);
            visitor("quantity", quantity);
            visitor("productPrice", productPrice);
            visitor("totalLinePrice", totalLinePrice);
        }
    };
    struct Summarys {
        Amount totalBeforeDiscount;
        Amount discount;
        Amount total;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("totalBeforeDiscount", totalBeforeDiscount);
            visitor("discount", discount);
            visitor("total", total);
        }
    };
    struct Error {
        std::string id;
        std::string reason;

        void VisitFields(Engine::FieldVisitor& visitor) {
            visitor("id", id);
            visitor("reason", reason);
        }
    };

    std::vector<Product> products;
    Summarys summary;
    std::vector<Error> errors;

    // The first product of this item number; none when the retailer did not price it.
    [[nodiscard]] const Product* Find(const std::string& number) const;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("products", products);
        visitor("summary", summary);
        visitor("errors", errors);
    }
};

}  // namespace Pricing
