// The set rules: who carries a set's item number, and which bundle it is.

#include "pricing/VarenrBundle.h"

#include <typeinfo>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "pricing/VarenrBundleFixed.h"
#include "pricing/VarenrBundleFixedAlt.h"
#include "pricing/VarenrBundleStandard.h"

using namespace Furniture;

namespace Pricing {

using StandardConfigurator::Product;

void VarenrBundle::VisitFields(Engine::FieldVisitor& visitor) {
    Varenr::VisitFields(visitor);
    visitor("amount", amount);
    visitor("bundleStatus", bundleStatus);
}

// Settles the answer in order: a slave gives "n/a", a missing finish gives none, and FindBundle
// decides the rest. None passes the question to the next rule, while "n/a" is an answer in itself.
std::optional<std::string> VarenrBundle::GetValue(const Materials& hMaterials) {
    // When CanBundle is false, status and amount stay as last set and the steps below use those.
    if (CanBundle())
        UpdateStatus();
    if (bundleStatus == BundleStatus::Slave)
        return std::string(kNotPriced);
    const KorvanMaterial* finish = FirstFinish(hMaterials);
    // VarenrBundleStandard::FindBundle and VarenrBundleFixedAlt::MissingSuffix dereference finish
    // without a check of their own and depend on this one.
    if (NeedsFinish() && finish == nullptr)
        return std::nullopt;
    if (std::optional<std::string> found = FindBundle(finish))
        return found;
    Engine::Log::Warning("No varenr found for " + GetObject().name + " with amount " +
                             std::to_string(amount) + MissingSuffix(finish),
                         this);
    return std::string(kNotPriced);
}

std::string VarenrBundle::MissingSuffix(const KorvanMaterial* /*finish*/) const {
    return {};
}

// The part asked first becomes the master. With A, B and C alike under the same rule and no status
// yet, asking A counts 3 and makes it Master; B and C then meet A and become Slave. If A is
// removed, the next one asked meets no master and takes over with amount 2.
void VarenrBundle::UpdateStatus() {
    // Saved once, before the count below overwrites amount: a part authored with 1 and counted as
    // 3 gets its 1 back when it rests on no support.
    if (!authoredAmount)
        authoredAmount = amount;
    Product* own = GetComponent<Product>();
    Product* parent = own != nullptr ? own->GetSupportProduct() : nullptr;
    if (parent == nullptr) {
        Engine::Log::Warning("Parent is null (" + GetObject().name + ")", this);
        bundleStatus = BundleStatus::None;
        amount = *authoredAmount;
        return;
    }
    int count = 0;
    for (Product* candidate : SupportWalks::Of(*parent)) {
        if (!IsLikePart(*own, *candidate))
            continue;
        ++count;
        // A master of its own earlier request stays master unless another one is met first.
        if (candidate != own && IsMasterOfSameKind(*candidate)) {
            bundleStatus = BundleStatus::Slave;
            return;
        }
    }
    amount = count;
    bundleStatus = BundleStatus::Master;
}

// Template and finish are compared by address, so two parts of one template that both lack a
// finish count as alike.
bool VarenrBundle::IsLikePart(const Product& own, const Product& candidate) const {
    if (candidate.sourceTemplate.Get() != own.sourceTemplate.Get())
        return false;
    // Besides the set's size, the finish of group 0 is all a number is built from: parts in two
    // finishes carry two numbers and cannot share one.
    return !NeedsFinish() || FinishOf(candidate) == FinishOf(own);
}

const KorvanMaterial* VarenrBundle::FinishOf(const Product& part) {
    const auto* furniture = dynamic_cast<const KorvanProduct*>(&part);
    return furniture != nullptr ? FirstFinish(furniture->hMaterials) : nullptr;
}

// The exact type must match, so a master under VarenrBundleFixed does not make a
// VarenrBundleStandard part a slave. The same match makes the static_cast valid.
bool VarenrBundle::IsMasterOfSameKind(const Product& other) const {
    // A component of this rule's own type is a set rule; no list of them is made per question.
    const Engine::SceneObject& object = other.GetObject();
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        const Engine::Component& component = object.GetComponentAt(i);
        if (typeid(component) == typeid(*this) &&
            static_cast<const VarenrBundle&>(component).bundleStatus == BundleStatus::Master)
            return true;
    }
    return false;
}

