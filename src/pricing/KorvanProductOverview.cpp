/*
 * Turns furniture products into priced order lines. PriceScene() picks the products and their item
 * numbers, grouping makes one line per number, and Complete() then adds driver and fader lines,
 * counts bundles, takes off free items, forms packages and sums up, each step changing the lines
 * the one before left. Lines are shared pointers, so a step can hold on to them while the list
 * shrinks. Only grouped lines have a reference product, and the bundle and free-item steps pass
 * over the others. The user's counts and the latest driver and fader lines are static, shared by
 * all overviews.
 */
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
#include "pricing/VarenrBundle.h"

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

// Compares which finish objects are used, position by position: the same finishes in another order
// count as different.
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

std::vector<KorvanProduct*> KorvanProductOverview::PricedSceneProducts() {
    return PriceScene().products;
}

KorvanProductOverview::PricedScene KorvanProductOverview::PriceScene() {
    // Every set part asks for its support's tree; the supports stand still meanwhile.
    const VarenrBundle::SupportWalks walks;
    // One walk over the registry reads all each product gives: a room of thousands does not
    // fit the processor's caches, and every further walk would fetch them again.
    PricedScene priced;
    // Runs parallel to priced.products and priced.numbers: index i means the same product in all
    // three, so the three grow together.
    std::vector<const StandardConfigurator::Product*> templates;
    // Every pair is collected first, so a product dropped as included still brings its own.
    std::vector<IncludedProduct> pairs;
    // A copy: nothing asked should change the registry, but a walk over it must not depend on
    // that.
    const std::vector<StandardConfigurator::Product*> all = StandardConfigurator::Product::All();
    for (StandardConfigurator::Product* product : all) {
        auto* furniture = dynamic_cast<KorvanProduct*>(product);
        if (furniture == nullptr || !furniture->IsActiveAndEnabled())
            continue;
        std::string number = furniture->GetVarenr();
        // Leaves before the included products are read, so a product that is not priced drops
        // nothing from the order either.
        if (number == notPriced)
            continue;
        priced.products.push_back(furniture);
        priced.numbers.push_back(std::move(number));
        templates.push_back(furniture->sourceTemplate.Get());
        KorvanProduct::IncludedProducts included = furniture->GetIncludedProducts();
        while (std::optional<IncludedProduct> pair = included.Next())
            pairs.push_back(std::move(*pair));
    }
    const std::vector<KorvanProduct*>& list = priced.products;

    if (pairs.empty())
        return priced;

    // Each pair drops the first product still listed of its template and, when it names them,
    // its finishes. Kept as queues of the products that match, each with its front past those
    // gone: a room of a thousand cabinets drops a thousand leg sets, and no search passes over
    // a dropped or other-finish product twice.
    struct Queue {
        // Positions in the product list, ascending because they are filed in registry order; the
        // front one still listed is therefore the first in the scene.
        std::vector<std::size_t> indices;
        std::size_t front = 0;
    };
    struct FinishQueue {
        const KorvanProduct::Materials* finishes = nullptr;
        Queue queue;
    };
    struct Candidates {
        Queue any;
        // Formed on the first pair that names finishes.
        std::vector<FinishQueue> byFinish;
        bool byFinishFormed = false;
    };
    std::unordered_map<const StandardConfigurator::Product*, Candidates> byTemplate;
    // Only templates that some pair names get an entry, so the loop below files just the products
    // that could be dropped. Null is kept out, so products without a template match nothing.
    for (const IncludedProduct& pair : pairs) {
        if (pair.product != nullptr)
            byTemplate.try_emplace(pair.product);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (const auto found = byTemplate.find(templates[i]); found != byTemplate.end())
            found->second.any.indices.push_back(i);
    }
    const auto findFinish = [](std::vector<FinishQueue>& queues,
                               const KorvanProduct::Materials& finishes) -> FinishQueue* {
        for (FinishQueue& each : queues) {
            if (SameFinishes(*each.finishes, finishes))
                return &each;
        }
        return nullptr;
    };
    // Shared by all queues: a product stands both in its template's queue and in one of its finish
    // queues, and a drop through either must be seen by the other.
    std::vector<bool> dropped(list.size(), false);
    // Drops one product, or none once the queue has run out. Say a template has products 2, 5 and
    // 9 and a finish pair has dropped 5: the next plain pair drops 2, the one after passes over 5
    // and drops 9, and a further one finds nothing.
    const auto dropFirst = [&dropped](Queue& queue) {
        while (queue.front < queue.indices.size() && dropped[queue.indices[queue.front]])
            ++queue.front;
        if (queue.front < queue.indices.size())
            dropped[queue.indices[queue.front++]] = true;
    };
    for (const IncludedProduct& pair : pairs) {
        const auto found =
            pair.product != nullptr ? byTemplate.find(pair.product) : byTemplate.end();
        if (found == byTemplate.end())
            continue;
        Candidates& candidates = found->second;
        // A pair without finishes takes the first product left of the template, whatever its
        // finishes.
        if (!pair.hMaterials) {
            dropFirst(candidates.any);
            continue;
        }
        if (!candidates.byFinishFormed) {
            candidates.byFinishFormed = true;
            // Products already dropped by plain pairs are filed here as well; dropFirst passes
            // over them.
            for (const std::size_t i : candidates.any.indices) {
                FinishQueue* queue = findFinish(candidates.byFinish, list[i]->hMaterials);
                // The queue points at the product's own finishes instead of copying them, so they
                // must not change before the pairs are worked through. The queue pointer is looked
                // up anew for each product, since adding a queue can move the others.
                if (queue == nullptr)
                    queue =
                        &candidates.byFinish.emplace_back(FinishQueue{&list[i]->hMaterials, {}});
                queue->queue.indices.push_back(i);
            }
        }
        if (FinishQueue* queue = findFinish(candidates.byFinish, *pair.hMaterials))
            dropFirst(queue->queue);
    }
    // The survivors keep their order, and each number moves along with its product so that the two
    // lists still match by index.
    PricedScene kept;
    kept.products.reserve(list.size());
    kept.numbers.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!dropped[i]) {
            kept.products.push_back(list[i]);
            kept.numbers.push_back(std::move(priced.numbers[i]));
        }
    }
    return kept;
}

