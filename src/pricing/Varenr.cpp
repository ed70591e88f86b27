// The item-number rules that need no bundle.

#include "pricing/Varenr.h"

#include <cctype>

#include "core/DraggableSnap.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "pricing/VarenrFixed.h"
#include "pricing/VarenrFixedAltFlippable.h"
#include "pricing/VarenrIgnore.h"
#include "pricing/VarenrReliant.h"
#include "pricing/VarenrStandard.h"

using namespace Furniture;

namespace Pricing {

// Without an owning product the rule is asked with no materials, so a rule that depends on the
// finish logs "none".
void Varenr::DebugVarenr() {
    KorvanProduct* owner = product();
    const std::optional<std::string> value =
        GetValue(owner != nullptr ? owner->hMaterials : Materials{});
    Engine::Log::Message(GetObject().name + " varenr: " + value.value_or("none"), this);
}

// The first material alone decides the number; an empty list gives null, which the callers turn
// into no number.
KorvanMaterial* Varenr::FirstFinish(const Materials& hMaterials) {
    return hMaterials.empty() ? nullptr : hMaterials.front().Get();
}

// Joins the prefix of the finish's price group, the finish id and the unique part. With price
// group 2, second prefix "20", id "55" and unique "0007" the result is "20550007". `prefixes` must
// hold four entries.
std::optional<std::string> Varenr::Compose(const std::string* prefixes,
                                           const KorvanMaterial& finish,
                                           const std::string& unique) {
    // Groups count from 1 while the array counts from 0; any group outside 1 to 4 would read past
    // the prefixes, so it gives no number.
    if (finish.priceGroup < 1 || finish.priceGroup > 4)
        return std::nullopt;
    return prefixes[finish.priceGroup - 1] + finish.id + unique;
}

void VarenrStandard::VisitFields(Engine::FieldVisitor& visitor) {
    Varenr::VisitFields(visitor);
    visitor("contains", contains);
    visitor("p1", p1);
    visitor("p2", p2);
    visitor("p3", p3);
    visitor("p4", p4);
    visitor("unique", unique);
}

std::optional<std::string> VarenrStandard::GetValue(const Materials& hMaterials) {
    const KorvanMaterial* finish = FirstFinish(hMaterials);
    if (finish == nullptr)
        return std::nullopt;
    // The order matters: Compose picks p1 for price group 1 through p4 for group 4.
    const std::string prefixes[] = {p1, p2, p3, p4};
    return Compose(prefixes, *finish, unique);
}

// Reads the digits after the last underscore and pads them to four: "Shelf_12" gives "0012". A
// name without an underscore is taken whole, so "42" gives "0042". An empty tail, more than four
// characters or any non-digit, as in "Shelf_1a", gives none.
std::optional<std::string> VarenrStandard::UniqueFromName(const std::string& objectName) {
    const std::size_t underscore = objectName.rfind('_');
    const std::string tail =
        underscore == std::string::npos ? objectName : objectName.substr(underscore + 1);
    if (tail.empty() || tail.size() > 4)
        return std::nullopt;
    for (const char c : tail) {
        // std::isdigit is undefined for negative values other than EOF, which a plain char may
        // hold for non-ASCII letters, hence the cast.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return std::nullopt;
    }
    return std::string(4 - tail.size(), '0') + tail;
}

void VarenrStandard::ApplyAuthoringDefaults() {
    // A name that yields no digits leaves the authored `unique` as it was.
    if (std::optional<std::string> fromName = UniqueFromName(GetObject().name))
        unique = *fromName;
}

void VarenrFixed::VisitFields(Engine::FieldVisitor& visitor) {
    Varenr::VisitFields(visitor);
    visitor("contains", contains);
    visitor("varenr", varenr);
}

std::optional<std::string> VarenrFixed::GetValue(const Materials& /*hMaterials*/) {
    const Engine::SceneObject& object = GetObject();
    // A child counts as active only if its parents are too; an object without a parent goes by its
    // own flag.
    const bool active =
        object.GetParent() != nullptr ? object.IsActiveInHierarchy() : object.IsActiveSelf();
    // An inactive object answers with the kNotPriced marker, which is a value, unlike the nullopt
    // other rules give when they cannot determine a number.
    return active ? varenr : std::string(kNotPriced);
}

void VarenrFixedAlt::Product::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("varenr", varenr);
    visitor("hMaterial", hMaterial);
}

void VarenrFixedAlt::VisitFields(Engine::FieldVisitor& visitor) {
    Varenr::VisitFields(visitor);
    visitor("products", products);
}

std::optional<std::string> VarenrFixedAlt::GetValue(const Materials& hMaterials) {
    if (!GetObject().IsActiveInHierarchy())
        return std::string(kNotPriced);
    return Lookup(Entries(), FirstFinish(hMaterials));
}

// Finds the number authored for exactly this material object; the comparison is by pointer, not by
// id, and the first match wins.
std::optional<std::string> VarenrFixedAlt::Lookup(const std::vector<Product>& entries,
                                                  const KorvanMaterial* finish) {
    // Without this test a missing finish could match an entry whose material is not set.
    if (finish == nullptr)
        return std::nullopt;
    for (const Product& entry : entries) {
        if (entry.hMaterial.Get() == finish)
            return entry.varenr;
    }
    return std::nullopt;
}

void VarenrFixedAltFlippable::VisitFields(Engine::FieldVisitor& visitor) {
    VarenrFixedAlt::VisitFields(visitor);
    visitor("flippedProducts", flippedProducts);
}

const std::vector<VarenrFixedAlt::Product>& VarenrFixedAltFlippable::Entries() const {
    // Only the object's own x scale is read, so mirroring by a parent does not select the flipped
    // list. A scale of 0 counts as not flipped.
    return GetTransform().localScale.x < 0.0f ? flippedProducts : products;
}

std::optional<std::string> VarenrIgnore::GetValue(const Materials& /*hMaterials*/) {
    return std::string(kNotPriced);
}

void VarenrReliant::ProductGroup::VisitFields(Engine::FieldVisitor& visitor) {
    visitor("pointProduct", pointProduct);
    visitor("products", products);
}

void VarenrReliant::VisitFields(Engine::FieldVisitor& visitor) {
    Varenr::VisitFields(visitor);
    visitor("point", point);
    visitor("products", products);
}

// The number depends on what occupies `point` as well as on this product's own finish: the
// occupant selects the groups, and the finish selects the entry within them. An empty point, an
// occupier without a product or a finish with no entry gives no number.
std::optional<std::string> VarenrReliant::GetValue(const Materials& hMaterials) {
    if (!point || !point->occupied())
        return std::nullopt;
    const StandardConfigurator::Product* occupant = point->GetOccupier()->product();
    if (occupant == nullptr)
        return std::nullopt;
    const KorvanMaterial* finish = FirstFinish(hMaterials);
    for (const ProductGroup& group : products) {
        // Groups name a template, so the occupant is compared by the template it came from. A
        // group with no product set is skipped first, as it could otherwise match an occupant that
        // has no template.
        if (!group.pointProduct || group.pointProduct.Get() != occupant->sourceTemplate.Get())
            continue;
        // A group without this finish does not end the search; a later group for the same template
        // may still have it.
        if (std::optional<std::string> found = VarenrFixedAlt::Lookup(group.products, finish))
            return found;
    }
    return std::nullopt;
}

}  // namespace Pricing
