/*
 * Fills a product's card: a header for the root of its support chain, up to two breadcrumbs and a
 * remove button. Setup builds the chain, gives its front to the header and the rest to
 * SetupCrumbs, which reuses, copies or destroys crumb buttons until their number fits. ShowEntry
 * fills header and crumbs alike, and a click on either opens its product in the inspector.
 */
#include "ui/UIProductInfo.h"

#include "core/Product.h"
#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Table.h"
#include "ui/ProductInspector.h"

using namespace Furniture;
using StandardConfigurator::Product;

namespace Ui {

namespace {

// The breadcrumbs show the direct support and the product, no more.
constexpr std::size_t kMaxCrumbs = 2;

}  // namespace

void UIProductInfo::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("font", font);
    visitor("thickFont", thickFont);
    visitor("breadcrumbTable", breadcrumbTable);
    visitor("productHeader", productHeader);
    visitor("breadcrumbTemplate", breadcrumbTemplate);
    visitor("removeBtn", removeBtn);
}

// A locked product may not go, whatever its group says. Otherwise one without a group may, and one
// in a group only if the group is detachable.
bool UIProductInfo::MayRemove(const KorvanProduct& product) {
    if (product.lockToParentProduct)
        return false;
    return !product.group || product.group->detachable;
}

void UIProductInfo::ShowEntry(MaterialButton& entry, KorvanProduct& product, bool thick) {
    entry.TakeDefaultWidgets();
    if (Engine::Label* label = entry.label.Get()) {
        label->SetText(product.key.Value());
        // With no font set for the wanted weight, the label keeps the one it has.
        if (Engine::Font* chosen = thick ? thickFont.Get() : font.Get())
            label->font = chosen;
    }
    if (Engine::Button* button = entry.button.Get()) {
        // The handler outlives this call and the product may be gone by the click, so it holds a
        // Ref and tests it first.
        Engine::Ref<KorvanProduct> target(&product);
        button->SetOnClick([target] {
            if (target && ProductInspector::instance)
                ProductInspector::instance->Open(*target);
        });
    }
}

void UIProductInfo::Setup(Product& product) {
    std::vector<Product*> chain = product.GetSupportProducts();
    // Adding the product itself keeps the chain from being empty: one that nothing supports is its
    // own root, shown thick in the header and with no crumbs.
    chain.push_back(&product);
    auto* root = dynamic_cast<KorvanProduct*>(chain.front());
    if (root == nullptr) {
        Engine::Log::Warning("Product isn't a Korvan Product", chain.front());
    } else {
        if (MaterialButton* header = productHeader.Get()) {
            header->GetObject().SetActive(true);
            ShowEntry(*header, *root, chain.size() == 1);
        }
        chain.erase(chain.begin());
        // Drops entries from the root's side. A chain A, B, C, D gives A to the header, loses B
        // here and leaves C and D as crumbs.
        if (chain.size() > kMaxCrumbs)
            chain.erase(chain.begin(), chain.end() - kMaxCrumbs);
        SetupCrumbs(chain);
    }
    if (Engine::Button* remove = removeBtn.Get()) {
        // A product of another type fails the cast and gets a disabled button.
        const auto* furniture = dynamic_cast<KorvanProduct*>(&product);
        remove->SetIsEnabled(furniture != nullptr && MayRemove(*furniture));
    }
}

void UIProductInfo::SetupCrumbs(const std::vector<Product*>& products) {
    // Crumbs destroyed with the layout around them are not reused.
    std::erase_if(breadcrumbs, [](const Engine::Ref<MaterialButton>& crumb) { return !crumb; });
    while (breadcrumbs.size() < products.size() && breadcrumbTemplate) {
        Engine::SceneObject* parent = breadcrumbTable ? &breadcrumbTable->GetObject()
                                                      : breadcrumbTemplate->GetObject().GetParent();
        MaterialButton* copy = breadcrumbTemplate->CreateCopy(parent);
        if (copy == nullptr)
            break;
        breadcrumbs.emplace_back(copy);
    }
    while (breadcrumbs.size() > products.size()) {
        if (MaterialButton* surplus = breadcrumbs.back().Get()) {
            // Hidden at once: the table lays out only the ones that stay.
            surplus->GetObject().SetActive(false);
            GetWorld()->Destroy(surplus->GetObject());
        }
        breadcrumbs.pop_back();
    }
    RepositionCrumbs();
    // Both bounds are needed: without a template, or after a failed copy, there are fewer crumbs
    // than products. The last product is the one the card is for, so its crumb is thick.
    for (std::size_t i = 0; i < products.size() && i < breadcrumbs.size(); ++i) {
        auto* product = dynamic_cast<KorvanProduct*>(products[i]);
        MaterialButton* crumb = breadcrumbs[i].Get();
        if (product == nullptr) {
            Engine::Log::Warning("Product isn't a Korvan Product", products.front());
            continue;
        }
        if (crumb != nullptr)
            ShowEntry(*crumb, *product, i + 1 == products.size());
    }
    RepositionCrumbs();
}

void UIProductInfo::RepositionCrumbs() {
    if (breadcrumbTable)
        breadcrumbTable->Reposition();
}

}  // namespace Ui