KorvanProductOverview KorvanProductOverview::OfScene(const Pricelist* pricelist,
                                                     KorvanProduct* driver, KorvanProduct* fader,
                                                     KorvanProduct* doorstop) {
    // Held here as well, so the walks span building the overview and not just PriceScene(): driver
    // and fader numbers are still asked for after that returns.
    const VarenrBundle::SupportWalks walks;
    return KorvanProductOverview(PriceScene(), driver, fader, doorstop, pricelist);
}

KorvanProductOverview::KorvanProductOverview(const PricedScene& priced, KorvanProduct* driver,
                                             KorvanProduct* fader, KorvanProduct* /*doorstop*/,
                                             const Pricelist* pricelist) {
    // The scene's numbers were asked once each while pricing it: a set's number walks its
    // support's tree.
    const auto priceOf = [pricelist](const std::string& id) {
        return pricelist != nullptr ? pricelist->GetPrice(id) : 0;
    };
    // Grouping takes each number by its index in the priced list, which is why the products must
    // be passed in exactly that order.
    GroupBy(
        priced.products,
        [&priced](std::size_t i, KorvanProduct&) -> const std::string& {
            return priced.numbers[i];
        },
        [&priceOf](const std::string& id, KorvanProduct&) { return priceOf(id); });
    // The driver and fader lines' products are asked for their id and price: once each.
    std::unordered_map<const KorvanProduct*, std::string> others;
    const GetID varenr = [&others](KorvanProduct& product) {
        auto found = others.find(&product);
        if (found == others.end())
            found = others.emplace(&product, product.GetVarenr()).first;
        return found->second;
    };
    // Goes through varenr, so asking for a product's number and then its price calls GetVarenr() a
    // single time.
    const GetPrice price = [&priceOf, &varenr](KorvanProduct& product) {
        return priceOf(varenr(product));
    };
    const GetBundleCount bundleCount = [](KorvanProduct& product) {
        return product.GetBundleCount();
    };
    Complete(priced.products, varenr, price, bundleCount, driver, fader, pricelist);
}

int KorvanProductOverview::GetTotalPrice() {
    // Starts from zero, so calling this again after a count changed gives the new sum instead of
    // adding to the old one.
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
    // std::clamp needs an upper bound not below the lower one; that holds because the driver count
    // starts at 0 and its setter keeps it from going negative. Set the driver count first: with 2
    // drivers, asking for 5 faders stores 2.
    faderCount = std::clamp(value, 0, driverCount);
}

