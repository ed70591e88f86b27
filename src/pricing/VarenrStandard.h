#pragma once
// The common item number: a prefix chosen by the finish's price group, the finish id and the
// product's unique part.

#include <optional>
#include <string>

#include "pricing/Varenr.h"

namespace Pricing {

class VarenrStandard : public Varenr {
    KORVAN_OBJECT(VarenrStandard, Varenr)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    int contains = 1;
    std::string p1 = "39";
    std::string p2 = "31";
    std::string p3 = "39";
    std::string p4 = "39";
    std::string unique = "0000";

    [[nodiscard]] std::optional<std::string> GetValue(const Materials& hMaterials) override;
    int GetBundleAmount() override { return contains; }

    // The unique part an object name gives ("shelf_12" gives "0012"); none when the text after
    // the last "_" is longer than 4 characters or not a number.
    [[nodiscard]] static std::optional<std::string> UniqueFromName(const std::string& objectName);
    // Run by authoring tools when the rule is added to an asset, never at run time.
    void ApplyAuthoringDefaults();
};

}  // namespace Pricing
