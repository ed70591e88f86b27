#pragma once
// One authored item number, whatever the finish; a hidden product is not priced.

#include <optional>
#include <string>

#include "pricing/Varenr.h"

namespace Pricing {

class VarenrFixed : public Varenr {
    KORVAN_OBJECT(VarenrFixed, Varenr)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    int contains = 1;
    std::string varenr = "00000000";

    [[nodiscard]] std::optional<std::string> GetValue(const Materials& hMaterials) override;
    int GetBundleAmount() override { return contains; }
};

}  // namespace Pricing
