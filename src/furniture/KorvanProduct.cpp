/*
 * Manages a product's finishes, item number, accessories, clicks and undoable removal. The finish
 * list is the central state: its index is the material group, and the item-number rules and the
 * included products read it. A finish change is one walk over supported products, child products
 * and neighbours sharing a proxy, with a callback that either applies the finish or just collects
 * the products reached. The finish slots are gathered once, on first request. On the first frame a
 * product attaches its starting accessories, lengthens the list to the groups on offer and then
 * applies or replaces each stored finish.
 */
#include "furniture/KorvanProduct.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <unordered_set>

#include "core/Draggable.h"
#include "core/DraggableSnap.h"
#include "core/Measurer.h"
#include "core/ResourceLookup.h"
#include "core/SnapPoint.h"
#include "furniture/KorvanSnapPoint.h"
#include "furniture/ProductMaterialInfo.h"
#include "furniture/ProductSelection.h"
#include "furniture/ProductSetCommand.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "undo/MultiCommand.h"
#include "undo/RuntimeUndo.h"
#include "undo/SpawnCommand.h"

namespace Furniture {

using StandardConfigurator::DraggableSnap;
using StandardConfigurator::Product;
using StandardConfigurator::SnapPoint;

namespace {

// Empty proxy entries are skipped, so two points that merely both have an unset entry do not count
// as sharing one.
[[nodiscard]] bool SharesProxy(const SnapPoint& a, const SnapPoint& b) {
    for (const auto& proxy : a.proxies) {
        if (proxy && std::find(b.proxies.begin(), b.proxies.end(), proxy) != b.proxies.end())
            return true;
    }
    return false;
}

// Most components of a product are not item-number rules, and an overview asks every product of
// the room: a type found not to be one is remembered, so its components cost no cross-cast again.
[[nodiscard]] KorvanProduct::VarenrRule* AsVarenrRule(Engine::Component& component) {
    // Only failures are remembered, which is sound because the outcome of the cast depends on the
    // component's dynamic type alone. The set is per thread, so it needs no lock.
    thread_local std::unordered_set<const std::type_info*> notRules;
    const std::type_info* type = &typeid(component);
    if (notRules.count(type) != 0)
        return nullptr;
    auto* rule = dynamic_cast<KorvanProduct::VarenrRule*>(&component);
    if (rule == nullptr)
        notRules.insert(type);
    return rule;
}

}  // namespace

// An empty key gives none without a lookup, and a failed lookup gives none whatever it may have
// written to the result.
KorvanProduct* KorvanProduct::TemplateByKey(const std::string& key) {
    KorvanProduct* found = nullptr;
    if (!key.empty() && !StandardConfigurator::ResourceLookup::TryGetReference(key, found))
        found = nullptr;
    return found;
}

void KorvanProduct::VisitFields(Engine::FieldVisitor& visitor) {
    Product::VisitFields(visitor);
    visitor("key", key);
    visitor("icon", icon);
    visitor("leftMenuIconOverride", leftMenuIconOverride);
    visitor("hMaterials", hMaterials);
    visitor("accessoryButtons", accessoryButtons);
    visitor("menuSideOverride", menuSideOverride);
    visitor("materialReroutes", materialReroutes);
    visitor("lockToParentProduct", lockToParentProduct);
    visitor("lockMaterialToParent", lockMaterialToParent);
    visitor("shareMaterialThroughProxy", shareMaterialThroughProxy);
    visitor("ignoreResource", ignoreResource);
    visitor("duplicatable", duplicatable);
    visitor("forwardClickToParent", forwardClickToParent);
    visitor("shareMaterialWithChildProducts", shareMaterialWithChildProducts);
    visitor("autoChangeMaterial", autoChangeMaterial);
    visitor("extraFreeVarenr", extraFreeVarenr);
    visitor("hingeButtons", hingeButtons);
    visitor("spawnInstead", spawnInstead);
    visitor("visualToggles", visualToggles);
}

const std::vector<Engine::Ref<ProductMaterialInfo>>& KorvanProduct::materialInfo() {
    // A flag marks the search as done, not the list being filled, so a product without slots is
    // not searched again at each call. Slots added after the first call are not picked up.
    if (!materialInfoFetched) {
        materialInfoFetched = true;
        for (ProductMaterialInfo* slot :
             GetObject().GetComponentsInChildren<ProductMaterialInfo>(true))
            _materialInfo.emplace_back(slot);
    }
    return _materialInfo;
}

// Products marked to be ignored and products without a key share one reserved key.
std::string KorvanProduct::GetKey() const {
    if (ignoreResource || key.key.empty())
        return kIgnoreKey;
    return key.key;
}

void KorvanProduct::Erase() {
    // A part moved onto another product since is erased on its own: taking the group off
    // would leave the part the user chose in the scene.
    if (group && group->Holds(*this)) {
        group->Detach(this);
    } else {
        auto erase = ProductSetCommand<StandardConfigurator::DespawnCommand>(*this);
        // The command is carried out first and then recorded, so the history receives a removal
        // that has already happened.
        erase->Redo();
        StandardConfigurator::RuntimeUndo::Record(erase);
    }
    StandardConfigurator::Measurer::Refresh();
}

std::vector<std::vector<KorvanMaterial*>> KorvanProduct::GetAvailableMaterials() {
    std::vector<std::string> unused;
    return GetAvailableMaterials(unused);
}

// The position in the result is the group number, and groupNames is kept at the same length. Slots
// in groups 0 and 2 give three lists, the middle one empty with an empty name.
std::vector<std::vector<KorvanMaterial*>> KorvanProduct::GetAvailableMaterials(
    std::vector<std::string>& groupNames) {
    std::vector<std::vector<KorvanMaterial*>> groups;
    groupNames.clear();
    for (const Engine::Ref<ProductMaterialInfo>& slot : materialInfo()) {
        // A negative group belongs to no list, and converted to an unsigned index it would become
        // enormous.
        if (!slot || slot->group < 0)
            continue;
        // Empty exactly when the slot has no finishes: one lookup of them, not two.
        const std::vector<KorvanMaterial*> offered = slot->GetMaterials();
        if (offered.empty())
            continue;
        const auto g = static_cast<std::size_t>(slot->group);
        while (groups.size() <= g) {
            groups.emplace_back();
            groupNames.emplace_back();
        }
        // Slots of the same group may offer the same finish, which is listed once. The order of
        // first appearance matters: OnFirstFrame() falls back to the first entry.
        for (KorvanMaterial* finish : offered) {
            if (std::find(groups[g].begin(), groups[g].end(), finish) == groups[g].end())
                groups[g].push_back(finish);
        }
        // The first slot in the group with a non-empty name supplies it; later names are ignored.
        if (groupNames[g].empty())
            groupNames[g] = slot->groupName.Value();
    }
    return groups;
}

// Counts distinct groups, not list entries: slots with finishes in groups 0 and 2 give 2 here,
// while CountAvailableGroupEntries() gives 3.
int KorvanProduct::CountMaterialGroups() {
    std::vector<int> seen;
    for (const Engine::Ref<ProductMaterialInfo>& slot : materialInfo()) {
        if (slot && slot->HasMaterials() &&
            std::find(seen.begin(), seen.end(), slot->group) == seen.end())
            seen.push_back(slot->group);
    }
    return static_cast<int>(seen.size());
}

// Looks across the slots of all groups, not one in particular. No finish at all counts as
// unavailable.
bool KorvanProduct::IsMaterialAvailable(const KorvanMaterial* m) {
    if (m == nullptr)
        return false;
    const auto& slots = materialInfo();
    return std::any_of(slots.begin(), slots.end(), [m](const Engine::Ref<ProductMaterialInfo>& s) {
        return s && s->HasMaterial(*m);
    });
}

void KorvanProduct::PadMaterialsToAvailableGroups() {
    // Padding only ever lengthens the list: where it reaches the highest group of any slot, the
    // slots' finishes need not be looked up, which a load would do for every group of every
    // product.
    std::size_t upper = 0;
    // With slots in groups 0 and 3 the bound is 4. A list of four entries is left alone without
    // asking any slot for finishes; a list of two leads to the exact count, which is lower if
    // group 3 offers nothing.
    for (const Engine::Ref<ProductMaterialInfo>& slot : materialInfo()) {
        if (slot && slot->group >= 0)
            upper = std::max(upper, static_cast<std::size_t>(slot->group) + 1);
    }
    if (hMaterials.size() < upper)
        PadMaterials(CountAvailableGroupEntries());
}

// The highest group that offers finishes, plus one, which matches the length of
// GetAvailableMaterials(). HasMaterials() is tested last, so it is asked just of slots that could
// raise the count.
std::size_t KorvanProduct::CountAvailableGroupEntries() {
    std::size_t entries = 0;
    for (const Engine::Ref<ProductMaterialInfo>& slot : materialInfo()) {
        if (slot && slot->group >= 0 && static_cast<std::size_t>(slot->group) >= entries &&
            slot->HasMaterials())
            entries = static_cast<std::size_t>(slot->group) + 1;
    }
    return entries;
}

// Never shortens the list, so stored finishes survive; the added entries are empty.
void KorvanProduct::PadMaterials(std::size_t count) {
    if (hMaterials.size() < count)
        hMaterials.resize(count);
}

// The callback takes the finish it is handed, not hMaterial, because a reroute can change it on
// the way. The group stays the same for the whole walk.
void KorvanProduct::ChangeMaterial(KorvanMaterial* hMaterial, int group, bool recursive) {
    WalkMaterialChange(hMaterial, group, recursive,
                       [group](KorvanProduct& reached, KorvanMaterial* finish) {
                           reached.ShowMaterial(finish, group);
                       });
}

// Runs the same walk as ChangeMaterial() but changes nothing, so both agree on who is affected. A
// product can be reached more than once and is listed once.
std::vector<KorvanProduct*> KorvanProduct::GetMaterialChangeTargets(KorvanMaterial* hMaterial,
                                                                    int group, bool recursive) {
    std::vector<KorvanProduct*> targets;
    WalkMaterialChange(hMaterial, group, recursive,
                       [&targets](KorvanProduct& reached, KorvanMaterial*) {
                           if (std::find(targets.begin(), targets.end(), &reached) == targets.end())
                               targets.push_back(&reached);
                       });
    return targets;
}

void KorvanProduct::ShowMaterial(KorvanMaterial* hMaterial, int group) {
    // An entry for every group up to the highest that offers finishes, as the first frame
    // keeps them: the index is the group.
    PadMaterialsToAvailableGroups();
    if (group < 0)
        return;
    // Group 0 is the product's own finish, which its item number reads even where no slot
    // shows it. Any other group is stored only where the product has it: a finish passed on for
    // another product's group (a cabinet's front reaching its one-group shelves) would only
    // travel into saved scenes as the finish of a group that is not there.
    const auto entry = static_cast<std::size_t>(group);
    // The finish of group 0 needs an entry even in a product without slots, whose list may still
    // be empty.
    if (entry == 0)
        PadMaterials(1);
    // With a single entry, a finish for group 1 is not stored.
    if (entry < hMaterials.size())
        hMaterials[entry] = hMaterial;
    for (const Engine::Ref<ProductMaterialInfo>& slot : materialInfo()) {
        // No finish passes a null material to the slot, which is still told about the change.
        if (slot && slot->group == group)
            slot->ChangeMaterial(hMaterial != nullptr ? hMaterial->material.Get() : nullptr);
    }
}

// Passes the finish on first and calls reach for this product last. The recursive flag governs
// supported products, products below and proxy neighbours; sharing with child products happens
// regardless of it.
void KorvanProduct::WalkMaterialChange(KorvanMaterial* hMaterial, int group, bool recursive,
                                       const MaterialReach& reach) {
    if (recursive)
        PropagateMaterial(hMaterial, group, reach);
    if (shareMaterialWithChildProducts) {
        for (KorvanProduct* child : GetObject().GetComponentsInChildren<KorvanProduct>(true)) {
            // The search can return this product itself, and walking it again from here would
            // never end.
            if (&child->GetObject() != &GetObject())
                child->WalkMaterialChange(hMaterial, group, recursive, reach);
        }
    }
    reach(*this, hMaterial);
}

void KorvanProduct::PropagateMaterial(KorvanMaterial* hMaterial, int group,
                                      const MaterialReach& reach) {
    for (Product* supported : GetSupportedProducts(true)) {
        auto* other = dynamic_cast<KorvanProduct*>(supported);
        // A product that opts out of automatic changes stops the finish here, before both
        // availability and reroutes are looked at.
        if (other == nullptr || !other->autoChangeMaterial)
            continue;
        if (other->IsMaterialAvailable(hMaterial))
            other->WalkMaterialChange(hMaterial, group, true, reach);
        // Checked even when the finish itself was available. If a product offers 81 and also
        // reroutes 81 to 82, it is walked twice and the second walk leaves it with 82. The
        // reroute's target is not tested for availability.
        const auto reroute = std::find_if(
            other->materialReroutes.begin(), other->materialReroutes.end(),
            [hMaterial](const MaterialReroute& r) { return r.src.Get() == hMaterial; });
        if (reroute != other->materialReroutes.end())
            other->WalkMaterialChange(reroute->dst.Get(), group, true, reach);
    }
    // Products below in the hierarchy receive the finish without an availability test;
    // ShowMaterial() decides whether the group is stored there.
    for (KorvanProduct* below : GetObject().GetComponentsInChildren<KorvanProduct>(false)) {
        if (below != this)
            below->WalkMaterialChange(hMaterial, group, true, reach);
    }
    if (shareMaterialThroughProxy)
        ShareThroughProxy(hMaterial, group, reach);
}

// Applies to a product held by a snap point that belongs to another product. The candidates are
// the occupied points of that same product which have at least one proxy in common with the held
// one.
void KorvanProduct::ShareThroughProxy(KorvanMaterial* hMaterial, int group,
                                      const MaterialReach& reach) {
    auto* snap = dynamic_cast<DraggableSnap*>(draggable());
    if (snap == nullptr || !snap->point || !snap->point->product)
        return;
    SnapPoint& own = *snap->point;
    for (const Engine::Ref<SnapPoint>& neighbour : own.product->snapPoints()) {
        if (!neighbour || neighbour.Get() == &own || !neighbour->occupied() ||
            !SharesProxy(own, *neighbour))
            continue;
        auto* other = dynamic_cast<KorvanProduct*>(neighbour->GetOccupier()->product());
        // The neighbour is walked without recursion. It shares the proxy too, so a recursive walk
        // could hand the finish back and forth without end.
        if (other != nullptr && other->IsMaterialAvailable(hMaterial))
            other->WalkMaterialChange(hMaterial, group, false, reach);
    }
}

// Resumes where the last call stopped and returns none at the end. Each point is tried in two
// stages, first the product included with the same material and then its start product, so one
// point can yield two results.
std::optional<IncludedProduct> KorvanProduct::IncludedProducts::Next() {
    const auto& points = product.snapPoints();
    while (index < points.size()) {
        SnapPoint* point = points[index].Get();
        const Stage current = stage;
        if (current == Stage::SameMaterial) {
            stage = Stage::StartProduct;
            // Both stages read the point as a furniture point; one cast serves them.
            furniturePoint = dynamic_cast<KorvanSnapPoint*>(point);
        } else {
            // Stage and index move on before the point is evaluated, so returning a result or
            // skipping an empty point cannot repeat the same step.
            stage = Stage::SameMaterial;
            ++index;
        }
        if (point == nullptr)
            continue;
        if (std::optional<IncludedProduct> pair = FromPoint(*point, current))
            return pair;
    }
    return std::nullopt;
}

std::optional<IncludedProduct> KorvanProduct::IncludedProducts::FromPoint(SnapPoint& point,
                                                                          Stage current) const {
    if (current == Stage::SameMaterial) {
        if (furniturePoint == nullptr || !furniturePoint->includeWithSameMaterial)
            return std::nullopt;
        KorvanProduct& included = *furniturePoint->includeWithSameMaterial;
        // Keeps the length and order of the parent's list, since the index is the group. Parent
        // finishes 81 and 12, with a reroute from 12 to 30 on the included product, give 81 and
        // 30.
        Materials rerouted;
        for (const Engine::Ref<KorvanMaterial>& entry : product.hMaterials) {
            const auto reroute = std::find_if(
                included.materialReroutes.begin(), included.materialReroutes.end(),
                [&entry](const MaterialReroute& r) { return r.src.Get() == entry.Get(); });
            rerouted.push_back(reroute != included.materialReroutes.end() ? reroute->dst : entry);
        }
        return IncludedProduct{&included, std::move(rerouted)};
    }
    Product* start = point.startProduct ? point.startProduct->product() : nullptr;
    if (start == nullptr)
        return std::nullopt;
    // A point that is not a furniture point has no setting to consult and is treated like
    // ParentMaterial.
    if (furniturePoint == nullptr)
        return IncludedProduct{start, product.hMaterials};
    switch (furniturePoint->includedSetting) {
        case IncludedSetting::ParentMaterial:
            return IncludedProduct{start, product.hMaterials};
        // The start product keeps its own finishes. A product of another kind has none, so it gets
        // an empty list, which still counts as a list.
        case IncludedSetting::OriginalMaterial: {
            auto* original = dynamic_cast<KorvanProduct*>(start);
            return IncludedProduct{start, original != nullptr ? original->hMaterials : Materials{}};
        }
        case IncludedSetting::Never:
            return std::nullopt;
        // Carries no finish list at all, which differs from the empty list above: the receiver can
        // tell that no finishes were specified.
        case IncludedSetting::Always:
            return IncludedProduct{start, std::nullopt};
    }
    return std::nullopt;
}

// A null override means the product's own finishes. The "n/a" text stays in place when no rule
// answers, because FirstAnsweringRule() writes to it just on success.
std::string KorvanProduct::GetVarenr(const Materials* hMaterialsOverride) {
    const Materials& finishes = hMaterialsOverride != nullptr ? *hMaterialsOverride : hMaterials;
    std::string answer = "n/a";
    if (FirstAnsweringRule(finishes, &answer) != nullptr)
        return answer;
    Engine::Log::Warning("No varenr found on product " + GetObject().name, this);
    return answer;
}

// Always asks with the product's own finishes. Without an answering rule the count is 1, so the
// product still counts as a single item.
int KorvanProduct::GetBundleCount() {
    if (VarenrRule* rule = FirstAnsweringRule(hMaterials, nullptr))
        return rule->GetBundleAmount();
    Engine::Log::Warning("No varenr found on product " + GetObject().name, this);
    return 1;
}

KorvanProduct::VarenrRule* KorvanProduct::FirstAnsweringRule(const Materials& finishes,
                                                             std::string* answer) {
    // In component order, without a list made for every number asked.
    const Engine::SceneObject& object = GetObject();
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        VarenrRule* rule = AsVarenrRule(object.GetComponentAt(i));
        if (rule == nullptr)
            continue;
        // A rule without a value for these finishes gives way to the next, so the order of the
        // components is their priority.
        if (std::optional<std::string> value = rule->GetValue(finishes)) {
            if (answer != nullptr)
                *answer = std::move(*value);
            return rule;
        }
    }
    return nullptr;
}

