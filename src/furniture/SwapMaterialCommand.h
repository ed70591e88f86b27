#pragma once
// A finish chosen for one material group of a product, as one undo step: undo puts the old
// finish back, redo the new one, each spreading as a user's choice does.

#include "furniture/KorvanMaterial.h"
#include "platform/reflect/Ref.h"
#include "undo/Command.h"

class KorvanProduct;

class SwapMaterialCommand : public StandardConfigurator::Command {
public:
    SwapMaterialCommand(KorvanProduct& product, KorvanMaterial* from, KorvanMaterial* to,
                        int group);

    void Undo() override;
    void Redo() override;

    Engine::Ref<KorvanProduct> product;
    Engine::Ref<KorvanMaterial> from;
    Engine::Ref<KorvanMaterial> to;
    int group = 0;
};
