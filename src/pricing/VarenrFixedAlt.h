#pragma once
// An authored item number per finish; a hidden product is not priced.

#include <optional>
#include <string>
#include <vector>

#include "pricing/Varenr.h"

namespace Pricing {

class VarenrFixedAlt : public Varenr {
    KORVAN_OBJECT(VarenrFixedAlt, Varenr)
public:
    // The item number of one finish.
    struct Product {
        std::string varenr = "00000000";
        Engine::Ref<Furniture::KorvanMaterial> hMaterial;

        void VisitFields(Engine::FieldVisitor& visitor);
    };

    void VisitFields(Engine::FieldVisitor& visitor) override;

    std::vector<Product> products{Product{}};

    [[nodiscard]] std::optional<std::string> GetValue(const Materials& hMaterials) override;

    // The varenr of the first entry for that finish.
    [[nodiscard]] static std::optional<std::string> Lookup(const std::vector<Product>& entries,
                                                           const Furniture::KorvanMaterial* finish);

protected:
    [[nodiscard]] virtual const std::vector<Product>& Entries() const { return products; }
};

}  // namespace Pricing
