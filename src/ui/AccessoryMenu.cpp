/*
 * Fills the inspector with stacked lists of the parts that can be snapped onto a product, grouped
 * by category. The Setup overloads lead to the one taking a product, which filters the candidates,
 * resolves their keys, then creates and places each list. The size of btns doubles as the stacking
 * position, so a list is added only after it has been placed.
 */
#include "ui/AccessoryMenu.h"

#include <algorithm>
#include <vector>

#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanDraggableSnap.h"
#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Grid.h"
#include "ui/ExpandableList.h"
#include "ui/MaterialButton.h"
#include "ui/ProductInspector.h"

using namespace Furniture;
using Server::DealerData;
using StandardConfigurator::ResourceLookup;

namespace Ui {

void AccessoryMenu::VisitFields(Engine::FieldVisitor& visitor) {
    ProductMenu::VisitFields(visitor);
    visitor("doorstopWarningTemplate", doorstopWarningTemplate);
    visitor("doorstop", doorstop);
}

bool AccessoryMenu::IsSnapOnAccessory(KorvanProduct& candidate) {
    // A candidate without a draggable gives a null cast and is refused like one with another kind
    // of draggable.
    return dynamic_cast<KorvanDraggableSnap*>(candidate.draggable()) != nullptr &&
           candidate.menuSideOverride != ForceMenuSide::Left;
}

void AccessoryMenu::Setup() {
    Setup(0);
}

void AccessoryMenu::Setup(float offset) {
    ProductInspector* inspector = ProductInspector::instance.Get();
    if (inspector == nullptr || !inspector->currentProduct) {
        Clear();
        return;
    }
    Setup(*inspector->currentProduct, offset);
}

bool AccessoryMenu::NeedsDoorstop(const DealerData::Category& category) const {
    // Without this return, a null doorstop would equal the null main product of an empty group and
    // call for a warning.
    if (!doorstop)
        return false;
    return std::any_of(
        category.products.begin(), category.products.end(), [this](const DealerData::Product& p) {
            KorvanProduct* product = nullptr;
            if (!ResourceLookup::TryGetReference(p.key, product) || product == nullptr)
                return false;
            return std::any_of(product->accessoryButtons.begin(), product->accessoryButtons.end(),
                               [this](const AccessoryGroup& group) {
                                   return group.mainProduct.Get() == doorstop.Get();
                               });
        });
}

void AccessoryMenu::Setup(KorvanProduct& product, float offset) {
    // Clearing comes before the series check, so a missing series does not leave the previous
    // product's lists on show.
    Clear();
    if (DealerData::Series::GetCurrent() == nullptr) {
        Engine::Log::Warning("Set AvailableProductList.current before calling setup", this);
        return;
    }
    // A part one of the product's accessory groups puts on is switched by the accessory
    // selector; listing it here as well would offer the same plinth twice.
    const auto offered = [&product](KorvanProduct& candidate) {
        const bool switched =
            std::any_of(product.accessoryButtons.begin(), product.accessoryButtons.end(),
                        [&candidate](const AccessoryGroup& group) {
                            return group.mainProduct.Get() == &candidate;
                        });
        return IsSnapOnAccessory(candidate) && !switched;
    };
    const std::vector<DealerData::Category> categories = product.GetAvailableAccessories(offered);
    for (const DealerData::Category& category : categories) {
        std::vector<KorvanProduct*> products;
        for (const DealerData::Product& entry : category.products) {
            KorvanProduct* candidate = nullptr;
            // Entries whose key resolves to no product are dropped singly; the category still goes
            // to CreateList, even with none left.
            if (ResourceLookup::TryGetReference(entry.key, candidate) && candidate != nullptr)
                products.push_back(candidate);
        }
        ExpandableList* list =
            CreateList(Dvar::DVar::GetString(category.key, category.key), products);
        if (list == nullptr)
            continue;
        if (list->grid && doorstopWarningTemplate && NeedsDoorstop(category)) {
            // The warning goes under the grid's parent, beside the grid and not among its cells.
            if (MaterialButton* warning =
                    doorstopWarningTemplate->CreateCopy(list->grid->GetObject().GetParent()))
                list->warningMessage = warning;
        }
        if (list->grid)
            list->grid->Reposition();
        Engine::Transform& placed = list->GetTransform();
        // With two lists already in btns and an offset of 30, the third is placed at y = -60 * 2 -
        // 30 = -150. A category skipped above takes no slot and leaves no gap.
        placed.SetLocalPosition(
            {placed.localPosition.x, -kListHeight * static_cast<float>(btns.size()) - offset, 0});
        btns.emplace_back(list);
    }
}

}  // namespace Ui
