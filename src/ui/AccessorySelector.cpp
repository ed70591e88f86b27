/*
 * Shows a product's accessory groups as expandable lists of marked buttons, and attaches, detaches
 * or opens a group's part on a click. Setup sorts group indices by the current series' categories
 * and hands each set to CreateListing, whose buttons carry the index back to OnSelectAccessory.
 * The marks and appliedAccessories are derived state: UpdateSprites rebuilds both from IsApplied,
 * so it has to run after a change to the groups or the hinge side. AccessoryGroup calls it through
 * a static callback, which is why it works on `instance`.
 */
#include "ui/AccessorySelector.h"

#include <algorithm>
#include <cctype>

#include "core/DraggableSnap.h"
#include "core/Product.h"
#include "core/SnapPoint.h"
#include "dvar/DVar.h"
#include "furniture/AccessoryGroup.h"
#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "server/DealerData.h"
#include "ui/HingeSelector.h"
#include "ui/ProductInspector.h"

using namespace Furniture;
using Server::DealerData;

namespace Ui {

Engine::Ref<AccessorySelector> AccessorySelector::instance;

namespace {

constexpr const char* kPlinths = "CAT_PLINTHS";
constexpr const char* kUncategorisedSetting = "SETTINGS_UNCATEGORIZED_EXTRAS";
constexpr const char* kUncategorisedFallback = "Uncatagorised";

std::string UpperCase(std::string text) {
    // The unsigned char parameter keeps bytes above 127 from reaching toupper as negative values,
    // for which its behaviour is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool InCategory(const AccessoryGroup& group, const DealerData::Category& category) {
    // A group without a main product fits no category, so only the uncategorised list can show it.
    if (!group.mainProduct)
        return false;
    const std::string key = group.mainProduct->GetKey();
    return std::any_of(category.products.begin(), category.products.end(),
                       [&key](const DealerData::Product& p) { return p.key == key; });
}

}  // namespace

void AccessorySelector::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("expandableListTemplate", expandableListTemplate);
    visitor("itemTemplate", itemTemplate);
    visitor("hingeLeftBtn", hingeLeftBtn);
    visitor("hingeRightBtn", hingeRightBtn);
}

void AccessorySelector::OnCreate() {
    instance = this;
    if (expandableListTemplate)
        expandableListTemplate->GetObject().SetActive(false);
    // Undoing a group change refreshes the marks; with no product shown there is nothing to mark.
    AccessoryGroup::updateSprites = [] {
        if (instance && instance->product)
            UpdateSprites();
    };
}

void AccessorySelector::OnDestroy() {
    // Only the current instance removes the callback; destroying an older selector must not cut
    // off the newer one that replaced it.
    if (instance.Get() == this)
        AccessoryGroup::updateSprites = nullptr;
}

void AccessorySelector::Clear() {
    for (const Engine::Ref<ExpandableList>& list : lists) {
        if (ExpandableList* shown = list.Get()) {
            // Hidden first, so that the list stops showing even while its destruction is pending.
            shown->GetObject().SetActive(false);
            GetWorld()->Destroy(shown->GetObject());
        }
    }
    lists.clear();
    btns.clear();
}

void AccessorySelector::Setup(KorvanProduct& target, float offset) {
    // Has to precede CreateListing, which takes each list's position from lists.size().
    Clear();
    product = &target;
    appliedAccessories.clear();
    // The hinge-side row belongs to products with hinges only.
    for (std::size_t i = 0; i < GetObject().GetChildCount(); ++i)
        GetObject().GetChild(i).SetActive(target.hingeButtons);
    std::vector<DealerData::Category> categories;
    // Plinths lead the order. Without a current series there are no categories, and only the
    // uncategorised list can appear.
    if (const DealerData::Series* series = DealerData::Series::GetCurrent())
        categories = MoveItemToFront<DealerData::Category>(
            series->categories, [](const DealerData::Category& c) { return c.key == kPlinths; });

    const std::vector<AccessoryGroup>& groups = target.accessoryButtons;
    // Each category key with the positions of its groups in accessoryButtons. Categories without a
    // matching group are left out and get no empty list.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> kept;
    for (const DealerData::Category& category : categories) {
        std::vector<std::size_t> members;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (InCategory(groups[g], category))
                members.push_back(g);
        }
        if (!members.empty())
            kept.emplace_back(category.key, std::move(members));
    }
    // Worked out after `kept` but created before it, so the leftovers form the top list. With four
    // groups and kept sets {1, 3} and {0}, the rest is {2}.
    if (Dvar::DVar::GetBool(kUncategorisedSetting, false)) {
        std::vector<std::size_t> rest;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const bool listed = std::any_of(kept.begin(), kept.end(), [g](const auto& entry) {
                return std::find(entry.second.begin(), entry.second.end(), g) != entry.second.end();
            });
            if (!listed)
                rest.push_back(g);
        }
        if (!rest.empty())
            CreateListing(rest, "", offset);
    }
    for (const auto& [key, members] : kept)
        CreateListing(members, key, offset);
    // Also sets the hinge marks, which CreateListing does not touch.
    UpdateSprites();
}