// A forced side wins. Otherwise products with a snap drag are left out, and products with another
// drag or none are listed.
bool KorvanProduct::IsListedInSeriesMenu() {
    if (menuSideOverride == ForceMenuSide::Left)
        return true;
    return dynamic_cast<DraggableSnap*>(draggable()) == nullptr &&
           menuSideOverride != ForceMenuSide::Right;
}

// Returns copies in the dealer's order, without categories that end up empty. With no current
// series the result is empty.
std::vector<Server::DealerData::Category> KorvanProduct::GetAvailableAccessories(
    const std::function<bool(KorvanProduct&)>& predicate) {
    std::vector<Server::DealerData::Category> available;
    const Server::DealerData::Series* series = Server::DealerData::Series::GetCurrent();
    if (series == nullptr)
        return available;
    for (const Server::DealerData::Category& category : series->categories) {
        Server::DealerData::Category kept;
        kept.key = category.key;
        for (const Server::DealerData::Product& entry : category.products) {
            KorvanProduct* candidate = nullptr;
            // An entry whose key leads to no furniture product is skipped without a message from
            // here.
            if (!StandardConfigurator::ResourceLookup::TryGetReference(entry.key, candidate) ||
                candidate == nullptr)
                continue;
            // A missing predicate accepts everything. The predicate is asked first, so FitsOn() is
            // not called for a product it rejects.
            if ((!predicate || predicate(*candidate)) && candidate->FitsOn(*this))
                kept.products.push_back(entry);
        }
        if (!kept.products.empty())
            available.push_back(std::move(kept));
    }
    return available;
}

