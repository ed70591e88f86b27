#pragma once
// What is wrong with the room by the catalogue's buildability rules, each fault with the product
// to focus and a fix that is one undo step.

#include <functional>
#include <string>
#include <vector>

#include "furniture/BuildCheck.h"
#include "platform/reflect/Ref.h"

namespace Furniture {
class KorvanProduct;
}

namespace Ui {

struct BuildFault {
    Furniture::BuildCheckKind check = Furniture::BuildCheckKind::NeedsBase;
    Engine::Ref<Furniture::KorvanProduct> product;
    // The text's key and its fallback, which names the product.
    std::string key;
    std::string fallback;
    // Carries the fix out and records it as one undo step.
    std::function<void()> fix;
};

class BuildChecks {
public:
    // Every fault of the placed products by `rules`, in the rules' order, then the products'.
    [[nodiscard]] static std::vector<BuildFault> Find(
        const std::vector<Furniture::BuildCheck*>& rules);
};

}  // namespace Ui
