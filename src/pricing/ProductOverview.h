#pragma once
// Counts products by an id into lines in order of first appearance, each with a unit price.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Product.h"

namespace Pricing {

// One line of an overview: how many products share an id, at what unit price.
struct ProductOverviewLine {
    std::string id;
    int count = 0;
    // Whole currency units.
    int singlePrice = 0;

    [[nodiscard]] int totalPrice() const { return count * singlePrice; }
};

// T1: the product type; T2: the line type, a ProductOverviewLine creatable without arguments.
// Lines are shared so that a caller may keep one and change its count in place.
template <class T1, class T2>
class ProductOverview {
public:
    using Product = ProductOverviewLine;
    using Line = std::shared_ptr<T2>;
    using GetID = std::function<std::string(T1&)>;
    using GetPrice = std::function<int(T1&)>;

    ProductOverview(const std::vector<T1*>& list, const GetID& getID, const GetPrice& getPrice) {
        Group(list, getID, getPrice);
    }
    // Every product of the registry that is a T1.
    ProductOverview(const GetID& getID, const GetPrice& getPrice) {
        Group(StandardConfigurator::Product::AllOf<T1>(), getID, getPrice);
    }
    virtual ~ProductOverview() = default;

    std::vector<Line> products;
    int totalPrice = 0;

protected:
    ProductOverview() = default;

    // Called once per line, when the first product of its id creates it.
    virtual void SetExtraData(T2& /*overviewProduct*/, T1& /*referenceProduct*/) {}

    // Kept out of the constructors' own work so that a derived overview's SetExtraData is the
    // one called.
    void Group(const std::vector<T1*>& list, const GetID& getID, const GetPrice& getPrice) {
        GroupBy(
            list, [&getID](std::size_t, T1& product) { return getID(product); },
            [&getPrice](const std::string&, T1& product) { return getPrice(product); });
    }
    // As Group, for callers that know the ids already: `idAt(i, product)` is the id of list[i],
    // and `priceOf(id, product)` the unit price of a new line.
    template <class IdAt, class PriceOf>
    void GroupBy(const std::vector<T1*>& list, const IdAt& idAt, const PriceOf& priceOf) {
        static_assert(std::is_base_of_v<ProductOverviewLine, T2>);
        std::unordered_map<std::string, T2*> byId;
        for (std::size_t i = 0; i < list.size(); ++i) {
            T1* product = list[i];
            if (product == nullptr)
                continue;
            // A reference where the caller keeps the ids, a temporary otherwise.
            const auto& id = idAt(i, *product);
            if (auto found = byId.find(id); found != byId.end()) {
                ++found->second->count;
                continue;
            }
            auto line = std::make_shared<T2>();
            line->id = id;
            line->count = 1;
            line->singlePrice = priceOf(line->id, *product);
            SetExtraData(*line, *product);
            byId.emplace(line->id, line.get());
            products.push_back(std::move(line));
        }
    }
};

}  // namespace Pricing
