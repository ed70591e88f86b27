#pragma once
// A per-finish item number with a second table for the mirrored product.

#include <vector>

#include "pricing/VarenrFixedAlt.h"

namespace Pricing {

class VarenrFixedAltFlippable : public VarenrFixedAlt {
    KORVAN_OBJECT(VarenrFixedAltFlippable, VarenrFixedAlt)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Product> flippedProducts{Product{}};

protected:
    [[nodiscard]] const std::vector<Product>& Entries() const override;
};

}  // namespace Pricing
