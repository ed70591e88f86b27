#include "furniture/SwapMaterialCommand.h"

#include "furniture/KorvanProduct.h"

namespace Furniture {

SwapMaterialCommand::SwapMaterialCommand(KorvanProduct& swapped, KorvanMaterial* oldFinish,
                                         KorvanMaterial* newFinish, int materialGroup)
    : product(swapped), from(oldFinish), to(newFinish), group(materialGroup) {
    if (group < 0)
        return;
    const auto index = static_cast<std::size_t>(group);
    for (KorvanProduct* reached : swapped.GetMaterialChangeTargets(newFinish, group, true)) {
        KorvanMaterial* had =
            index < reached->hMaterials.size() ? reached->hMaterials[index].Get() : nullptr;
        // The product itself goes back to the finish the choice replaced.
        earlier.push_back({reached, reached == &swapped ? oldFinish : had});
    }
}

// Products destroyed since the command was recorded are skipped: the history moves on.
void SwapMaterialCommand::Undo() {
    for (const EarlierFinish& each : earlier) {
        if (each.product)
            each.product->ShowMaterial(each.finish.Get(), group);
    }
}

void SwapMaterialCommand::Redo() {
    if (product)
        product->ChangeMaterial(to.Get(), group, true);
}

}  // namespace Furniture
