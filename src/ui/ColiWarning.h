#pragma once
// The marker on the templates of products sold only in packs: once per run, after the drag that
// placed the first such product has ended, a one-button popup titled with the product's name
// tells the user that the item cannot be bought singly.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class ColiWarning : public Engine::Component {
    KORVAN_OBJECT(ColiWarning, Engine::Component)
public:
    // Shared by every instance for the whole run, never reset by the application.
    static bool warned;

    // For tests: as at start, not yet shown.
    static void Reset() { warned = false; }

protected:
    void OnFrame() override;

private:
    // The product on this object, looked up on first use.
    Engine::Ref<Furniture::KorvanProduct> product;
};

}  // namespace Ui
