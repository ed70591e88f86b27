/*
 * Runs the panel for the selected product as a small state machine over two references:
 * currentProduct is the product wanted, activeProduct the one the panel was last filled for. A
 * selection sets the first and calls CheckForNextAction, which opens a closed window or closes one
 * that shows something else; the end of the closing animation calls it again to open for the new
 * product. Open fills the parts from top to bottom, and OnFrame keeps the finishes below the
 * accessory lists and handles the keys.
 */
#include "ui/ProductInspector.h"

#include <algorithm>
#include <iterator>

#include "core/ClickManager.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/KorvanProduct.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tasks/Task.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiEventSystem.h"
#include "server/Extensions.h"
#include "shell/Game.h"
#include "ui/AccessoryMenu.h"
#include "ui/AccessorySelector.h"
#include "ui/ExpandableList.h"
#include "ui/HingeSelector.h"
#include "ui/UIProductInfo.h"
#include "ui/UIVisualToggle.h"

using namespace Furniture;

namespace Ui {

Engine::Ref<ProductInspector> ProductInspector::instance;

namespace {

// The finishes of one group split by their group name, in order of first appearance.
struct FinishPart {
    // Points into the first finish of the part, so a part must not outlive its finishes.
    const Dvar::DVarString* name = nullptr;
    std::vector<KorvanMaterial*> finishes;
};

// Names count as equal when both key and fallback agree. Finishes named A, B, A give two parts: A
// with the first and third, then B. Null entries are dropped.
std::vector<FinishPart> SplitByGroupName(const std::vector<KorvanMaterial*>& finishes) {
    std::vector<FinishPart> parts;
    for (KorvanMaterial* finish : finishes) {
        if (finish == nullptr)
            continue;
        const Dvar::DVarString& name = finish->groupName;
        auto part = std::find_if(parts.begin(), parts.end(), [&name](const FinishPart& p) {
            return p.name->key == name.key && p.name->fallback == name.fallback;
        });
        if (part == parts.end()) {
            parts.push_back({&name, {}});
            // push_back may move the vector's storage and invalidate `part`, so it is taken anew
            // from the end.
            part = parts.end() - 1;
        }
        part->finishes.push_back(finish);
    }
    return parts;
}

// Resets the scroll position at once, then again two frames later when the lists have been
// rearranged, as that can move the content. The inspector is tested again after the wait because
// it may be gone by then.
Engine::Task ResetScrollviewTask(Engine::Ref<ProductInspector> inspector) {
    if (inspector && inspector->scrollview)
        inspector->scrollview->ResetPosition();
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    if (!inspector)
        co_return;
    if (inspector->expandableListMaster)
        ExpandableList::Rearrange(inspector->expandableListMaster.Get());
    if (inspector->scrollview)
        inspector->scrollview->ResetPosition();
}

}  // namespace

void ProductInspector::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("productInfo", productInfo);
    visitor("materialSelector", materialSelector);
    visitor("materialHeaders", materialHeaders);
    visitor("accessorySelector", accessorySelector);
    visitor("accessoryMenu", accessoryMenu);
    visitor("finishList", finishList);
    visitor("scrollview", scrollview);
    visitor("expandableListMaster", expandableListMaster);
}

// The listener handle is stored so that OnDestroy can remove it from the tweener, which is a
// separate object.
void ProductInspector::OnCreate() {
    instance = this;
    ProductSelection::Register(this);
    Engine::Ref<ProductInspector> self(this);
    if (tweener)
        tweenListener = tweener->onFinished.AddListener([self] {
            if (self)
                self->OnTweenFinished();
        });
    materialSelector.Initialize(true);
    materialHeaders.Initialize(true);
}

void ProductInspector::OnDestroy() {
    ProductSelection::Unregister(this);
    if (tweener)
        tweener->onFinished.RemoveListener(tweenListener);
    // The click manager may already be gone at this point, hence the test.
    if (StandardConfigurator::ClickManager* clicks =
            StandardConfigurator::ClickManager::instance.Get())
        clicks->onClickNothing.RemoveListener(clickNothingListener);
    for (Shell::Game* game : GetWorld()->FindAll<Shell::Game>(true))
        game->onEraseShortcut.RemoveListener(eraseListener);
}

void ProductInspector::OnFirstFrame() {
    WindowBase::OnFirstFrame();
    Engine::Ref<ProductInspector> self(this);
    if (StandardConfigurator::ClickManager* clicks =
            StandardConfigurator::ClickManager::instance.Get())
        clickNothingListener = clicks->onClickNothing.AddListener([self] {
            // A press on the window's own buttons hits no product either.
            if (self && !StandardConfigurator::ClickManager::IsHoveringUI(*self->GetWorld()))
                self->Close();
        });
    for (Shell::Game* game : GetWorld()->FindAll<Shell::Game>(true))
        eraseListener = game->onEraseShortcut.AddListener([self] {
            // After Close currentProduct is empty, so the erase shortcut cannot remove the product
            // that was shown last.
            if (self && self->currentProduct)
                self->OnPressRemove();
        });
}

