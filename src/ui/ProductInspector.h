#pragma once
// The product inspector's selection: the product the user asked for by clicking it. This is the
// seed of the inspector window; the window content, breadcrumbs and floating buttons build on it.

#include "core/Fwd.h"
#include "furniture/ProductSelection.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class ProductInspector : public Engine::Component, public Furniture::ProductSelection {
    KORVAN_OBJECT(ProductInspector, Engine::Component)
public:
    // The inspector created last that still exists, or none.
    static Engine::Ref<ProductInspector> instance;

    // The product the user asked for; read by the duplicator to place its buttons.
    Engine::Ref<Furniture::KorvanProduct> currentProduct;

    // A clicked furniture product becomes the selection.
    void OnClickProduct(Furniture::KorvanProduct& product) override;
    // A clicked product that is not furniture is reported and leaves the selection as it is.
    void OnClickProduct(StandardConfigurator::Product& product);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // A selected product that left the scene (removed, or hidden by undo) is no longer selected.
    void OnFrame() override;
};

}  // namespace Ui
