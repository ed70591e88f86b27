#pragma once
// The window that opens on the product the user clicks in the room: its name and support chain,
// its remove button, a block of finish buttons per material group and its accessory groups, and
// the floating hinge and variant buttons. Switching to another product closes the window with
// its animation and reopens it with the new content.

#include "core/Fwd.h"
#include "furniture/ProductSelection.h"
#include "platform/reflect/Ref.h"
#include "platform/ui/Fwd.h"
#include "shell/Template.h"
#include "ui/MaterialSelector.h"
#include "ui/WindowBase.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class AccessoryMenu;
class AccessorySelector;
class UIProductInfo;

class ProductInspector : public WindowBase, public Furniture::ProductSelection {
    KORVAN_OBJECT(ProductInspector, WindowBase)
public:
    // Space under a finish group's title.
    static constexpr float kHeaderHeight = 50;
    // Where the first snap-on accessory list sits below the top of its parent.
    static constexpr float kAccessoryMenuOffset = 80;
    // Space between the last accessory list and the finish blocks.
    static constexpr float kAccessoryGap = 30;

    // The inspector created last that still exists, or none.
    static Engine::Ref<ProductInspector> instance;

    Engine::Ref<UIProductInfo> productInfo;
    // Pooled: one block per finish group part, one title per named group.
    Shell::Template<MaterialSelector> materialSelector;
    Shell::Template<Engine::Label> materialHeaders;
    Engine::Ref<AccessorySelector> accessorySelector;
    Engine::Ref<AccessoryMenu> accessoryMenu;
    // Holds the finish blocks; kept just below the accessory lists while they open and close.
    // May be none.
    Engine::Ref<Engine::SceneObject> finishList;
    Engine::Ref<Engine::ScrollView> scrollview;
    // The grid whose collapsible lists slide into place after a rebuild; may be none.
    Engine::Ref<Engine::Grid> expandableListMaster;

    // The product the user asked for: read by the erase shortcut and the duplicator.
    Engine::Ref<Furniture::KorvanProduct> currentProduct;
    // The product whose content is built and shown.
    Engine::Ref<Furniture::KorvanProduct> activeProduct;

    // enabled, tweener, onOpen, productInfo, materialSelector, materialHeaders,
    // accessorySelector, accessoryMenu, finishList, scrollview, expandableListMaster.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Open(Furniture::KorvanProduct& product);
    // A clicked furniture product is asked for.
    void OnClickProduct(Furniture::KorvanProduct& product) override;
    // A clicked product that is not furniture is reported and leaves the inspector as it is.
    void OnClickProduct(StandardConfigurator::Product& product);
    // Closes the window for a product other than the one shown, or opens it for the product
    // asked for once it is closed.
    void CheckForNextAction();
    // Builds the content for activeProduct and opens the window; only CheckForNextAction calls
    // it.
    void Open() override;
    // Clears the product asked for and hides the floating buttons.
    void Close() override;
    void OnTweenFinished();
    // Erases the shown product; also the answer to Ctrl/Cmd+Delete.
    void OnPressRemove();
    // Shows or hides every finish block in use.
    void OpenMaterialSelector(bool open);
    void ResetScrollview();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;
    // Closes when the product asked for left the scene; Esc, Tab and Enter while open.
    void OnFrame() override;

private:
    void BuildMaterials(Furniture::KorvanProduct& product);
    // Where the accessory lists end, in the finish list's parent's space.
    [[nodiscard]] float AccessoriesBottom() const;
    void PlaceFinishList();
    void HandleKeys();
    // The usable buttons of the window, in layout order.
    [[nodiscard]] std::vector<Engine::Button*> FocusableButtons() const;

    int tweenListener = 0;
    int clickNothingListener = 0;
    int eraseListener = 0;
};

}  // namespace Ui