// The window does not necessarily open here: if it shows another product, it closes first and
// opens for this one when the animation ends.
void ProductInspector::Open(KorvanProduct& product) {
    currentProduct = &product;
    CheckForNextAction();
}

void ProductInspector::OnClickProduct(KorvanProduct& product) {
    Open(product);
}

void ProductInspector::OnClickProduct(StandardConfigurator::Product& product) {
    if (auto* furniture = dynamic_cast<KorvanProduct*>(&product)) {
        OnClickProduct(*furniture);
        return;
    }
    Engine::Log::Warning("Please change clicked Product script to KorvanProduct", &product);
}

void ProductInspector::CheckForNextAction() {
    if (IsOpen()) {
        // Calls the base class's Close, as the inspector's own would clear currentProduct. Going
        // from A to B, currentProduct is B and activeProduct A, so the window closes; when the
        // tween finishes it is no longer open, and the code below makes B active and opens.
        // Choosing the shown product again changes nothing.
        if (!currentProduct || currentProduct.Get() != activeProduct.Get())
            WindowBase::Close();
        return;
    }
    if (currentProduct) {
        activeProduct = currentProduct;
        Open();
    }
}

// Expects activeProduct to be set, which CheckForNextAction does. The content is filled before the
// base class opens the window.
void ProductInspector::Open() {
    KorvanProduct* product = activeProduct.Get();
    if (product == nullptr) {
        Engine::Log::Warning(
            "Don't open ProductInspecter by calling Open. Instead, set currentProduct to non-null",
            this);
        return;
    }
    if (productInfo)
        productInfo->Setup(*product);
    BuildMaterials(*product);
    float accessoryLists = 0;
    if (accessoryMenu) {
        accessoryMenu->Setup(*product, kAccessoryMenuOffset);
        accessoryLists = static_cast<float>(accessoryMenu->GetButtonCount());
    }
    // The selector's lists start below the menu's: with two menu buttons its offset is two list
    // heights plus kAccessoryMenuOffset.
    if (accessorySelector)
        accessorySelector->Setup(
            *product, AccessoryMenu::kListHeight * accessoryLists + kAccessoryMenuOffset);
    // Needs both accessory parts set up, since it measures where their lists end.
    PlaceFinishList();
    // The hinge and variant controls are shared between products, so they must be hidden for a
    // product without them or they would stay on the previous one.
    if (HingeSelector* hinges = HingeSelector::instance.Get()) {
        if (product->hingeButtons)
            hinges->Show(*product);
        else
            hinges->Hide();
    }
    if (UIVisualToggle* variants = UIVisualToggle::instance.Get()) {
        if (product->visualToggles.HasOptions())
            variants->Show(*product);
        else
            variants->Hide();
    }
    ResetScrollview();
    WindowBase::Open();
}

// Stacks headers and finish blocks downwards. `offset` is the height used so far, and positions
// take its negative because y grows upwards.
void ProductInspector::BuildMaterials(KorvanProduct& product) {
    materialSelector.Clear();
    materialHeaders.Clear();
    std::vector<std::string> groupNames;
    const std::vector<std::vector<KorvanMaterial*>> groups =
        product.GetAvailableMaterials(groupNames);
    float offset = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g < groupNames.size() && !groupNames[g].empty()) {
            if (Engine::Label* header = materialHeaders.InstantiateTemplate()) {
                header->SetText(groupNames[g]);
                header->GetTransform().SetLocalPosition({0, -offset, 0});
            }
            // The header's height is used up even when no header could be made; a group without a
            // name takes none.
            offset += kHeaderHeight;
        }
        // A finish the dealer excludes may still be listed as a slot's extra; it is not offered.
        std::vector<KorvanMaterial*> offered;
        std::copy_if(
            groups[g].begin(), groups[g].end(), std::back_inserter(offered),
            [&product](KorvanMaterial* finish) { return product.IsMaterialAvailable(finish); });
        for (const FinishPart& part : SplitByGroupName(offered)) {
            MaterialSelector* block = materialSelector.InstantiateTemplate();
            if (block == nullptr)
                break;
            // `g` stays the index from GetAvailableMaterials, even when earlier groups had nothing
            // to offer, so the block refers to the right group.
            block->Setup(product, static_cast<int>(g), part.finishes, part.name->Value());
            // Setup comes first because the block's offset and height are read here. With 100
            // used, an own offset of 10 and a height of 60, the block sits at -110 and the next
            // one starts from 160.
            block->GetTransform().SetLocalPosition({0, -(offset + block->GetOffset()), 0});
            offset += block->GetHeight();
        }
    }
}

void ProductInspector::Close() {
    // Cleared before closing, so that the end of the animation finds no product to open for.
    currentProduct = nullptr;
    if (HingeSelector* hinges = HingeSelector::instance.Get())
        hinges->Hide();
    if (UIVisualToggle* variants = UIVisualToggle::instance.Get())
        variants->Hide();
    WindowBase::Close();
}

void ProductInspector::OnTweenFinished() {
    CheckForNextAction();
}

