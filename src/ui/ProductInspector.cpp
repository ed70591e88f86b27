#include "ui/ProductInspector.h"

#include "furniture/KorvanProduct.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

using namespace Furniture;

namespace Ui {

Engine::Ref<ProductInspector> ProductInspector::instance;

void ProductInspector::OnCreate() {
    instance = this;
    ProductSelection::Register(this);
}

void ProductInspector::OnDestroy() {
    ProductSelection::Unregister(this);
}

void ProductInspector::OnClickProduct(KorvanProduct& product) {
    currentProduct = &product;
}

void ProductInspector::OnClickProduct(StandardConfigurator::Product& product) {
    if (auto* furniture = dynamic_cast<KorvanProduct*>(&product)) {
        OnClickProduct(*furniture);
        return;
    }
    Engine::Log::Warning("Please change clicked Product script to KorvanProduct", &product);
}

void ProductInspector::OnFrame() {
    if (currentProduct && !currentProduct->GetObject().IsActiveInHierarchy())
        currentProduct = nullptr;
}

}  // namespace Ui