void AccessorySelector::CreateListing(const std::vector<std::size_t>& groups,
                                      const std::string& title, float offset) {
    ExpandableList* source = expandableListTemplate.Get();
    if (source == nullptr || !product)
        return;
    Engine::SceneObject& object =
        GetWorld()->Instantiate(source->GetObject(), source->GetObject().GetParent());
    // With two lists present and an offset of 30, the third lies 2 * kListHeight + 30 below zero.
    object.transform.SetLocalPosition({source->GetTransform().localPosition.x,
                                       -(kListHeight * static_cast<float>(lists.size()) + offset),
                                       0});
    object.transform.SetLocalScale(glm::vec3(1));
    // OnCreate switched the template off, so the copy is switched on explicitly.
    object.SetActive(true);
    auto* list = object.GetComponent<ExpandableList>();
    if (list != nullptr)
        list->TakeDefaults();
    if (Engine::Label* heading = object.GetComponent<Engine::Label>())
        heading->SetText(UpperCase(Dvar::DVar::GetString(title, kUncategorisedFallback)));
    if (list != nullptr && list->grid && list->grid->GetObject().GetChildCount() > 0) {
        Engine::SceneObject& placeholder = list->grid->GetObject().GetChild(0);
        placeholder.SetActive(false);
        // Destroyed at once, so that the placeholder is no longer a child of the grid when
        // Reposition lays out the entries.
        GetWorld()->DestroyImmediate(placeholder);
    }
    // Added even when the copy has no ExpandableList, so its slot stays taken and the next list
    // does not overlap it.
    lists.emplace_back(list);

    const std::vector<AccessoryGroup>& all = product->accessoryButtons;
    for (const std::size_t g : groups) {
        const AccessoryGroup& group = all[g];
        MaterialButton* entry = itemTemplate && list && list->grid
                                    ? itemTemplate->CreateCopy(&list->grid->GetObject())
                                    : nullptr;
        if (entry == nullptr)
            continue;
        entry->TakeDefaultWidgets();
        KorvanProduct* main = group.mainProduct.Get();
        if (main != nullptr && entry->sprite) {
            entry->sprite->atlas = main->icon.atlas;
            entry->sprite->spriteName = main->icon.spriteName;
        }
        const bool applied = group.IsApplied();
        SetMark(*entry, applied);
        if (applied)
            appliedAccessories.push_back(g);
        if (entry->label && main != nullptr)
            entry->label->SetText(main->key.Value());
        if (entry->button) {
            // The handler can outlive this call, so it holds references that it tests on each
            // click, and its own copy of the group index.
            Engine::Ref<AccessorySelector> self(this);
            Engine::Ref<MaterialButton> clicked(entry);
            entry->button->SetOnClick([self, clicked, g] {
                if (self && clicked)
                    self->OnSelectAccessory(*clicked, g);
            });
        }
        // The index stored with the entry lets EntryOf find the button again when marks are
        // refreshed.
        btns.emplace_back(g, entry);
    }
    if (list != nullptr && list->grid)
        list->grid->Reposition();
}

void AccessorySelector::SetMark(MaterialButton& entry, bool marked) {
    const std::string name = marked ? kMark : "";
    if (Engine::Sprite* mark = entry.GetObject().GetComponent<Engine::Sprite>())
        mark->spriteName = name;
    // The button's state sprites get the same name, so hovering or pressing does not show a
    // different mark.
    if (Engine::Button* button = entry.button.Get()) {
        button->normalSprite = name;
        button->hoverSprite = name;
        button->pressedSprite = name;
    }
}

MaterialButton* AccessorySelector::EntryOf(std::size_t group) const {
    for (const auto& [g, entry] : btns) {
        if (g == group)
            return entry.Get();
    }
    return nullptr;
}