// Works on activeProduct, the product the panel shows. One that may not be removed stays in the
// scene, but the window closes either way.
void ProductInspector::OnPressRemove() {
    if (KorvanProduct* product = activeProduct.Get(); product && UIProductInfo::MayRemove(*product))
        product->Erase();
    Close();
}

void ProductInspector::OpenMaterialSelector(bool open) {
    for (const Engine::Ref<MaterialSelector>& block : materialSelector.items) {
        if (block)
            block->GetObject().SetActive(open);
    }
}

void ProductInspector::ResetScrollview() {
    if (Engine::World* world = GetWorld())
        Ostrum::ServerUtilities::Extensions::RunTask(
            *world, ResetScrollviewTask(Engine::Ref<ProductInspector>(this)));
}

// The lowest end of the shown lists, in their parent's coordinates. Lower means smaller y, hence
// the minimum.
float ProductInspector::AccessoriesBottom() const {
    std::vector<ExpandableList*> shown;
    if (accessoryMenu) {
        for (const Engine::Ref<ExpandableList>& list : accessoryMenu->GetLists())
            shown.push_back(list.Get());
    }
    if (accessorySelector) {
        for (const Engine::Ref<ExpandableList>& list : accessorySelector->lists)
            shown.push_back(list.Get());
    }
    // With no list, the finishes start where the first list would.
    float bottom = -kAccessoryMenuOffset + AccessoryMenu::kListHeight;
    for (ExpandableList* list : shown) {
        // Tests the list's own flag and not its parents', so the lists are measured even while the
        // window around them is still inactive.
        if (list == nullptr || !list->GetObject().IsActiveSelf())
            continue;
        // A closed list ends one list height below its position; an open one reaches further down
        // by its push distance.
        const float end = list->GetTransform().localPosition.y - AccessoryMenu::kListHeight -
                          (list->open ? list->GetPushDistance() : 0);
        bottom = std::min(bottom, end);
    }
    return bottom;
}

void ProductInspector::PlaceFinishList() {
    if (!finishList || !accessoryMenu)
        return;
    // The lists' own parent may sit elsewhere in the content than the finishes.
    const Engine::SceneObject* lists = accessoryMenu->listTemplate
                                           ? accessoryMenu->listTemplate->GetObject().GetParent()
                                           : nullptr;
    const float listsY = lists ? lists->transform.localPosition.y : 0;
    glm::vec3 place = finishList->transform.localPosition;
    // Adds the y of the lists' parent to leave that parent's coordinates, then keeps a gap. x and
    // z are left alone.
    place.y = listsY + AccessoriesBottom() - kAccessoryGap;
    finishList->transform.SetLocalPosition(place);
}

void ProductInspector::OnFrame() {
    // The wanted product can be switched off from elsewhere while the panel is open; the panel
    // must not go on showing it.
    if (currentProduct && !currentProduct->GetObject().IsActiveInHierarchy()) {
        Close();
        return;
    }
    // Repeated each frame so the finishes move along as a list above them opens or closes.
    PlaceFinishList();
    if (IsOpen())
        HandleKeys();
}

// The order of the result is the Tab order. Disabled buttons are left out, so they can be neither
// reached by Tab nor pressed with Enter.
std::vector<Engine::Button*> ProductInspector::FocusableButtons() const {
    std::vector<Engine::Button*> usable;
    for (Engine::Button* button : GetObject().GetComponentsInChildren<Engine::Button>()) {
        if (button->isEnabled)
            usable.push_back(button);
    }
    return usable;
}

void ProductInspector::HandleKeys() {
    using Engine::Key;
    const Engine::InputState& input = Engine::Input::StateOf(*GetWorld());
    if (input.GetKeyDown(Key::Escape)) {
        Close();
        return;
    }
    Engine::UiEventSystem& events = Engine::UiEventSystem::Of(*GetWorld());
    const std::vector<Engine::Button*> buttons = FocusableButtons();
    Engine::SceneObject* focused = events.GetSelectedObject();
    const auto at = std::find_if(buttons.begin(), buttons.end(), [focused](Engine::Button* b) {
        return &b->GetObject() == focused;
    });
    if (input.GetKeyDown(Key::Tab) && !buttons.empty()) {
        const bool back = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
        const auto count = static_cast<std::ptrdiff_t>(buttons.size());
        // Without a focused button the start is chosen so that Tab lands on the first and
        // Shift+Tab on the last: with 4 buttons, (-1 + 1) % 4 = 0 and (0 + 3) % 4 = 3.
        std::ptrdiff_t index = at == buttons.end() ? (back ? 0 : -1) : at - buttons.begin();
        // Going back adds count - 1 instead of subtracting 1, because % gives a negative result
        // for a negative left side in C++. With 4 buttons, back from 0 gives 3 and forward from 3
        // gives 0.
        index = (index + (back ? count - 1 : 1)) % count;
        events.SetSelectedObject(&buttons[static_cast<std::size_t>(index)]->GetObject());
        return;
    }
    if (input.GetKeyDown(Key::Enter) && at != buttons.end())
        (void)(*at)->Click();
}

}  // namespace Ui
