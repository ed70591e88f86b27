#include "pricing/KorvanProductOverview.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/Log.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "pricing/DriverWarningMarker.h"
#include "pricing/Kolli.h"
#include "pricing/Pricelist.h"

using namespace Furniture;

namespace Pricing {

namespace {

// Back to the start of a run: the user's driver, fader and doorstop counts.
const bool processStateRegistered = Engine::ProcessState::Register([] {
    KorvanProductOverview::SetDriverCountOffset(0);
    KorvanProductOverview::SetFaderCountOffset(0);
    KorvanProductOverview::SetDoorstopCountOffset(0);
    KorvanProductOverview::nonSceneProductCounts().clear();
});

}  // namespace

int KorvanProductOverview::driverCount = 0;
int KorvanProductOverview::faderCount = 0;
int KorvanProductOverview::doorstopCount = 0;
std::shared_ptr<KorvanProductOverview::HProduct> KorvanProductOverview::driverLine;
std::shared_ptr<KorvanProductOverview::HProduct> KorvanProductOverview::faderLine;
std::shared_ptr<KorvanProductOverview::HProduct> KorvanProductOverview::doorstopLine;

namespace {

constexpr const char* notPriced = "n/a";

[[nodiscard]] bool SameFinishes(const KorvanProduct::Materials& a,
                                const KorvanProduct::Materials& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Get() != b[i].Get())
            return false;
    }
    return true;
}

}  // namespace

KorvanProductOverview::KorvanProductOverview(const std::vector<KorvanProduct*>& list,
                                             const GetID& getID, const GetPrice& getPrice,
                                             const GetBundleCount& getBundleCount,
                                             KorvanProduct* driver, KorvanProduct* fader,
                                             KorvanProduct* /*doorstop*/,
                                             const Pricelist* pricelist) {
    Build(list, getID, getPrice, getBundleCount, driver, fader, pricelist);
}

KorvanProductOverview::KorvanProductOverview(const GetID& getID, const GetPrice& getPrice,
                                             const GetBundleCount& getBundleCount,
                                             KorvanProduct* driver, KorvanProduct* fader,
                                             KorvanProduct* /*doorstop*/,
                                             const Pricelist* pricelist) {
    Build(StandardConfigurator::Product::AllOf<KorvanProduct>(), getID, getPrice, getBundleCount,
          driver, fader, pricelist);
}

std::vector<KorvanProduct*> KorvanProductOverview::PricedSceneProducts(ItemNumbers* numbers) {
    std::vector<KorvanProduct*> list;
    const std::vector<KorvanProduct*> all = StandardConfigurator::Product::AllOf<KorvanProduct>();
    if (numbers != nullptr)
        numbers->reserve(all.size());
    for (KorvanProduct* furniture : all) {
        if (!furniture->IsActiveAndEnabled())
            continue;
        std::string number = furniture->GetVarenr();
        if (number == notPriced)
            continue;
        list.push_back(furniture);
        if (numbers != nullptr)
            numbers->emplace(furniture, std::move(number));
    }

    // Every pair is collected first, so a product dropped as included still brings its own.
    std::vector<IncludedProduct> pairs;
    for (KorvanProduct* product : list) {
        KorvanProduct::IncludedProducts included = product->GetIncludedProducts();
        while (std::optional<IncludedProduct> pair = included.Next())
            pairs.push_back(std::move(*pair));
    }
    if (pairs.empty())
        return list;

    // Per template, its products in list order and how many at the front are dropped already:
    // a room of a thousand cabinets drops a thousand leg sets, and each search starts past
    // those gone before it.
    struct Candidates {
        std::vector<std::size_t> indices;
        std::size_t droppedFront = 0;
    };
    std::unordered_map<const StandardConfigurator::Product*, Candidates> byTemplate;
    for (std::size_t i = 0; i < list.size(); ++i)
        byTemplate[list[i]->sourceTemplate.Get()].indices.push_back(i);
    std::vector<bool> dropped(list.size(), false);
    for (const IncludedProduct& pair : pairs) {
        const auto found = byTemplate.find(pair.product);
        if (pair.product == nullptr || found == byTemplate.end())
            continue;
        Candidates& candidates = found->second;
        for (std::size_t k = candidates.droppedFront; k < candidates.indices.size(); ++k) {
            const std::size_t i = candidates.indices[k];
            if (dropped[i] ||
                (pair.hMaterials && !SameFinishes(*pair.hMaterials, list[i]->hMaterials)))
                continue;
            dropped[i] = true;
            break;
        }
        while (candidates.droppedFront < candidates.indices.size() &&
               dropped[candidates.indices[candidates.droppedFront]])
            ++candidates.droppedFront;
    }
    std::vector<KorvanProduct*> kept;
    kept.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!dropped[i])
            kept.push_back(list[i]);
    }
    return kept;
}