KorvanProduct* AccessorySelector::FindAccessory(const AccessoryGroup& group) const {
    // A group may fill several points; the first one holding a part made from its main product
    // decides. The placed part is a copy, so its sourceTemplate is compared and not its own
    // address.
    for (const SetSnap& setter : group.setters) {
        if (!setter.point)
            continue;
        StandardConfigurator::DraggableSnap* occupier = setter.point->GetOccupier();
        if (occupier == nullptr)
            continue;
        auto* part = dynamic_cast<KorvanProduct*>(occupier->product());
        if (part != nullptr && part->sourceTemplate.Get() == group.mainProduct.Get())
            return part;
    }
    return nullptr;
}

bool AccessorySelector::HasNothingToConfigure(KorvanProduct& accessory) {
    // Finishes locked to the parent count as none, since they cannot be chosen on the accessory
    // itself.
    const bool noFinishes = accessory.lockMaterialToParent || accessory.CountMaterialGroups() == 0;
    if (!noFinishes)
        return false;
    const auto snaps = [](KorvanProduct& candidate) {
        return dynamic_cast<StandardConfigurator::DraggableSnap*>(candidate.draggable()) != nullptr;
    };
    // An accessory without finishes still counts as configurable if even one draggable snap part
    // is available for it.
    return accessory.GetAvailableAccessories(snaps).empty();
}

void AccessorySelector::OnSelectAccessory(MaterialButton& source, std::size_t g) {
    // The index dates from when the button was made, so it is checked against the groups of the
    // product shown now.
    if (!product || g >= product->accessoryButtons.size())
        return;
    const AccessoryGroup& group = product->accessoryButtons[g];
    const auto applied = std::find(appliedAccessories.begin(), appliedAccessories.end(), g);
    // A first click attaches the group. Later clicks detach it if its part has nothing to
    // configure, and otherwise open that part in the inspector.
    if (applied == appliedAccessories.end()) {
        appliedAccessories.push_back(g);
        group.Attach();
        SetMark(source, true);
        UpdateSprites();
        return;
    }
    if (KorvanProduct* accessory = FindAccessory(group)) {
        if (HasNothingToConfigure(*accessory)) {
            // A fixed part with nothing to configure ignores the click and keeps its mark.
            if (!group.detachable)
                return;
            // The iterator must be used before UpdateSprites, which clears and refills
            // appliedAccessories.
            appliedAccessories.erase(applied);
            group.Detach();
            SetMark(source, false);
            UpdateSprites();
            return;
        }
        if (ProductInspector::instance)
            ProductInspector::instance->Open(*accessory);
    }
    // Reached after opening the part, or when no matching part was found on the group's points;
    // the marks then follow IsApplied again.
    UpdateSprites();
}

void AccessorySelector::UpdateSprites() {
    AccessorySelector* self = instance.Get();
    if (self == nullptr) {
        Engine::Log::Warning("AccessorySelector instance is null");
        return;
    }
    KorvanProduct* target = self->product.Get();
    if (target == nullptr) {
        Engine::Log::Warning("AccessorySelector product is null");
        return;
    }
    self->appliedAccessories.clear();
    for (std::size_t g = 0; g < target->accessoryButtons.size(); ++g) {
        MaterialButton* entry = self->EntryOf(g);
        // Groups without a button are passed over, so they do not enter appliedAccessories even
        // when applied.
        if (entry == nullptr)
            continue;
        const bool applied = target->accessoryButtons[g].IsApplied();
        SetMark(*entry, applied);
        if (applied)
            self->appliedAccessories.push_back(g);
    }
    // The hinge side is read from the sign of the x scale: 1 marks left, -1 marks right, and 0
    // counts as left.
    const bool leftHinged = target->GetTransform().localScale.x >= 0;
    if (MaterialButton* left = self->hingeLeftBtn.Get())
        SetMark(*left, leftHinged);
    if (MaterialButton* right = self->hingeRightBtn.Get())
        SetMark(*right, !leftHinged);
}

void AccessorySelector::OnClickHingeLeft() {
    if (product) {
        // The flag is true for left. The marks are refreshed after the flip because they are read
        // from the product's scale.
        HingeSelector::Flip(*product, true);
        UpdateSprites();
    }
}

void AccessorySelector::OnClickHingeRight() {
    if (product) {
        HingeSelector::Flip(*product, false);
        UpdateSprites();
    }
}

}  // namespace Ui
