#pragma once
// A finish chosen for one material group of a product, as one undo step: undo gives every
// product the choice reached the finish it had before, redo spreads the new finish again as the
// choice did.

#include <vector>

#include "furniture/KorvanMaterial.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Furniture {

class SwapMaterialCommand : public StandardConfigurator::Command {
public:
    // Made before the new finish is applied, as the finish selector makes it: it notes the
    // finish each product the change is about to reach has now.
    SwapMaterialCommand(KorvanProduct& product, KorvanMaterial* from, KorvanMaterial* to,
                        int group);

    void Undo() override;
    void Redo() override;

    Engine::Ref<KorvanProduct> product;
    Engine::Ref<KorvanMaterial> from;
    Engine::Ref<KorvanMaterial> to;
    int group = 0;

private:
    // Spreading the old finish back would also overwrite the products that had one of their
    // own, so each keeps what it had.
    struct EarlierFinish {
        Engine::Ref<KorvanProduct> product;
        Engine::Ref<KorvanMaterial> finish;
    };
    std::vector<EarlierFinish> earlier;
};

}  // namespace Furniture
