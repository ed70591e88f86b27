#pragma once
// A set rule whose item numbers are built like the common ones: prefix by price group, finish
// id, and the unique part of the bundle that fits.

#include <optional>
#include <string>
#include <vector>

#include "pricing/VarenrBundle.h"

namespace Pricing {

class VarenrBundleStandard : public VarenrBundle {
    KORVAN_OBJECT(VarenrBundleStandard, VarenrBundle)
public:
    using BundleStatus = Pricing::BundleStatus;
    // The unique part for sets of at most `amount` parts.
    struct Bundle {
        std::string p1 = "39";
        std::string p2 = "31";
        std::string p3 = "39";
        std::string p4 = "39";
        std::string unique = "0000";
        int amount = 0;

        void VisitFields(Engine::FieldVisitor& visitor);
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Bundle> bundles{Bundle{}};

protected:
    [[nodiscard]] std::optional<std::string> FindBundle(
        const Furniture::KorvanMaterial* finish) override;
};

}  // namespace Pricing
