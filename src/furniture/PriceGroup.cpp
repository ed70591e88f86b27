/*
 * Decides which finishes a slot offers, using one table that ties a finish's own flag and its
 * price-group flag to an id. Listing walks the table in order, turns ids into finishes and drops
 * those the dealer excludes. The acceptance test runs the other way: it checks an id against the
 * exclusions, then finds its row and reads the flags. The current series is read at call time, so
 * the same flags can give another id after the series changes.
 */
#include "furniture/PriceGroup.h"

#include <algorithm>
#include <array>

#include "core/ResourceLookup.h"
#include "furniture/KorvanMaterial.h"
#include "server/Dealer.h"

using namespace Server;
using namespace StandardConfigurator;

namespace Furniture {

namespace {

// One finish of the table. `alsoAccepted` is a second id HasMaterial takes for the same flag.
struct FinishRow {
    // Pointers to members let one constant table serve all instances; the methods read the flags
    // through this->*row.flag.
    bool PriceGroup::*flag;
    bool PriceGroup::*groupFlag;
    const char* listedId;
    const char* alsoAccepted;
};

// Antred is listed as "93" and older finish data names it "91"; both are accepted, so that the
// finish a slot lists is always one it accepts.
constexpr std::array<FinishRow, 21> kFinishTable{{
    {&PriceGroup::snowWhite, &PriceGroup::prisgr1, "81", nullptr},
    {&PriceGroup::antracit, &PriceGroup::prisgr1, "82", nullptr},
    {&PriceGroup::whitePigmentOak, &PriceGroup::prisgr2, "15", nullptr},
    {&PriceGroup::smokeyOak, &PriceGroup::prisgr2, "16", nullptr},
    {&PriceGroup::oakLacquerOil, &PriceGroup::prisgr2, "17", nullptr},
    {&PriceGroup::soapLight, &PriceGroup::prisgr2, "41", nullptr},
    {&PriceGroup::lacquerLight, &PriceGroup::prisgr2, "31", nullptr},
    {&PriceGroup::blackStained, &PriceGroup::prisgr2, "75", nullptr},
    {&PriceGroup::black, &PriceGroup::prisgr3, "72", nullptr},
    {&PriceGroup::red, &PriceGroup::prisgr3, "80", nullptr},
    {&PriceGroup::lightGray, &PriceGroup::prisgr3, "85", nullptr},
    {&PriceGroup::blue, &PriceGroup::prisgr3, "86", nullptr},
    {&PriceGroup::antred, &PriceGroup::prisgr3, "93", "91"},
    {&PriceGroup::micaceousgrey, &PriceGroup::prisgr3, "92", nullptr},
    {&PriceGroup::bordeaux, &PriceGroup::prisgr3, "94", nullptr},
    {&PriceGroup::graphite, &PriceGroup::prisgr3, "95", nullptr},
    {&PriceGroup::dustyGreen, &PriceGroup::prisgr3, "97", nullptr},
    // The cappuccino id depends on the series; CappuccinoId() stands in for it.
    {&PriceGroup::cappuccino, &PriceGroup::prisgr3, nullptr, nullptr},
    {&PriceGroup::beige, &PriceGroup::prisgr3, "99", nullptr},
    {&PriceGroup::brass, &PriceGroup::prisgr4, "20", nullptr},
    {&PriceGroup::copper, &PriceGroup::prisgr4, "21", nullptr},
}};

[[nodiscard]] std::string CappuccinoId() {
    // Without a current series the id is "98", the same as in any series other than the named one.
    const DealerData::Series* current = DealerData::Series::GetCurrent();
    const bool inSeries = current != nullptr && current->key == PriceGroup::kCappuccinoSeriesKey;
    return inSeries ? "89" : "98";
}

[[nodiscard]] std::string ListedId(const FinishRow& row) {
    return row.listedId != nullptr ? row.listedId : CappuccinoId();
}

// The antred row takes both "93" and "91", though only "93" is listed. The cappuccino row takes
// just the id that fits the current series: with none selected "98" matches and "89" matches no
// row.
[[nodiscard]] bool Accepts(const FinishRow& row, const std::string& id) {
    return id == ListedId(row) || (row.alsoAccepted != nullptr && id == row.alsoAccepted);
}

// No dealer yet means nothing is excluded.
[[nodiscard]] bool DealerExcludes(const std::string& nameKey) {
    const Dealer* dealer = Dealer::GetInstance();
    if (dealer == nullptr || !dealer->data)
        return false;
    // The exclusions hold name keys, not finish ids, so callers convert an id before asking.
    return dealer->data->MaterialExcludes().count(nameKey) != 0;
}

}  // namespace

// The visiting order differs from the finish table, where antred and micaceousgrey come before
// bordeaux. Only the table's order decides how finishes are listed.
void PriceGroup::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("prisgr1", prisgr1);
    visitor("snowWhite", snowWhite);
    visitor("antracit", antracit);
    visitor("prisgr2", prisgr2);
    visitor("whitePigmentOak", whitePigmentOak);
    visitor("smokeyOak", smokeyOak);
    visitor("oakLacquerOil", oakLacquerOil);
    visitor("soapLight", soapLight);
    visitor("lacquerLight", lacquerLight);
    visitor("blackStained", blackStained);
    visitor("prisgr3", prisgr3);
    visitor("black", black);
    visitor("red", red);
    visitor("lightGray", lightGray);
    visitor("blue", blue);
    visitor("bordeaux", bordeaux);
    visitor("graphite", graphite);
    visitor("dustyGreen", dustyGreen);
    visitor("cappuccino", cappuccino);
    visitor("beige", beige);
    visitor("antred", antred);
    visitor("micaceousgrey", micaceousgrey);
    visitor("prisgr4", prisgr4);
    visitor("brass", brass);
    visitor("copper", copper);
}