bool KorvanProduct::FitsOn(Product& parent) {
    // Accessory groups are matched by object identity, so a product made from a template has to be
    // compared through that template; the instance itself would not match.
    const Product* context = sourceTemplate ? sourceTemplate.Get() : this;
    if (auto* furnitureParent = dynamic_cast<KorvanProduct*>(&parent)) {
        if (furnitureParent->IsDestroyRequested()) {
            Engine::Log::Warning("Product is not KorvanProduct " + context->GetObject().name, this);
        } else if (furnitureParent->OffersInGroup(*context)) {
            return true;
        }
    }
    // The base rule has the last word, also for a furniture parent whose groups do not offer this
    // product.
    return Product::FitsOn(parent);
}

bool KorvanProduct::OffersInGroup(const Product& part) const {
    for (const AccessoryGroup& offered : accessoryButtons) {
        // A setter counts when both its point and its draggable are set; a half-filled one offers
        // nothing.
        for (const SetSnap& setter : offered.setters) {
            if (setter.point && setter.draggable &&
                setter.draggable->GetObject().GetComponent<Product>() == &part)
                return true;
        }
    }
    return false;
}

void KorvanProduct::OnClick() {
    Product::OnClick();
    // A forwarding product is not reported to the selection. Its support receives the click
    // instead, and may forward it in turn; without a support the click ends here.
    if (!forwardClickToParent) {
        if (ProductSelection* selection = ProductSelection::GetInstance())
            selection->OnClickProduct(*this);
        return;
    }
    if (Product* support = GetSupportProduct())
        support->OnClick();
}

