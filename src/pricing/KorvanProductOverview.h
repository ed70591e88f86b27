#pragma once
// The furniture of the scene as order lines: one line per item number with bundles counted,
// free item numbers taken off, packages formed, and the user's LED drivers and faders.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "furniture/KorvanProduct.h"
#include "pricing/ProductOverview.h"

namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Pricing {

// An order line: its picture, and the first scene product of its item number (none for driver,
// fader and package lines).
struct KorvanOverviewLine : ProductOverviewLine {
    Engine::Ref<Engine::Atlas> iconAtlas;
    std::string iconSprite;
    Engine::Ref<Furniture::KorvanProduct> reference;
    bool nonSceneProduct = false;
};

class KorvanProductOverview : public ProductOverview<Furniture::KorvanProduct, KorvanOverviewLine> {
public:
    using HProduct = KorvanOverviewLine;
    using GetBundleCount = std::function<int(Furniture::KorvanProduct&)>;

    KorvanProductOverview(const std::vector<Furniture::KorvanProduct*>& list, const GetID& getID,
                          const GetPrice& getPrice, const GetBundleCount& getBundleCount,
                          Furniture::KorvanProduct* driver, Furniture::KorvanProduct* fader,
                          Furniture::KorvanProduct* doorstop, const Pricelist* pricelist);
    // Every furniture product of the registry, as it is.
    KorvanProductOverview(const GetID& getID, const GetPrice& getPrice,
                          const GetBundleCount& getBundleCount, Furniture::KorvanProduct* driver,
                          Furniture::KorvanProduct* fader, Furniture::KorvanProduct* doorstop,
                          const Pricelist* pricelist);

    // The products an order prices: active and enabled furniture whose item number is not
    // "n/a", in registry order, less one scene product for each product another one includes.
    [[nodiscard]] static std::vector<Furniture::KorvanProduct*> PricedSceneProducts();
    // The order of the scene as it stands: item numbers, bundle counts and prices from
    // `pricelist` (none prices every line 0).
    [[nodiscard]] static KorvanProductOverview OfScene(const Pricelist* pricelist,
                                                       Furniture::KorvanProduct* driver,
                                                       Furniture::KorvanProduct* fader,
                                                       Furniture::KorvanProduct* doorstop);

    // Sums the lines again, for callers that changed counts in place.
    int GetTotalPrice();

    // Some priced product carries LED lighting: the order has driver and fader lines.
    bool hasDrivers = false;
    // Nothing decides yet when a scene needs doorstops; always false.
    bool hasDoorstops = false;

    // The user's choices, shared by every overview for the whole run.
    [[nodiscard]] static int driverCountOffset() { return driverCount; }
    // Not below 0.
    static void SetDriverCountOffset(int value);
    [[nodiscard]] static int faderCountOffset() { return faderCount; }
    // Between 0 and the driver count: never more faders than drivers. Lowering the driver count
    // leaves the fader count to the caller.
    static void SetFaderCountOffset(int value);
    [[nodiscard]] static int doorstopCountOffset() { return doorstopCount; }
    static void SetDoorstopCountOffset(int value);

    // The driver and fader lines of the most recent overview that had drivers.
    [[nodiscard]] static const std::shared_ptr<HProduct>& driverProduct() { return driverLine; }
    [[nodiscard]] static const std::shared_ptr<HProduct>& faderProduct() { return faderLine; }
    // No overview creates a doorstop line yet.
    [[nodiscard]] static const std::shared_ptr<HProduct>& doorstopProduct() { return doorstopLine; }
    // How many of each product not in the scene the user added; no line of an overview reads
    // them yet.
    [[nodiscard]] static std::map<const Furniture::KorvanProduct*, int>& nonSceneProductCounts();

protected:
    void SetExtraData(HProduct& overviewProduct,
                      Furniture::KorvanProduct& referenceProduct) override;

private:
    // The priced products with each one's item number as it was asked for.
    struct PricedScene {
        std::vector<Furniture::KorvanProduct*> products;
        std::vector<std::string> numbers;
    };
    [[nodiscard]] static PricedScene PriceScene();
    KorvanProductOverview(const PricedScene& priced, Furniture::KorvanProduct* driver,
                          Furniture::KorvanProduct* fader, Furniture::KorvanProduct* doorstop,
                          const Pricelist* pricelist);

    void Build(const std::vector<Furniture::KorvanProduct*>& list, const GetID& getID,
               const GetPrice& getPrice, const GetBundleCount& getBundleCount,
               Furniture::KorvanProduct* driver, Furniture::KorvanProduct* fader,
               const Pricelist* pricelist);
    // Everything after grouping: driver lines, sets, free items, packages and the total.
    void Complete(const std::vector<Furniture::KorvanProduct*>& list, const GetID& getID,
                  const GetPrice& getPrice, const GetBundleCount& getBundleCount,
                  Furniture::KorvanProduct* driver, Furniture::KorvanProduct* fader,
                  const Pricelist* pricelist);
    void AddDriverLines(const std::vector<Furniture::KorvanProduct*>& list, const GetID& getID,
                        const GetPrice& getPrice, Furniture::KorvanProduct* driver,
                        Furniture::KorvanProduct* fader);
    void CountBundles(const GetBundleCount& getBundleCount);
    void TakeOffFreeItems();
    void FormPackages(const Pricelist* pricelist);
    void RemoveLine(const HProduct* line);

    static int driverCount;
    static int faderCount;
    static int doorstopCount;
    static std::shared_ptr<HProduct> driverLine;
    static std::shared_ptr<HProduct> faderLine;
    static std::shared_ptr<HProduct> doorstopLine;
};

}  // namespace Pricing
