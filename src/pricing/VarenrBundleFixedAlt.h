#pragma once
// A set rule with one authored item number per set size and finish.

#include <optional>
#include <string>
#include <vector>

#include "pricing/VarenrBundle.h"

namespace Pricing {

class VarenrBundleFixedAlt : public VarenrBundle {
    KORVAN_OBJECT(VarenrBundleFixedAlt, VarenrBundle)
public:
    using BundleStatus = Pricing::BundleStatus;
    // The item number for sets of at most `amount` parts in one finish.
    struct Bundle {
        std::string varenr;
        int amount = 0;
        Engine::Ref<Furniture::KorvanMaterial> hMaterial;

        void VisitFields(Engine::FieldVisitor& visitor);
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Bundle> bundles{Bundle{}};

protected:
    [[nodiscard]] bool CanBundle() override;
    [[nodiscard]] std::optional<std::string> FindBundle(
        const Furniture::KorvanMaterial* finish) override;
    [[nodiscard]] std::string MissingSuffix(const Furniture::KorvanMaterial* finish) const override;
};

}  // namespace Pricing
