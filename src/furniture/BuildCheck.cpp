/*
 * Lists a rule's fields for the engine's field visitors and decides whether the rule covers a
 * given template.
 */
#include "furniture/BuildCheck.h"

#include <algorithm>

#include "furniture/KorvanProduct.h"

namespace Furniture {

void BuildCheck::VisitFields(Engine::FieldVisitor& visitor) {
    Asset::VisitFields(visitor);
    visitor("check", check);
    visitor("templates", templates);
    visitor("perDriver", perDriver);
    visitor("packSize", packSize);
}

// Matches by address, so pass the template and not a placed copy. Null is refused first, or it
// would match an empty entry.
bool BuildCheck::AppliesTo(const KorvanProduct* source) const {
    return source != nullptr && std::any_of(templates.begin(), templates.end(),
                                            [source](const Engine::Ref<KorvanProduct>& each) {
                                                return each.Get() == source;
                                            });
}

}  // namespace Furniture