std::vector<KorvanMaterial*> PriceGroup::GetMaterials() const {
    std::vector<KorvanMaterial*> list;
    for (const FinishRow& row : kFinishTable) {
        // With prisgr1, snowWhite and black set but prisgr3 clear, only "81" is looked up; black
        // needs its group switch as well.
        if (this->*row.groupFlag && this->*row.flag)
            AddMaterial(list, ListedId(row));
    }
    return list;
}

// Takes the same steps as GetMaterials but stops at the first finish that resolves. If "81" and
// "82" are both switched on and the dealer excludes the first, the scratch list stays empty after
// "81" and the finish of "82" is returned.
KorvanMaterial* PriceGroup::FirstMaterial() const {
    std::vector<KorvanMaterial*> found;
    for (const FinishRow& row : kFinishTable) {
        if (!(this->*row.groupFlag && this->*row.flag))
            continue;
        AddMaterial(found, ListedId(row));
        if (!found.empty())
            return found.front();
    }
    return nullptr;
}

bool PriceGroup::HasMaterial(const std::string& hMaterialId) const {
    // The exclusion is tested on the finish's name key, so it also covers an id accepted as a
    // row's second one. An id that names no finish is not excluded, which leaves the decision to
    // the table and flags.
    if (ExcludesMaterial(hMaterialId))
        return false;
    const auto row =
        std::find_if(kFinishTable.begin(), kFinishTable.end(),
                     [&hMaterialId](const FinishRow& r) { return Accepts(r, hMaterialId); });
    // The end check has to come first, since an id outside the table has no row to read flags
    // from.
    return row != kFinishTable.end() && this->*row->groupFlag && this->*row->flag;
}

bool PriceGroup::ExcludesMaterial(const std::string& id) {
    const std::string nameKey = MaterialId2Key(id);
    // An empty key stands for an id without a finish, so the exclusions are not consulted for it.
    return !nameKey.empty() && DealerExcludes(nameKey);
}

std::string PriceGroup::MaterialId2Key(const std::string& hMaterialId) {
    // A query: an id without a finish is simply not excluded, without the lookup's warning.
    KorvanMaterial* finish = nullptr;
    if (!ResourceLookup::TryGetReference(hMaterialId, finish))
        return {};
    return finish->NameKey();
}

void PriceGroup::AddMaterial(std::vector<KorvanMaterial*>& list, const std::string& id) {
    KorvanMaterial* finish = KorvanMaterial::GetFromID(id);
    // A rejected id leaves the list untouched, and FirstMaterial relies on that to tell whether a
    // row gave a finish.
    if (finish != nullptr && !DealerExcludes(finish->NameKey()))
        list.push_back(finish);
}

}  // namespace Furniture
