#pragma once
// The inspector's header: the name of the product's root (the bottom-most product it stands on),
// breadcrumbs for at most its direct support and the product itself, each opening the inspector
// on that product, and whether the remove button is usable.

#include <vector>

#include "core/Fwd.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"
#include "ui/MaterialButton.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class UIProductInfo : public Engine::Component {
    KORVAN_OBJECT(UIProductInfo, Engine::Component)
public:
    Engine::Ref<Engine::Font> font;
    // Marks the inspected product among the header and the breadcrumbs.
    Engine::Ref<Engine::Font> thickFont;
    Engine::Ref<Engine::Table> breadcrumbTable;
    Engine::Ref<MaterialButton> productHeader;
    Engine::Ref<MaterialButton> breadcrumbTemplate;
    Engine::Ref<Engine::Button> removeBtn;
    std::vector<Engine::Ref<MaterialButton>> breadcrumbs;

    // enabled, font, thickFont, breadcrumbTable, productHeader, breadcrumbTemplate, removeBtn.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Setup(StandardConfigurator::Product& product);
    // One breadcrumb per product, reusing the ones shown; the last one is the inspected product.
    void SetupCrumbs(const std::vector<StandardConfigurator::Product*>& products);
    // Never for a part locked to its parent; else unless it belongs to a group that stays on.
    [[nodiscard]] static bool MayRemove(const Furniture::KorvanProduct& product);

private:
    void ShowEntry(MaterialButton& entry, Furniture::KorvanProduct& product, bool thick);
    void RepositionCrumbs();
};

}  // namespace Ui
