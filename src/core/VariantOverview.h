#pragma once
// Groups products by variant key, keeping each group's base key and template; a generic
// grouping for product lines that distinguish variants, not used by the furniture layer.

#include <string>
#include <vector>

#include "core/Product.h"

namespace StandardConfigurator::Extras {

// A product that names its variant (the product with its options).
class IVariantKey {
public:
    virtual ~IVariantKey() = default;
    [[nodiscard]] virtual std::string GetVariantKey() = 0;
};

// A product that names its base product (the same product whatever its options).
class IBaseKey {
public:
    virtual ~IBaseKey() = default;
    [[nodiscard]] virtual std::string GetBaseKey() = 0;
};

// T: a Product implementing IVariantKey and IBaseKey.
template <class T>
class ProductOverview {
public:
    struct ProductGroup {
        std::string variantKey;
        std::string baseKey;
        std::vector<T*> references;
        // The first product's template, when that is a T.
        T* sourceTemplate = nullptr;

        [[nodiscard]] int Count() const { return static_cast<int>(references.size()); }
    };

    explicit ProductOverview(const std::vector<T*>& products) { Group(products); }
    // Every T of the registry.
    ProductOverview() { Group(Product::AllOf<T>()); }

    std::vector<ProductGroup> productGroups;

    // The type's name, a line break, then "<count>x<variant key>; " per group.
    [[nodiscard]] std::string ToString() const {
        std::string text = std::string(T::kTypeName) + "\n";
        for (const ProductGroup& group : productGroups)
            text += std::to_string(group.Count()) + "x" + group.variantKey + "; ";
        return text;
    }

private:
    void Group(const std::vector<T*>& products) {
        for (T* product : products) {
            if (product == nullptr)
                continue;
            const std::string key = product->GetVariantKey();
            ProductGroup* group = nullptr;
            for (ProductGroup& existing : productGroups) {
                if (existing.variantKey == key) {
                    group = &existing;
                    break;
                }
            }
            if (group == nullptr) {
                group = &productGroups.emplace_back();
                group->variantKey = key;
                group->baseKey = product->GetBaseKey();
                group->sourceTemplate = dynamic_cast<T*>(product->sourceTemplate.Get());
            }
            group->references.push_back(product);
        }
    }
};

}  // namespace StandardConfigurator::Extras
