#pragma once
// What is wrong with the room by the catalogue's buildability rules, each fault with the product
// to focus and a fix that is one undo step.

#include <functional>
#include <string>
#include <vector>

#include "dvar/DVarString.h"
#include "furniture/BuildCheck.h"
#include "platform/reflect/Ref.h"

namespace Furniture {
class KorvanProduct;
}

namespace Ui {

struct BuildFault {
    Furniture::BuildCheckKind check = Furniture::BuildCheckKind::NeedsBase;
    Engine::Ref<Furniture::KorvanProduct> product;
    // What is wrong, with "{0}", "{1}", ... standing for `arguments`.
    Dvar::DVarString text;
    std::vector<std::string> arguments;
    // Carries the fix out and records it as one undo step.
    std::function<void()> fix;

    // The text in the current language with the arguments put in.
    [[nodiscard]] std::string Text() const;
};

class BuildChecks {
public:
    // Every fault of the placed products by `rules`, in the rules' order, then the products'.
    [[nodiscard]] static std::vector<BuildFault> Find(
        const std::vector<Furniture::BuildCheck*>& rules);
};

}  // namespace Ui
