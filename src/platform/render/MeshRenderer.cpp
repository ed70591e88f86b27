/*
 * Works out what to draw from a mesh shape, a list of material slots and property overrides. The
 * sub-mesh count and the bounds both go through GetMesh(), which builds primitives on demand into
 * a mutable cache, even from const calls. GetMaterials() swaps the slots' shared materials for
 * copies kept in instances, while ResolveProperties() only reads the slots and lays the blocks
 * over them.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"

namespace Engine {

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("mesh", mesh);
    visitor("sharedMaterials", sharedMaterials);
    visitor("castShadows", castShadows);
}

const Mesh* MeshRenderer::GetMesh() const {
    if (mesh.kind == MeshShapeKind::Mesh) {
        // A referenced mesh bypasses the cache, so builtMesh keeps the last primitive and
        // returning to that same shape needs no rebuild.
        return mesh.mesh.Get();
    }
    // Both shapes start out equal with kind None, so a fresh renderer skips the build and returns
    // null.
    if (!(mesh == builtShape)) {
        // Recorded before validation, so a bad shape logs its error once, not on every call until
        // the shape changes.
        builtShape = mesh;
        if (const std::optional<std::string> problem = mesh.Validate()) {
            Log::Error("MeshRenderer::GetMesh(): the mesh shape is unusable (" + *problem +
                           "); nothing is drawn until it is fixed",
                       this);
            builtMesh.reset();
        } else {
            // This destroys the previous primitive, so a pointer from an earlier GetMesh() call
            // must not be kept across a shape change.
            builtMesh = mesh.BuildPrimitive();
        }
    }
    return builtMesh.get();
}

int MeshRenderer::GetSubMeshCount() const {
    const Mesh* current = GetMesh();
    return current ? current->GetSubMeshCount() : 0;
}

Material* MeshRenderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

std::vector<Material*> MeshRenderer::GetMaterials() {
    std::vector<Material*> result;
    result.reserve(sharedMaterials.size());
    for (Ref<Material>& slot : sharedMaterials) {
        Material* current = slot.Get();
        // Ownership is tested slot by slot: if two slots share M, the first gets copy A, and the
        // second still holds M and gets its own copy B. A second call finds both owned and copies
        // nothing.
        if (current && !OwnsInstance(current)) {
            instances.push_back(current->CreateInstance());
            current = instances.back().get();
            slot = current;
        }
        // Empty slots add a null, which keeps each result index equal to its slot index.
        result.push_back(current);
    }
    return result;
}

Material* MeshRenderer::GetMaterial() {
    const std::vector<Material*> materials = GetMaterials();
    return materials.empty() ? nullptr : materials.front();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    rendererBlock = block;
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int subMeshIndex) {
    if (subMeshIndex < 0) {
        Log::Error("MeshRenderer::SetPropertyBlock(): the sub-mesh index " +
                       std::to_string(subMeshIndex) +
                       " is negative; use SetPropertyBlock(block) for the whole renderer",
                   this);
        return;
    }
    const auto it =
        std::find_if(subMeshBlocks.begin(), subMeshBlocks.end(),
                     [subMeshIndex](const auto& entry) { return entry.first == subMeshIndex; });
    // Empty blocks are never stored, which lets HasPropertyBlock() judge by subMeshBlocks.empty()
    // alone.
    if (block.IsEmpty()) {
        if (it != subMeshBlocks.end()) {
            subMeshBlocks.erase(it);
        }
    } else if (it != subMeshBlocks.end()) {
        it->second = block;
    } else {
        subMeshBlocks.emplace_back(subMeshIndex, block);
    }
}

MaterialPropertyBlock MeshRenderer::GetPropertyBlock(int subMeshIndex) const {
    const MaterialPropertyBlock* block = FindSubMeshBlock(subMeshIndex);
    return block ? *block : MaterialPropertyBlock();
}

bool MeshRenderer::HasPropertyBlock() const {
    return !rendererBlock.IsEmpty() || !subMeshBlocks.empty();
}

Bounds MeshRenderer::GetBounds() const {
    const Transform& transform = GetTransform();
    const Mesh* current = GetMesh();
    if (!current) {
        return Bounds(transform.GetPosition(), glm::vec3(0.0f));
    }
    return current->GetBounds().Transformed(transform.GetLocalToWorldMatrix());
}

ResolvedProperties MeshRenderer::ResolveProperties(int subMesh) const {
    ResolvedProperties resolved;
    if (subMesh < 0) {
        Log::Error("MeshRenderer::ResolveProperties(): the sub-mesh index " +
                       std::to_string(subMesh) + " is negative; give 0 or more",
                   this);
        return resolved;
    }
    // There may be fewer slots than sub-meshes: with 2 slots, sub-mesh 2 fails 2 < 2 and keeps a
    // null material, yet the blocks are still applied.
    if (static_cast<std::size_t>(subMesh) < sharedMaterials.size()) {
        resolved.material = sharedMaterials[static_cast<std::size_t>(subMesh)].Get();
    }
    if (resolved.material) {
        resolved.shader = resolved.material->shader;
        resolved.properties = resolved.material->GetProperties();
    }
    resolved.properties.Apply(rendererBlock);
    if (const MaterialPropertyBlock* block = FindSubMeshBlock(subMesh)) {
        resolved.properties.Apply(*block);
    }
    return resolved;
}

bool MeshRenderer::OwnsInstance(const Material* material) const {
    return std::any_of(instances.begin(), instances.end(),
                       [material](const auto& owned) { return owned.get() == material; });
}

const MaterialPropertyBlock* MeshRenderer::FindSubMeshBlock(int subMeshIndex) const {
    for (const auto& [index, block] : subMeshBlocks) {
        if (index == subMeshIndex) {
            return &block;
        }
    }
    return nullptr;
}

}  // namespace Engine
