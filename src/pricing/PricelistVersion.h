#pragma once
// Which price list a quote was priced from: the day its prices took effect and a digest of its
// entries, both as the server sent them. Empty for a server that sends neither.

#include <string>

#include "platform/reflect/FieldVisitor.h"

namespace Pricing {

struct PricelistVersion {
    // YYYY-MM-DD; shown to the customer, never compared.
    std::string date;
    // Two lists with the same digest price every item number alike.
    std::string digest;

    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor("date", date);
        visitor("digest", digest);
    }

    [[nodiscard]] bool IsKnown() const { return !digest.empty(); }
    // Only two known versions can be told apart; an unknown one differs from nothing.
    [[nodiscard]] bool DiffersFrom(const PricelistVersion& other) const {
        return IsKnown() && other.IsKnown() && digest != other.digest;
    }
};

}  // namespace Pricing
