#pragma once
// The inspector's snap-on accessories: per category of the series, the products that fit on the
// inspected product, each entry spawning its product on a press so the drag carries it onto
// one of the product's points. Lists of doors that need a doorstop start with a warning.

#include <cstddef>

#include "platform/reflect/Ref.h"
#include "server/DealerData.h"
#include "ui/ProductMenu.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class AccessoryMenu : public ProductMenu {
    KORVAN_OBJECT(AccessoryMenu, ProductMenu)
public:
    // A closed list's height: the lists are stacked this far apart.
    static constexpr float kListHeight = 60;

    // Copied to the top of a list whose products need the doorstop.
    Engine::Ref<MaterialButton> doorstopWarningTemplate;
    Engine::Ref<Furniture::KorvanProduct> doorstop;

    // The product menu's fields, then doorstopWarningTemplate, doorstop.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // For the inspector's product asked for, from the top.
    void Setup() override;
    void Setup(float offset);
    // The lists for `product`, the first at -offset.
    void Setup(Furniture::KorvanProduct& product, float offset);

    // The lists of the last setup.
    [[nodiscard]] std::size_t GetButtonCount() const { return btns.size(); }

    // Whether the inspector offers `candidate` as a snap-on accessory.
    [[nodiscard]] static bool IsSnapOnAccessory(Furniture::KorvanProduct& candidate);

private:
    [[nodiscard]] bool NeedsDoorstop(const Server::DealerData::Category& category) const;
};

}  // namespace Ui