namespace {
thread_local VarenrBundle::SupportWalks* currentWalks = nullptr;
}  // namespace

VarenrBundle::SupportWalks::SupportWalks() {
    if (currentWalks == nullptr)
        currentWalks = this;
}

// Only the registered instance clears the pointer; a nested one that ends must not cut off the
// outer one's trees.
VarenrBundle::SupportWalks::~SupportWalks() {
    if (currentWalks == this)
        currentWalks = nullptr;
}

// Without a SupportWalks the result is one buffer per thread, overwritten by the next call, so
// finish reading it first. With one, the reference holds until the outermost ends, since an
// unordered_map keeps its elements in place as it grows.
const std::vector<Product*>& VarenrBundle::SupportWalks::Of(Product& support) {
    if (currentWalks == nullptr) {
        thread_local std::vector<Product*> single;
        single.clear();
        support.AddSupportedProducts(single, true);
        return single;
    }
    auto [found, added] = currentWalks->trees.try_emplace(&support);
    if (added)
        support.AddSupportedProducts(found->second, true);
    return found->second;
}

void VarenrBundleStandard::Bundle::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("p1", p1);
    visitor("p2", p2);
    visitor("p3", p3);
    visitor("p4", p4);
    visitor("unique", unique);
    visitor("amount", amount);
}

void VarenrBundleStandard::VisitFields(Engine::FieldVisitor& visitor) {
    VarenrBundle::VisitFields(visitor);
    visitor("bundles", bundles);
}

// Takes the first entry whose amount is at least the set's, so entries belong in ascending order:
// with 2 and 4 listed, a set of 3 takes 4, but listed as 4 and 2, a set of 1 also takes 4.
std::optional<std::string> VarenrBundleStandard::FindBundle(const KorvanMaterial* finish) {
    for (const Bundle& bundle : bundles) {
        if (bundle.amount < amount)
            continue;
        const std::string prefixes[] = {bundle.p1, bundle.p2, bundle.p3, bundle.p4};
        if (std::optional<std::string> built = Compose(prefixes, *finish, bundle.unique))
            return built;
        Engine::Log::Warning(
            "Price group " + std::to_string(finish->priceGroup) + " not configured", this);
        // Compose gave none for the price group, so p1 stands in: "39", finish id "123" and unique
        // "0012" give "391230012". Later bundles are not tried.
        return bundle.p1 + finish->id + bundle.unique;
    }
    return std::nullopt;
}

void VarenrBundleFixed::Bundle::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("varenr", varenr);
    visitor("amount", amount);
}

void VarenrBundleFixed::VisitFields(Engine::FieldVisitor& visitor) {
    VarenrBundle::VisitFields(visitor);
    visitor("bundles", bundles);
}

// NeedsFinish is false here, so finish may be null, and parts of one template in different
// finishes count as one set.
std::optional<std::string> VarenrBundleFixed::FindBundle(const KorvanMaterial* /*finish*/) {
    for (const Bundle& bundle : bundles) {
        if (bundle.amount >= amount)
            return bundle.varenr;
    }
    return std::nullopt;
}

void VarenrBundleFixedAlt::Bundle::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("varenr", varenr);
    visitor("amount", amount);
    visitor("hMaterial", hMaterial);
}

void VarenrBundleFixedAlt::VisitFields(Engine::FieldVisitor& visitor) {
    VarenrBundle::VisitFields(visitor);
    visitor("bundles", bundles);
}

bool VarenrBundleFixedAlt::CanBundle() {
    if (product() != nullptr)
        return true;
    Engine::Log::Warning("Product is null", this);
    return false;
}

// Size and finish must both fit: with (2, oak), (4, oak) and (4, white) listed, three white parts
// take the third entry.
std::optional<std::string> VarenrBundleFixedAlt::FindBundle(const KorvanMaterial* finish) {
    for (const Bundle& bundle : bundles) {
        if (bundle.amount >= amount && bundle.hMaterial.Get() == finish)
            return bundle.varenr;
    }
    return std::nullopt;
}

std::string VarenrBundleFixedAlt::MissingSuffix(const KorvanMaterial* finish) const {
    return " material " + finish->id;
}

}  // namespace Pricing
