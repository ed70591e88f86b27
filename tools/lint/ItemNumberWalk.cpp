/*
 * Finds the item numbers the catalogue's products can get and records for each which template and
 * situation led to it. Products are copied into a private world and asked for their number in each
 * finish of group 0, first alone and then as parts snapped onto other products. After that the
 * "n/a" answers of snapped parts are dropped, and the package rules add the numbers they make from
 * those found. The steps build on each other, so their order matters.
 */
#include "ItemNumberWalk.h"

#include <vector>

#include "core/DraggableSnap.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "platform/scene/World.h"
#include "pricing/Kolli.h"

using namespace Furniture;
using namespace Pricing;

namespace {

using Numbers = std::map<std::string, std::set<ItemNumberSource>>;

// Each finish the product offers in group 0 (none when it has no finishes), with the product's
// other groups as they are.
std::vector<KorvanProduct::Materials> FinishChoices(KorvanProduct& product) {
    // Three finishes in group 0 give three choices. Without finishes the product's current
    // materials are the single choice, so its number is still asked for.
    const std::vector<std::vector<KorvanMaterial*>> available = product.GetAvailableMaterials();
    if (available.empty() || available[0].empty())
        return {product.hMaterials};
    std::vector<KorvanProduct::Materials> choices;
    for (KorvanMaterial* finish : available[0]) {
        KorvanProduct::Materials choice = product.hMaterials;
        // A product without any material groups gets one slot, so that choice[0] exists.
        if (choice.empty())
            choice.emplace_back();
        choice[0] = finish;
        choices.push_back(choice);
    }
    return choices;
}

// Adds the number of each finish choice. Finishes that lead to the same number share one entry
// with several sources; "-" stands for no finish.
void Collect(KorvanProduct& product, const std::string& templateName, const std::string& context,
             Numbers& numbers) {
    for (const KorvanProduct::Materials& choice : FinishChoices(product)) {
        const std::string finish = choice.empty() || !choice[0] ? "-" : choice[0]->id;
        numbers[product.GetVarenr(&choice)].insert(
            {templateName, context + " in finish " + finish});
    }
}

// The world owns the placed copies, so it must live as long as the references Place returns. The
// templates list points at the components in the asset database.
struct Walk {
    Engine::World world;
    std::vector<std::pair<std::string, KorvanProduct*>> templates;

    // Works on a copy, so snapping leaves the template as it was. sourceTemplate leads back to the
    // original, which the walk uses to name a placed part.
    KorvanProduct& Place(KorvanProduct& source) {
        auto& product = *world.Instantiate(source.GetObject()).GetComponent<KorvanProduct>();
        product.sourceTemplate = &source;
        return product;
    }
};

}  // namespace

std::map<std::string, std::set<ItemNumberSource>> WalkItemNumbers(
    const Engine::AssetDatabase& assets) {
    Walk walk;
    for (const std::string& name : assets.GetTemplateNames()) {
        if (auto* product = assets.FindTemplate(name)->GetComponent<KorvanProduct>())
            walk.templates.emplace_back(name, product);
    }
    Numbers numbers;
    // A prepared set has no number of its own: its records' products are priced.
    for (const auto& [name, source] : walk.templates) {
        if (source->spawnInstead.empty())
            Collect(walk.Place(*source), name, name, numbers);
    }
    // Fill every product's points with each part they take, one more at a time.
    for (const auto& [name, source] : walk.templates) {
        // A set, so a part that several points allow is tried once per holder.
        std::set<KorvanProduct*> parts;
        for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : source->snapPoints()) {
            for (const Engine::Ref<StandardConfigurator::Product>& part :
                 point->allowedProducts.Value()) {
                if (auto* korvan = dynamic_cast<KorvanProduct*>(part.Get()))
                    parts.insert(korvan);
            }
        }
        for (KorvanProduct* partSource : parts) {
            const std::string partName = partSource->GetObject().name;
            // Each kind of part gets a fresh holder, so different parts are not mixed on one
            // product.
            KorvanProduct& holder = walk.Place(*source);
            std::vector<KorvanProduct*> placed;
            for (const Engine::Ref<StandardConfigurator::SnapPoint>& point : holder.snapPoints()) {
                auto* drag = partSource->GetComponent<StandardConfigurator::DraggableSnap>();
                if (drag == nullptr || !point->IsProductAllowed(partSource))
                    continue;
                KorvanProduct& added = walk.Place(*partSource);
                // A part the point refuses is not counted, and the next point is tried.
                if (!added.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(
                        point.Get()))
                    continue;
                placed.push_back(&added);
                const std::string context =
                    partName + " (" + std::to_string(placed.size()) + " on " + name + ")";
                // The parts already placed are asked again after each addition, since their
                // numbers may change with the count. Three filled points give 1 + 2 + 3 = 6 calls.
                for (KorvanProduct* each : placed)
                    Collect(*each, each->sourceTemplate->GetObject().name, context, numbers);
            }
        }
    }
    // A set's other parts answer "n/a" by design; the master carries the number.
    if (const auto notPriced = numbers.find("n/a"); notPriced != numbers.end()) {
        std::set<ItemNumberSource> alone;
        for (const ItemNumberSource& who : notPriced->second) {
            // Contexts from the snapping pass contain " on ", as in "shelf (2 on cabinet) in
            // finish oak"; those are dropped, while a product that answers "n/a" standing alone
            // stays.
            if (who.context.find(" on ") == std::string::npos)
                alone.insert(who);
        }
        if (alone.empty())
            numbers.erase(notPriced);
        else
            notPriced->second = alone;
    }
    // Every unit a package rule takes becomes a package number.
    std::vector<std::pair<std::string, ItemNumberSource>> units;
    // The numbers are copied first because the loop below adds to the map; package numbers are
    // therefore not packed again by another rule.
    for (const auto& [number, who] : numbers)
        units.emplace_back(number, *who.begin());
    for (const Engine::Ref<Kolli>& kolli : Kolli::all()) {
        if (!kolli->enabled || kolli->amount <= 0)
            continue;
        for (const auto& [unit, who] : units) {
            if (unit != "n/a" && kolli->Match(unit))
                numbers[kolli->Replace(unit)].insert(
                    {who.templateName, "package " + kolli->id + " of " + unit});
        }
    }
    return numbers;
}
