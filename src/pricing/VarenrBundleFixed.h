#pragma once
// A set rule with one authored item number per set size.

#include <optional>
#include <string>
#include <vector>

#include "pricing/VarenrBundle.h"

namespace Pricing {

class VarenrBundleFixed : public VarenrBundle {
    KORVAN_OBJECT(VarenrBundleFixed, VarenrBundle)
public:
    using BundleStatus = Pricing::BundleStatus;
    // The item number for sets of at most `amount` parts.
    struct Bundle {
        std::string varenr;
        int amount = 0;

        void VisitFields(Engine::FieldVisitor& visitor);
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Bundle> bundles{Bundle{}};

protected:
    [[nodiscard]] bool NeedsFinish() const override { return false; }
    [[nodiscard]] std::optional<std::string> FindBundle(
        const Furniture::KorvanMaterial* finish) override;
};

}  // namespace Pricing