KorvanProductOverview KorvanProductOverview::OfScene(const Pricelist* pricelist,
                                                     KorvanProduct* driver, KorvanProduct* fader,
                                                     KorvanProduct* doorstop) {
    // Asked once per product: a set's number walks its support's whole tree, and the line's
    // id and price both need it.
    auto numbers = std::make_shared<ItemNumbers>();
    std::vector<KorvanProduct*> priced = PricedSceneProducts(numbers.get());
    const GetID varenr = [numbers](KorvanProduct& product) {
        auto found = numbers->find(&product);
        if (found == numbers->end())
            found = numbers->emplace(&product, product.GetVarenr()).first;
        return found->second;
    };
    const GetPrice price = [pricelist, varenr](KorvanProduct& product) {
        return pricelist != nullptr ? pricelist->GetPrice(varenr(product)) : 0;
    };
    const GetBundleCount bundleCount = [](KorvanProduct& product) {
        return product.GetBundleCount();
    };
    return KorvanProductOverview(priced, varenr, price, bundleCount, driver, fader, doorstop,
                                 pricelist);
}

int KorvanProductOverview::GetTotalPrice() {
    totalPrice = 0;
    for (const Line& line : products)
        totalPrice += line->totalPrice();
    return totalPrice;
}

std::map<const KorvanProduct*, int>& KorvanProductOverview::nonSceneProductCounts() {
    static std::map<const KorvanProduct*, int> counts;
    return counts;
}

void KorvanProductOverview::SetDriverCountOffset(int value) {
    driverCount = std::max(0, value);
}

void KorvanProductOverview::SetFaderCountOffset(int value) {
    faderCount = std::clamp(value, 0, driverCount);
}

void KorvanProductOverview::SetDoorstopCountOffset(int value) {
    doorstopCount = std::max(0, value);
}

void KorvanProductOverview::SetExtraData(HProduct& overviewProduct,
                                         KorvanProduct& referenceProduct) {
    overviewProduct.iconAtlas = referenceProduct.icon.atlas;
    overviewProduct.iconSprite = referenceProduct.icon.spriteName;
    overviewProduct.reference = &referenceProduct;
}

void KorvanProductOverview::Build(const std::vector<KorvanProduct*>& list, const GetID& getID,
                                  const GetPrice& getPrice, const GetBundleCount& getBundleCount,
                                  KorvanProduct* driver, KorvanProduct* fader,
                                  const Pricelist* pricelist) {
    Group(list, getID, getPrice);
    AddDriverLines(list, getID, getPrice, driver, fader);
    CountBundles(getBundleCount);
    TakeOffFreeItems();
    FormPackages(pricelist);
    GetTotalPrice();
}

