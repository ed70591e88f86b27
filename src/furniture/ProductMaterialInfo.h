#pragma once
// A finish slot: one renderer (or one sub-mesh of it) of a product's model that shows the
// finish of one material group of the product, and the finishes that slot offers.

#include <vector>

#include "dvar/DVarString.h"
#include "furniture/KorvanMaterial.h"
#include "furniture/PriceGroup.h"
#include "platform/reflect/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/SlotList.h"

namespace Furniture {

class ProductMaterialInfo : public Engine::Component {
    KORVAN_OBJECT(ProductMaterialInfo, Engine::Component)
public:
    void VisitFields(Engine::FieldVisitor& visitor) override;

    int group = 0;
    // The renderer's material slot this finish slot drives; -1: all of them.
    int submesh = -1;
    Engine::Ref<Engine::Texture> ambientOcclusionMap;
    Engine::Ref<Engine::Texture> normalMap;
    Dvar::DVarString groupName;
    PriceGroup priceGroup;
    std::vector<Engine::Ref<KorvanMaterial>> extraMaterials;

    // Every slot that exists, in creation order.
    [[nodiscard]] static const std::vector<ProductMaterialInfo*>& All();

    // The renderer on the same object, refetched whenever the cached one is gone.
    [[nodiscard]] Engine::MeshRenderer* renderer();

    [[nodiscard]] bool HasMaterials() const;
    [[nodiscard]] bool HasMaterial(const KorvanMaterial& m) const;
    // The price-group finishes (without exclusions), then every extra finish.
    [[nodiscard]] std::vector<KorvanMaterial*> GetMaterials() const;

    virtual void ChangeMaterial(Engine::Material* sharedMaterial);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // A destroyed slot empties its place and All() closes the gaps once, so clearing a room
    // stays linear.
    static Engine::SlotList<ProductMaterialInfo> all;
    std::size_t allIndex = 0;
    Engine::Ref<Engine::MeshRenderer> _renderer;
};

}  // namespace Furniture
