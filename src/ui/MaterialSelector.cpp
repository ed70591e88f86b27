/*
 * Fills a pool of buttons with the finishes handed to Setup and marks the one the product has.
 * Setup stores the product and group, then builds the buttons and `shown` in step, because
 * UpdateMarks pairs the two by index. A click runs OnSelectMaterial, which records an undo
 * command, changes the product and moves the mark. OnFrame reads the product again, so a finish
 * changed elsewhere is marked as well.
 */
#include "ui/MaterialSelector.h"

#include <memory>

#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "furniture/SwapMaterialCommand.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "undo/RuntimeUndo.h"

using namespace Furniture;

namespace Ui {

namespace {

// The plain sprite a colour finish is tinted on.
constexpr const char* kColourSprite = "white";

}  // namespace

void MaterialSelector::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("grid", grid);
    visitor("buttons", buttons);
    visitor("label", label);
}

void MaterialSelector::OnCreate() {
    buttons.Initialize(true);
    // OnFrame writes this position back every frame, so a lasting move of the grid has to change
    // tableOriginalPosition too.
    if (grid)
        tableOriginalPosition = grid->GetTransform().localPosition;
}

void MaterialSelector::Setup(KorvanProduct& target, int materialGroup,
                             const std::vector<KorvanMaterial*>& materials,
                             const std::string& title) {
    if (label) {
        // An empty title hides the label, and GetOffset then leaves its 40 units out of the
        // block's height.
        label->GetObject().SetActive(!title.empty());
        label->SetText(title);
    }
    product = &target;
    group = materialGroup;
    // A block taken while the inspector is hidden has not run its created hook yet.
    buttons.Initialize(true);
    // Both lists are emptied together; an old entry left in either would shift the pairing by
    // index.
    buttons.Clear();
    shown.clear();
    for (KorvanMaterial* finish : materials) {
        // A null finish is skipped before a button is taken for it, so it leaves no gap between
        // the buttons and `shown`.
        if (finish == nullptr)
            continue;
        MaterialButton* entry = buttons.InstantiateTemplate();
        if (entry == nullptr)
            break;
        ShowFinish(*entry, *finish);
        shown.emplace_back(finish);
    }
    UpdateMarks();
    RepositionGrid();
}

// A finish without a sprite name becomes the plain sprite tinted with its colour. One with a
// sprite name gets a white tint, so that its colour field does not stain the picture.
void MaterialSelector::ShowFinish(MaterialButton& entry, KorvanMaterial& finish) {
    entry.TakeDefaultWidgets();
    const bool asColour = finish.spriteName.empty();
    const Engine::Color tint = asColour ? finish.color : Engine::Color::White();
    if (Engine::Sprite* icon = entry.sprite.Get()) {
        icon->spriteName = asColour ? kColourSprite : finish.spriteName;
        icon->color = tint;
    }
    if (Engine::Button* button = entry.button.Get()) {
        button->normalSprite = asColour ? kColourSprite : finish.spriteName;
        // The state colours tint the target's own colour: the swatch carries the finish colour
        // once, as its base, so it reads as the real finish.
        button->normalColor = Engine::Color::White();
        if (button->GetTarget() == entry.sprite.Get())
            button->SetBaseColor(tint);
        // The handler holds references instead of raw pointers and tests both, so a click that
        // comes after the selector or the finish is gone does nothing.
        Engine::Ref<MaterialSelector> self(this);
        Engine::Ref<KorvanMaterial> chosen(&finish);
        button->SetOnClick([self, chosen] {
            if (self && chosen)
                self->OnSelectMaterial(*chosen);
        });
    }
    if (Engine::Label* name = entry.label.Get()) {
        // The name is fitted to the swatch's width; an entry without a sprite falls back on the
        // label's own width.
        const float width = entry.sprite ? entry.sprite->width : name->width;
        name->SetText(finish.GetFittingName(*name, width));
    }
}

void MaterialSelector::UpdateMarks() {
    KorvanMaterial* current = nullptr;
    // A group outside the product's list, such as group 2 of a product with two materials, leaves
    // `current` null, and every mark goes off.
    if (product && group >= 0 && static_cast<std::size_t>(group) < product->hMaterials.size())
        current = product->hMaterials[static_cast<std::size_t>(group)].Get();
    for (std::size_t i = 0; i < buttons.items.size() && i < shown.size(); ++i) {
        MaterialButton* entry = buttons.items[i].Get();
        if (entry == nullptr)
            continue;
        if (Engine::SceneObject* mark = entry->GetObject().Find(kSelectedMark)) {
            // Without the null test, a button whose finish is gone would equal a missing current
            // finish and be marked.
            const bool selected = current != nullptr && shown[i].Get() == current;
            // This runs every frame, so the mark is switched only when its state really changes.
            if (mark->IsActiveSelf() != selected)
                mark->SetActive(selected);
        }
    }
}

float MaterialSelector::GetOffset() const {
    return label && label->GetObject().IsActiveSelf() ? kTitleHeight : 0;
}

float MaterialSelector::GetHeight() const {
    const auto count = static_cast<int>(buttons.items.size());
    // Rounds up to whole rows: 7 buttons give (7 + 2) / 3 = 3 rows, so the height is 3 * 150 + 50
    // = 500, or 540 with a title. No buttons give 0 rows and leave just the margin.
    const int rows = (count + kPerRow - 1) / kPerRow;
    return static_cast<float>(rows) * kRowHeight + kMargin + GetOffset();
}

void MaterialSelector::RepositionGrid() {
    if (grid)
        grid->Reposition();
}

void MaterialSelector::OnSelectMaterial(KorvanMaterial& material) {
    if (!product)
        return;
    KorvanMaterial* current = nullptr;
    // The old finish is read before the change, for the undo command; it stays null when the group
    // is out of range.
    if (group >= 0 && static_cast<std::size_t>(group) < product->hMaterials.size())
        current = product->hMaterials[static_cast<std::size_t>(group)].Get();
    StandardConfigurator::RuntimeUndo::Record(
        std::make_shared<SwapMaterialCommand>(*product, current, &material, group));
    product->ChangeMaterial(&material, group, true);
    UpdateMarks();
}

void MaterialSelector::OnFrame() {
    if (grid)
        grid->GetTransform().SetLocalPosition(tableOriginalPosition);
    UpdateMarks();
}

}  // namespace Ui