void KorvanProductOverview::AddDriverLines(const std::vector<KorvanProduct*>& list,
                                           const GetID& getID, const GetPrice& getPrice,
                                           KorvanProduct* driver, KorvanProduct* fader) {
    // The world's markers are few and listed by type; asking each of thousands of products for
    // one would look through all their components.
    Engine::World* world = nullptr;
    for (const KorvanProduct* product : list) {
        if (product != nullptr && (world = product->GetWorld()) != nullptr)
            break;
    }
    std::unordered_set<const Engine::SceneObject*> marked;
    if (world != nullptr) {
        for (DriverWarningMarker* marker : world->FindAll<DriverWarningMarker>(true)) {
            if (const auto* component = dynamic_cast<const Engine::Component*>(marker))
                marked.insert(&component->GetObject());
        }
    }
    hasDrivers = std::any_of(list.begin(), list.end(), [&](const KorvanProduct* product) {
        if (product == nullptr)
            return false;
        if (product->GetWorld() == world)
            return marked.count(&product->GetObject()) != 0;
        return product->GetComponent<DriverWarningMarker>() != nullptr;
    });
    if (!hasDrivers)
        return;
    const auto lineOf = [&](KorvanProduct* product, int count, const char* what) {
        if (product == nullptr) {
            Engine::Log::Warning(std::string("KorvanProductOverview: no ") + what +
                                 " product to list the user's " + what + "s with");
            return std::shared_ptr<HProduct>();
        }
        auto line = std::make_shared<HProduct>();
        line->id = getID(*product);
        line->count = count;
        line->singlePrice = getPrice(*product);
        line->iconAtlas = product->icon.atlas;
        line->iconSprite = product->icon.spriteName;
        products.push_back(line);
        return line;
    };
    driverLine = lineOf(driver, driverCount, "driver");
    faderLine = lineOf(fader, faderCount, "fader");
}

void KorvanProductOverview::CountBundles(const GetBundleCount& getBundleCount) {
    for (const Line& line : products) {
        if (!line->reference)
            continue;
        // A set size below 1 is broken data; counting each product on its own keeps the order
        // whole instead of dividing by zero.
        const int bundle = std::max(1, getBundleCount(*line->reference));
        line->count = (line->count + bundle - 1) / bundle;
    }
}

void KorvanProductOverview::TakeOffFreeItems() {
    const std::vector<Line> snapshot = products;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const HProduct& giver = **it;
        if (!giver.reference || giver.reference->extraFreeVarenr.empty() ||
            std::find(products.begin(), products.end(), *it) == products.end())
            continue;
        const int units = giver.count;
        const std::vector<std::string>& free = giver.reference->extraFreeVarenr;
        for (int unit = 0; unit < units; ++unit) {
            for (const std::string& id : free) {
                const auto taken = std::find_if(products.begin(), products.end(),
                                                [&id](const Line& line) { return line->id == id; });
                if (taken == products.end())
                    continue;
                // Also a line that had no units (a driver line at 0) goes rather than turning
                // negative.
                if (--(*taken)->count <= 0)
                    products.erase(taken);
            }
        }
    }
}

void KorvanProductOverview::FormPackages(const Pricelist* pricelist) {
    std::vector<Kolli*> rules;
    for (const Engine::Ref<Kolli>& rule : Kolli::all()) {
        if (rule && rule->enabled)
            rules.push_back(rule.Get());
    }
    std::stable_sort(rules.begin(), rules.end(),
                     [](const Kolli* a, const Kolli* b) { return a->amount > b->amount; });
    for (Kolli* rule : rules) {
        std::vector<Line> matching;
        for (const Line& line : products) {
            if (rule->Match(line->id))
                matching.push_back(line);
        }
        for (const Line& line : matching) {
            const int n = rule->amount == 0    ? 0
                          : rule->amount == -1 ? -line->count
                                               : line->count / rule->amount;
            // A rule that forms nothing leaves its lines as they are, empty ones included.
            if (n == 0)
                continue;
            if (n > 0) {
                auto package = std::make_shared<HProduct>();
                package->id = rule->Replace(line->id);
                package->count = n;
                package->singlePrice = pricelist != nullptr ? pricelist->GetPrice(package->id) : 0;
                package->iconAtlas = rule->icon.atlas;
                package->iconSprite = rule->icon.spriteName;
                products.push_back(std::move(package));
            }
            line->count -= n * rule->amount;
            if (line->count <= 0)
                RemoveLine(line.get());
        }
    }
}

void KorvanProductOverview::RemoveLine(const HProduct* line) {
    const auto found = std::find_if(products.begin(), products.end(),
                                    [line](const Line& each) { return each.get() == line; });
    if (found != products.end())
        products.erase(found);
}

}  // namespace Pricing
