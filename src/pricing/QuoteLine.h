#pragma once
// One order line as a quote stated it: what the customer was told the line costs, kept with a
// stored scene so a later price list can be held against it.

#include <string>

#include "platform/reflect/FieldVisitor.h"

namespace Pricing {

struct QuoteLine {
    std::string number;
    // The price list's name for the number; empty when the list had no entry.
    std::string name;
    int count = 0;
    // Whole currency units.
    int unitPrice = 0;
    int linePrice = 0;
    // The price list had an entry for the number.
    bool available = false;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("number", number);
        visitor("name", name);
        visitor("count", count);
        visitor("unitPrice", unitPrice);
        visitor("linePrice", linePrice);
        visitor("available", available);
    }
};

}  // namespace Pricing
