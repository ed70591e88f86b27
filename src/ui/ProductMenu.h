#pragma once
// The product menu of the left panel: one collapsible list per category of the current series,
// each entry a product picture with its name that spawns the product when dragged into the room.
// Snap-mounted accessories are left to the inspector unless their product asks for this menu.

#include <string>
#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {
class ExpandableList;
class MaterialButton;
}  // namespace Ui

namespace Ui {

class ProductMenu : public Engine::Component {
    KORVAN_OBJECT(ProductMenu, Engine::Component)
public:
    // Holds the lists.
    Engine::Ref<Engine::Grid> grid;
    Engine::Ref<Engine::ScrollView> scrollView;
    // The list every category copies; hidden when the menu is created. Authored as "template".
    Engine::Ref<ExpandableList> listTemplate;
    // The entry every product copies; its object carries the product spawner.
    Engine::Ref<MaterialButton> templateItem;

    // enabled, grid, scrollView, template, templateItem.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Rebuilds the lists from the current series.
    virtual void Setup();
    // Takes every list of the last setup away.
    virtual void Clear();
    // A list titled `title` (shown in upper case) of `products`, ordered by their names.
    ExpandableList* CreateList(const std::string& title,
                               const std::vector<Furniture::KorvanProduct*>& products);

    // Whether the product is offered in this menu rather than in the inspector's accessories.
    [[nodiscard]] static bool BelongsLeft(Furniture::KorvanProduct& product);

    // The lists of the last setup, in creation order.
    [[nodiscard]] const std::vector<Engine::Ref<ExpandableList>>& GetLists() const { return btns; }

protected:
    void OnCreate() override;

    std::vector<Engine::Ref<ExpandableList>> btns;
};

}  // namespace Ui