void KorvanProductOverview::SetDoorstopCountOffset(int value) {
    doorstopCount = std::max(0, value);
}

// Sets the reference that marks a line as coming from a listed product. CountBundles() and
// TakeOffFreeItems() depend on it to reach the bundle size and the free item numbers.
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
    Complete(list, getID, getPrice, getBundleCount, driver, fader, pricelist);
}

// The order matters. Driver lines come first so that free items and packages can touch them;
// bundles are counted before free items, which are thus taken off in sets; and free items go
// before packages. With 10 units, 2 of them free, a package of 10 is not formed, since only 8
// remain. The total comes last because every earlier step can change it.
void KorvanProductOverview::Complete(const std::vector<KorvanProduct*>& list, const GetID& getID,
                                     const GetPrice& getPrice, const GetBundleCount& getBundleCount,
                                     KorvanProduct* driver, KorvanProduct* fader,
                                     const Pricelist* pricelist) {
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
    // Takes the world of the first product that has one; products of another world are asked for
    // the marker one by one below.
    for (const KorvanProduct* product : list) {
        if (product != nullptr && (world = product->GetWorld()) != nullptr)
            break;
    }
    std::unordered_set<const Engine::SceneObject*> marked;
    if (world != nullptr) {
        for (DriverWarningMarker* marker : world->FindAll<DriverWarningMarker>(true)) {
            // The marker type is not itself a component, so this casts sideways to the component
            // that implements it, to learn which object carries it.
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
    // Leaves the static driver and fader lines as an earlier overview set them.
    if (!hasDrivers)
        return;
    // Adds a line of its own even if the list already has one with that number, and even for a
    // count of 0. It sets no reference, so the user's count is not divided into bundles. Without a
    // product there is no line, and the static pointer becomes null.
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
    // The static pointers and the list share the same line objects, so counts changed by later
    // steps show through driverProduct() and faderProduct() too.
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
        // Rounds up, since a part of a set still needs a whole one: 5 products in sets of 2 give
        // (5 + 1) / 2 = 3.
        line->count = (line->count + bundle - 1) / bundle;
    }
}

void KorvanProductOverview::TakeOffFreeItems() {
    // The copy keeps every giver alive and the walk steady while lines are erased. It runs from
    // the last line to the first, and a giver that was itself taken off by then gives nothing.
    const std::vector<Line> snapshot = products;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const HProduct& giver = **it;
        if (!giver.reference || giver.reference->extraFreeVarenr.empty() ||
            std::find(products.begin(), products.end(), *it) == products.end())
            continue;
        // Read once up front, because a giver may list its own number and lower its count during
        // the loop.
        const int units = giver.count;
        const std::vector<std::string>& free = giver.reference->extraFreeVarenr;
        for (int unit = 0; unit < units; ++unit) {
            // Each unit takes one of every listed number, and a number listed twice takes two. A
            // giver with 3 units listing "A" twice asks for 6: a line of 4 is erased at the
            // fourth, and the last two find nothing.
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
    // Largest packages first, so that smaller ones and then the dropping rules (-1) get what is
    // left. With rules of 10 and 4, 26 units give two tens and one four, leaving 2. Rules of equal
    // amount keep their lookup order.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const Kolli* a, const Kolli* b) { return a->amount > b->amount; });
    for (Kolli* rule : rules) {
        // Collected before anything changes, since the loop below adds and erases lines. A rule
        // therefore does not see the packages it forms itself, but later rules can match them.
        std::vector<Line> matching;
        for (const Line& line : products) {
            if (rule->Match(line->id))
                matching.push_back(line);
        }
        for (const Line& line : matching) {
            // Whole packages only: 7 units at 3 each give n = 2 and leave 7 - 6 = 1. For -1, n is
            // the negated count, so the subtraction below brings the line to exactly 0 and it is
            // removed.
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
                // Every matching line adds its own package line; two that end up with the same
                // package number are not merged.
                products.push_back(std::move(package));
            }
            line->count -= n * rule->amount;
            if (line->count <= 0)
                RemoveLine(line.get());
        }
    }
}

// Finds the line by address, not by item number, because several lines can carry the same number.
void KorvanProductOverview::RemoveLine(const HProduct* line) {
    const auto found = std::find_if(products.begin(), products.end(),
                                    [line](const Line& each) { return each.get() == line; });
    if (found != products.end())
        products.erase(found);
}

}  // namespace Pricing
