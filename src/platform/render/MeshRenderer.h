#pragma once
// Draws a mesh under its object's transform with one material per sub-mesh, optionally
// overridden per renderer or per sub-mesh by property blocks. ResolveProperties() gives the
// values a sub-mesh is drawn with, so finish logic is checked without a GPU.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/reflect/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShape.h"
#include "platform/scene/Component.h"

namespace Engine {

// The values one sub-mesh is drawn with: its material's, then the renderer's block, then the
// sub-mesh's block, each later one winning property by property.
struct ResolvedProperties {
    // None: the sub-mesh has no material slot or an empty one, and is not drawn.
    const Material* material = nullptr;
    std::string shader;
    MaterialProperties properties;
};

class MeshRenderer : public Component {
    KORVAN_OBJECT(MeshRenderer, Component)
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    MeshShape mesh;
    // One per sub-mesh, in sub-mesh order. After GetMaterials() the slots hold this renderer's
    // own copies, until a slot is given a shared material again.
    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;

    // enabled, mesh, sharedMaterials, castShadows.
    void VisitFields(FieldVisitor& visitor) override;

    // The referenced mesh, or the primitive built from the shape (rebuilt when the shape
    // changes); none for an empty shape or a missing mesh.
    [[nodiscard]] const Mesh* GetMesh() const;
    [[nodiscard]] int GetSubMeshCount() const;

    [[nodiscard]] Material* GetSharedMaterial() const;
    // Per-instance copies of the shared materials, made on first access to each slot and owned
    // by this renderer; changing them changes this renderer only. Empty slots stay empty.
    [[nodiscard]] std::vector<Material*> GetMaterials();
    [[nodiscard]] Material* GetMaterial();

    // An empty block removes the override.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int subMeshIndex);
    // Empty when none is set.
    [[nodiscard]] MaterialPropertyBlock GetPropertyBlock() const { return rendererBlock; }
    [[nodiscard]] MaterialPropertyBlock GetPropertyBlock(int subMeshIndex) const;
    // True when the renderer or any of its sub-meshes has a block.
    [[nodiscard]] bool HasPropertyBlock() const;

    // The mesh's local bounds carried to world space by the object's transform; a point at
    // the object's position without a mesh.
    [[nodiscard]] Bounds GetBounds() const;

    [[nodiscard]] ResolvedProperties ResolveProperties(int subMesh) const;

private:
    [[nodiscard]] bool OwnsInstance(const Material* material) const;
    [[nodiscard]] const MaterialPropertyBlock* FindSubMeshBlock(int subMeshIndex) const;

    mutable std::unique_ptr<Mesh> builtMesh;
    mutable MeshShape builtShape;
    std::vector<std::unique_ptr<Material>> instances;
    MaterialPropertyBlock rendererBlock;
    std::vector<std::pair<int, MaterialPropertyBlock>> subMeshBlocks;
};

}  // namespace Engine