void KorvanProduct::OnFirstFrame() {
    Product::OnFirstFrame();
    Product* root = GetSupportRoot();
    StandardConfigurator::Draggable* rootDraggable = root->draggable();
    if (rootDraggable == nullptr)
        Engine::Log::Warning("No draggable on object " + GetObject().name, this);
    // Finishes spread to other products just while the whole set is being created. In a loaded
    // scene each product applies its own, so one product's stored finish does not overwrite
    // another's.
    const bool recursive = rootDraggable != nullptr && rootDraggable->spawning;
    // A set just created from a menu puts on the accessory groups marked to start on.
    if (recursive) {
        for (const AccessoryGroup& offered : accessoryButtons) {
            if (offered.startOn)
                offered.Attach();
        }
    }
    const std::vector<std::vector<KorvanMaterial*>> available = GetAvailableMaterials();
    // Makes hMaterials[g] valid for every group in the loop below. With one stored finish and
    // three groups, the two new entries are empty and take the fallback path.
    PadMaterials(available.size());
    for (std::size_t g = 0; g < available.size(); ++g) {
        KorvanMaterial* stored = hMaterials[g].Get();
        const bool offered =
            stored != nullptr &&
            std::find(available[g].begin(), available[g].end(), stored) != available[g].end();
        // A supported finish is applied again even though it is already stored, because the slots
        // still have to show it. Without a root draggable this step is skipped.
        if (offered) {
            if (rootDraggable != nullptr)
                ChangeMaterial(stored, static_cast<int>(g), recursive);
            continue;
        }
        Engine::Log::Warning(GetObject().name + " has unsupported material at index " +
                                 std::to_string(g) + "(" +
                                 (stored != nullptr ? stored->id : std::string("none")) + ")",
                             this);
        // Falls back to the group's first finish. A group number without finishes, such as a gap
        // between two used groups, is logged above but has nothing to fall back to.
        if (!available[g].empty())
            ChangeMaterial(available[g].front(), static_cast<int>(g), recursive);
    }
}

}  // namespace Furniture
