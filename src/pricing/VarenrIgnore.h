#pragma once
// Marks a product that is never priced.

#include <optional>
#include <string>

#include "pricing/Varenr.h"

namespace Pricing {

class VarenrIgnore : public Varenr {
    KORVAN_OBJECT(VarenrIgnore, Varenr)
public:
    [[nodiscard]] std::optional<std::string> GetValue(const Materials& hMaterials) override;
};

}  // namespace Pricing
