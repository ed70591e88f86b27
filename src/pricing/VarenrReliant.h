#pragma once
// An item number that depends on which product occupies one of the product's snap points, and
// on the finish.

#include <optional>
#include <string>
#include <vector>

#include "core/SnapPoint.h"
#include "pricing/VarenrFixedAlt.h"

namespace Pricing {

class VarenrReliant : public Varenr {
    KORVAN_OBJECT(VarenrReliant, Varenr)
public:
    using Product = VarenrFixedAlt::Product;
    // The item numbers per finish while a product of `pointProduct` occupies the point.
    struct ProductGroup {
        Engine::Ref<Furniture::KorvanProduct> pointProduct;
        std::vector<Product> products{Product{}};

        void VisitFields(Engine::FieldVisitor& visitor);
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    Engine::Ref<StandardConfigurator::SnapPoint> point;
    std::vector<ProductGroup> products{ProductGroup{}};

    [[nodiscard]] std::optional<std::string> GetValue(const Materials& hMaterials) override;
};

}  // namespace Pricing
