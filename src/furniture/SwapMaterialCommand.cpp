#include "furniture/SwapMaterialCommand.h"

#include "furniture/KorvanProduct.h"

SwapMaterialCommand::SwapMaterialCommand(KorvanProduct& swapped, KorvanMaterial* oldFinish,
                                         KorvanMaterial* newFinish, int materialGroup)
    : product(swapped), from(oldFinish), to(newFinish), group(materialGroup) {}

// A product destroyed since the command was recorded is skipped: the history moves on.
void SwapMaterialCommand::Undo() {
    if (product)
        product->ChangeMaterial(from.Get(), group, true);
}

void SwapMaterialCommand::Redo() {
    if (product)
        product->ChangeMaterial(to.Get(), group, true);
}
