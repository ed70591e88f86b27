/*
 * Fills a product menu by cloning one authored list per category and one authored entry per
 * product. Setup empties the menu, walks the current series, resolves each product key, keeps what
 * BelongsLeft accepts and hands each non-empty category to CreateList. The lists that come back
 * are recorded in btns, which is what Clear later destroys, so a rebuild starts from nothing. A
 * current series has to be set before Setup runs; without one the menu stays empty.
 */
#include "ui/ProductMenu.h"

#include <algorithm>
#include <utility>

#include "core/DraggableSnap.h"
#include "core/ProductSpawner.h"
#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "server/Dealer.h"
#include "ui/ExpandableList.h"
#include "ui/MaterialButton.h"

using namespace Furniture;
using namespace Server;
using StandardConfigurator::ResourceLookup;

namespace Ui {

namespace {

// The key doubles as the fallback, so a product without a text of its own is listed under its key.
[[nodiscard]] std::string DisplayText(const KorvanProduct& product) {
    return Dvar::DVar::GetString(product.key.Key(), product.key.Key());
}

// Upper case of ASCII and of the Latin-1 letters the catalogue's languages use ("Sæt" gives
// "SÆT"); other characters stay as they are.
[[nodiscard]] std::string UpperCase(std::string text) {
    // Works on UTF-8 bytes and never changes the length: "æ" is C3 A6 and becomes C3 86, "Æ".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            text[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // The upper bound leaves out BF ("ÿ"), whose capital lies outside this two-byte block.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            // U+00E0 ... U+00FE without the division sign U+00F7.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7) {
                text[i + 1] = static_cast<char>(next - 0x20);
            }
            ++i;
        }
    }
    return text;
}

// The title of a list: on the list's own object, else on its first child that has one.
[[nodiscard]] Engine::Label* TitleOf(Engine::SceneObject& list) {
    // Only direct children are searched; a label nested deeper is not found.
    if (auto* own = list.GetComponent<Engine::Label>()) {
        return own;
    }
    for (std::size_t i = 0; i < list.GetChildCount(); ++i) {
        if (auto* child = list.GetChild(i).GetComponent<Engine::Label>()) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

void ProductMenu::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("grid", grid);
    visitor("scrollView", scrollView);
    visitor("template", listTemplate);
    visitor("templateItem", templateItem);
}

// Hides the authored list so that only its copies show; CreateList switches each copy on again.
void ProductMenu::OnCreate() {
    if (listTemplate) {
        listTemplate->GetObject().SetActive(false);
    }
}

// An override to the left wins even for a snapping product. Without an override the kind of
// draggable decides, and a product with no draggable counts as not snapping, so it lands here.
bool ProductMenu::BelongsLeft(KorvanProduct& product) {
    if (product.menuSideOverride == ForceMenuSide::Left) {
        return true;
    }
    const bool snaps =
        dynamic_cast<StandardConfigurator::DraggableSnap*>(product.draggable()) != nullptr;
    return !snaps && product.menuSideOverride != ForceMenuSide::Right;
}

void ProductMenu::Clear() {
    for (const Engine::Ref<ExpandableList>& list : btns) {
        if (list && list->GetWorld()) {
            // Hidden first, so the old list is out of sight whenever Destroy actually removes it.
            list->GetObject().SetActive(false);
            list->GetWorld()->Destroy(list->GetObject());
        }
    }
    btns.clear();
}

void ProductMenu::Setup() {
    Clear();
    const Dealer::Series* current = Dealer::Series::GetCurrent();
    if (current == nullptr) {
        Engine::Log::Warning("Set AvailableProductList.current before calling setup", this);
        return;
    }
    for (const DealerData::Category& category : current->categories) {
        std::vector<KorvanProduct*> products;
        for (const DealerData::Product& entry : category.products) {
            KorvanProduct* product = nullptr;
            // Keys that resolve to no product are skipped silently.
            if (ResourceLookup::TryGetReference(entry.key, product) && product != nullptr &&
                BelongsLeft(*product)) {
                products.push_back(product);
            }
        }
        // A category whose products all belong elsewhere gets no list, so no bare title appears.
        if (!products.empty()) {
            if (ExpandableList* list =
                    CreateList(Dvar::DVar::GetString(category.key, category.key), products)) {
                btns.emplace_back(list);
            }
        }
    }
    // The old scroll position referred to lists that are gone, so the view returns to its start.
    if (scrollView) {
        scrollView->UpdateAnchors();
        scrollView->ResetPosition();
        scrollView->SetDragAmount(0, 0, false);
    }
    if (grid) {
        grid->Reposition();
    }
}

ExpandableList* ProductMenu::CreateList(const std::string& title,
                                        const std::vector<KorvanProduct*>& products) {
    if (!listTemplate || !GetWorld()) {
        Engine::Log::Warning("ProductMenu: set template, so the products can be listed", this);
        return nullptr;
    }
    // Names are looked up once and kept beside their products for sorting. DisplayText
    // dereferences each pointer, so the caller must pass no null ones.
    std::vector<std::pair<std::string, KorvanProduct*>> ordered;
    for (KorvanProduct* product : products) {
        ordered.emplace_back(DisplayText(*product), product);
    }
    // Compares bytes, not alphabet rules: "Zeta" comes before "alfa", and a name starting with "Æ"
    // after both. Equal names keep the order of the category.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const Engine::SceneObject& source = listTemplate->GetObject();
    Engine::SceneObject& copy = GetWorld()->Instantiate(source, source.GetParent());
    copy.transform.SetLocalPosition(source.transform.localPosition);
    copy.transform.SetLocalScale({1, 1, 1});
    // The copy comes from a template that OnCreate hid, so it has to be switched on.
    copy.SetActive(true);
    auto* list = copy.GetComponent<ExpandableList>();
    if (list == nullptr) {
        return nullptr;
    }
    list->TakeDefaults();
    if (Engine::Label* label = TitleOf(copy)) {
        label->SetText(UpperCase(title));
    }
    // Still returned with just its title, so that Setup records it and Clear can remove it.
    if (!list->grid) {
        return list;
    }
    Engine::SceneObject& entries = list->grid->GetObject();
    // The copied grid may bring along an authored first child; it is removed at once, before the
    // real entries join the same parent.
    if (entries.GetChildCount() > 0) {
        Engine::SceneObject& placeholder = entries.GetChild(0);
        placeholder.SetActive(false);
        GetWorld()->DestroyImmediate(placeholder);
    }
    for (const auto& [text, product] : ordered) {
        if (product == nullptr || !templateItem) {
            continue;
        }
        MaterialButton* entry = templateItem->CreateCopy(&entries);
        if (entry == nullptr) {
            continue;
        }
        entry->GetObject().name = product->key.Key();
        // Only a warning: the entry is still listed, but its spawner gets a null draggable.
        if (product->draggable() == nullptr) {
            Engine::Log::Warning("Draggable is null for " + product->key.Key(), product);
        }
        if (auto* spawner =
                entry->GetObject().GetComponent<StandardConfigurator::ProductSpawner>()) {
            spawner->draggable = product->draggable();
        }
        if (entry->label) {
            entry->label->SetText(text);
        }
        if (entry->sprite) {
            // Atlas and sprite name are taken from the same reference, because the name is only
            // meaningful within its atlas.
            const SpriteReference& picture = product->leftMenuIconOverride.IsSet()
                                                 ? product->leftMenuIconOverride
                                                 : product->icon;
            entry->sprite->atlas = picture.atlas;
            entry->sprite->spriteName = picture.spriteName;
        }
    }
    list->grid->Reposition();
    return list;
}

}  // namespace Ui
