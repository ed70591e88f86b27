/*
 * Checks how a mesh renderer turns a shape, material slots and property blocks into bounds, a mesh
 * and the properties a draw would use. The base fixture holds one World; MakeRenderer adds objects
 * to it, and the tests then edit the renderer's fields or blocks and query it again, so much of
 * the checking is that answers follow later edits. A second fixture adds a two-part cylinder whose
 * slots share one material, for the layering of property blocks. Expected errors are caught by a
 * LogCapture created before the calls that raise them and are compared word for word.
 */
#include "platform/render/MeshRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "RenderExpect.h"
#include "platform/scene/World.h"
#include "support/LogCapture.h"

namespace {

using Engine::Color;
using Engine::CylinderSubMeshes;
using Engine::Material;
using Engine::MaterialPropertyBlock;
using Engine::Mesh;
using Engine::MeshRenderer;
using Engine::MeshShape;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Texture;
using Engine::World;
using ::testing::ElementsAre;
using Testing::Near;
namespace ShaderProperty = Engine::ShaderProperty;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// glm takes the angle in radians and expects an axis of length 1; the callers here pass the unit Y
// or Z vector.
glm::quat AboutAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

class MeshRendererTest : public ::testing::Test {
protected:
    // The object and its component live in the fixture's world, so callers hold plain references.
    // They keep using them after more objects are made, as with cabinet once shelf exists, so a
    // component must not move when the world grows.
    MeshRenderer& MakeRenderer(const std::string& name, MeshShape shape,
                               SceneObject* parent = nullptr) {
        auto& renderer = world.CreateObject(name, parent).AddComponent<MeshRenderer>();
        renderer.mesh = shape;
        return renderer;
    }

    World world;
};

TEST_F(MeshRendererTest, WorldBoundsFollowPositionRotationAndScaleUpTheChain) {
    struct Case {
        const char* label;
        // Runs inside the loop, so a case's objects are created just before its bounds are read.
        // Objects of earlier cases stay in the same world and must not affect later ones, even
        // where two are named "box".
        std::function<MeshRenderer&()> make;
        glm::vec3 center;
        glm::vec3 size;
    };
    const Case cases[] = {
        {"scaled child of a turned parent",
         [this]() -> MeshRenderer& {
             SceneObject& rig = world.CreateObject("rig");
             // A turn of 90 degrees about Y carries +X to -Z, so the child's offset (1, 0, 0)
             // becomes (0, 0, -1) and its centre lands at (5, 0, -1). The box (2, 1, 1) scaled by
             // (1, 2, 3) measures (2, 2, 3), and the turn swaps X and Z to give (3, 2, 2).
             rig.transform.SetLocalPosition({5, 0, 0});
             rig.transform.SetLocalRotation(AboutAxis(90, {0, 1, 0}));
             MeshRenderer& r = MakeRenderer("box", MeshShape::Box({2, 1, 1}), &rig);
             r.GetTransform().SetLocalPosition({1, 0, 0});
             r.GetTransform().SetLocalScale({1, 2, 3});
             return r;
         },
         {5, 0, -1},
         {3, 2, 2}},
        {"box turned 45 degrees",
         [this]() -> MeshRenderer& {
             // The bounds stay aligned to the world axes, so they grow around a turned box: the
             // corners reach 0.7071 along X and Z, which makes 1.4142 across, while Y keeps its 1.
             MeshRenderer& r = MakeRenderer("box", MeshShape::Box({1, 1, 1}));
             r.GetTransform().SetLocalRotation(AboutAxis(45, {0, 1, 0}));
             return r;
         },
         {0, 0, 0},
         {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {"cylinder laid on its side",
         [this]() -> MeshRenderer& {
             MeshRenderer& r = MakeRenderer("leg", MeshShape::Cylinder(0.5f, 2));
             // Upright, the cylinder measures (1, 2, 1), twice the radius across; the turn about Z
             // lays the height 2 along X. The position is the centre of the cylinder, not its
             // foot.
             r.GetTransform().SetLocalPosition({0, 0.5f, 3});
             r.GetTransform().SetLocalRotation(AboutAxis(90, {0, 0, 1}));
             return r;
         },
         {0, 0.5f, 3},
         {2, 1, 1}},
        {"no mesh",
         [this]() -> MeshRenderer& {
             // Without a mesh the bounds shrink to a point at the object's position rather than at
             // the world origin.
             MeshRenderer& r = MakeRenderer("empty", MeshShape());
             r.GetTransform().SetLocalPosition({1, 2, 3});
             return r;
         },
         {1, 2, 3},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto bounds = c.make().GetBounds();
        EXPECT_TRUE(Near(bounds.center, c.center)) << c.label;
        EXPECT_TRUE(Near(bounds.Size(), c.size)) << c.label;
    }
}

TEST_F(MeshRendererTest, MeshFollowsTheShapeOrTheReferencedMesh) {
    MeshRenderer& renderer = MakeRenderer("box", MeshShape::Box({1, 1, 1}));
    EXPECT_TRUE(Near(renderer.GetBounds().Size(), glm::vec3(1, 1, 1)));
    // The shape is edited in place, with no call to tell the renderer, so the next query has to
    // notice the changed value by itself.
    renderer.mesh.size = {2, 1, 4};
    EXPECT_TRUE(Near(renderer.GetBounds().Size(), glm::vec3(2, 1, 4)));
    renderer.mesh = MeshShape::Cylinder(0.5f, 1, 12, CylinderSubMeshes::SideAndCaps);
    EXPECT_EQ(renderer.GetSubMeshCount(), 2);

    // The test owns this mesh and the shape merely refers to it. Once the owner destroys it, the
    // reference reads as null and the renderer reports no mesh and no sub-meshes instead of
    // following a dangling pointer.
    auto handle = std::unique_ptr<Mesh>(Mesh::Quad({1, 1}));
    renderer.mesh = MeshShape::FromMesh(handle.get());
    EXPECT_EQ(renderer.GetMesh(), handle.get());
    handle.reset();
    EXPECT_EQ(renderer.GetMesh(), nullptr);
    EXPECT_EQ(renderer.GetSubMeshCount(), 0);

    Testing::LogCapture log;
    // Two segments are too few, so GetMesh() returns null. It is asked twice but the log holds one
    // message: an unusable shape is reported once, not on each query, which would flood the log
    // when done per frame.
    renderer.mesh = MeshShape::Cylinder(0.1f, 1, 2);
    EXPECT_EQ(renderer.GetMesh(), nullptr);
    EXPECT_EQ(renderer.GetMesh(), nullptr);
    EXPECT_THAT(log.Errors(),
                ElementsAre("MeshRenderer::GetMesh(): the mesh shape is unusable (segments is 2; "
                            "a cylinder needs 3 or more); nothing is drawn until it is fixed"));
}

TEST_F(MeshRendererTest, PerInstanceMaterialsChangeOnlyTheirOwnRenderer) {
    Material oak;
    oak.name = "oak";
    oak.color = kRed;
    Material metal;
    MeshRenderer& cabinet = MakeRenderer("cabinet", MeshShape::Box({1, 1, 1}));
    cabinet.sharedMaterials = {&oak, &metal, nullptr};
    MeshRenderer& shelf = MakeRenderer("shelf", MeshShape::Box({1, 1, 1}));
    shelf.sharedMaterials = {&oak};

    // Asking for the materials replaces the shared ones in the slots with copies owned by this
    // renderer. A null slot stays null and keeps its place, so indices still match the sub-meshes.
    const std::vector<Material*> own = cabinet.GetMaterials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], &oak);
    EXPECT_NE(own[1], &metal);
    EXPECT_EQ(own[2], nullptr);
    EXPECT_EQ(own[0]->name, "oak (Instance)");
    own[0]->color = kBlue;

    EXPECT_EQ(oak.color, kRed);
    EXPECT_EQ(shelf.ResolveProperties(0).properties.color, kRed);
    EXPECT_EQ(cabinet.ResolveProperties(0).properties.color, kBlue);
    // The slot now holds the copy, which is how the change to blue reaches ResolveProperties() and
    // why the next GetMaterials() returns the same pointers instead of copying the copies.
    EXPECT_EQ(cabinet.sharedMaterials[0].Get(), own[0]);
    EXPECT_EQ(cabinet.GetMaterials(), own);  // made once

    // A shared material put back into the slot wins; asking again makes a fresh copy.
    const Ref<Material> firstCopy = own[0];
    cabinet.sharedMaterials[0] = &oak;
    EXPECT_EQ(cabinet.ResolveProperties(0).properties.color, kRed);
    // The new copy is taken from what the slot holds now, so it is red like oak; the blue set on
    // the first copy is not carried over.
    Material* secondCopy = cabinet.GetMaterial();
    EXPECT_NE(secondCopy, firstCopy.Get());
    EXPECT_EQ(secondCopy->color, kRed);
    // No slot refers to the first copy any more, yet it is still alive: pointers handed out
    // earlier hold until the renderer itself is destroyed.
    EXPECT_TRUE(firstCopy);

    // Destroying the object frees the copies its renderer made, and the Ref then tests false. The
    // shared oak belongs to the test and is still what shelf resolves to.
    world.DestroyImmediate(cabinet.GetObject());
    EXPECT_FALSE(firstCopy);
    EXPECT_EQ(shelf.ResolveProperties(0).material, &oak);
}

class PropertyBlockTest : public MeshRendererTest {
protected:
    PropertyBlockTest() {
        finish.color = kBlue;
        // Texture and tiling are set separately under one property name, which lets a block later
        // replace one of them and leave the other.
        finish.SetTexture(ShaderProperty::kMainTexture, &grain);
        finish.SetTextureScale(ShaderProperty::kMainTexture, {2, 2});
        renderer.sharedMaterials = {&finish, &finish};
    }

    Texture grain;
    Texture wholeOcclusion;
    Texture doorOcclusion;
    Material finish;
    // Initialised before the constructor body runs, and after the base fixture has built the world
    // it needs. SideAndCaps gives two sub-meshes, 0 for the side and 1 for the caps, matching the
    // two material slots.
    MeshRenderer& renderer =
        MakeRenderer("door", MeshShape::Cylinder(0.5f, 1, 8, CylinderSubMeshes::SideAndCaps));
};

TEST_F(PropertyBlockTest, SubMeshBlockWinsOverRendererBlockWhichWinsOverTheMaterial) {
    MaterialPropertyBlock whole;
    whole.SetColor(ShaderProperty::kColor, kGreen);
    whole.SetTexture(ShaderProperty::kOcclusionMap, &wholeOcclusion);
    // Without an index the block covers the whole renderer; with one, as below, it covers a single
    // sub-mesh.
    renderer.SetPropertyBlock(whole);
    MaterialPropertyBlock part;
    part.SetTexture(ShaderProperty::kOcclusionMap, &doorOcclusion);
    part.SetTextureScale(ShaderProperty::kMainTexture, {3, 3});
    part.SetFloat("_Glossiness", 0.8f);
    renderer.SetPropertyBlock(part, 1);

    struct Case {
        int subMesh;
        const Texture* occlusion;
        glm::vec2 mainScale;
        float glossiness;
    };
    // Layers merge property by property, not block by block. Sub-mesh 0 has no block of its own,
    // so it takes the occlusion map from the renderer block and the scale (2, 2) from the
    // material, and its unset glossiness reads 0. Sub-mesh 1 overrides those three but still gets
    // green from the renderer block.
    for (const Case& c :
         {Case{0, &wholeOcclusion, {2, 2}, 0.0f}, Case{1, &doorOcclusion, {3, 3}, 0.8f}}) {
        const auto resolved = renderer.ResolveProperties(c.subMesh);
        SCOPED_TRACE(c.subMesh);
        EXPECT_EQ(resolved.material, &finish);
        EXPECT_EQ(resolved.shader, "Standard");
        EXPECT_EQ(resolved.properties.color, kGreen);
        EXPECT_EQ(resolved.properties.GetTexture("_OcclusionMap"), c.occlusion);
        // A tiling-only override keeps the material's texture.
        EXPECT_EQ(resolved.properties.GetMainTexture(), &grain);
        EXPECT_TRUE(Near(resolved.properties.GetTextureScale("_MainTex"), c.mainScale));
        EXPECT_EQ(resolved.properties.GetFloat("_Glossiness"), c.glossiness);
    }
    // The shared material is untouched.
    EXPECT_EQ(finish.color, kBlue);
    EXPECT_FALSE(finish.HasProperty("_OcclusionMap"));
    EXPECT_EQ(renderer.GetPropertyBlock(1).GetFloat("_Glossiness"), 0.8f);
    // Reading a sub-mesh's block returns what was set for that index alone, not the merged result:
    // 0 is empty although the renderer block applies to it.
    EXPECT_TRUE(renderer.GetPropertyBlock(0).IsEmpty());
}

TEST_F(PropertyBlockTest, EmptyBlocksRemoveOverridesAndANoneTextureOverridesToo) {
    MaterialPropertyBlock part;
    // Setting a null texture counts as an override that removes the material's texture; it differs
    // from not naming the property, which lets the lower layer show through.
    part.SetTexture(ShaderProperty::kMainTexture, nullptr);
    renderer.SetPropertyBlock(part, 0);
    EXPECT_TRUE(renderer.HasPropertyBlock());
    EXPECT_EQ(renderer.ResolveProperties(0).properties.GetMainTexture(), nullptr);
    EXPECT_EQ(renderer.ResolveProperties(1).properties.GetMainTexture(), &grain);

    MaterialPropertyBlock whole;
    whole.SetColor(ShaderProperty::kColor, kGreen);
    renderer.SetPropertyBlock(whole);
    // An empty block clears its own level. The renderer block remains, so HasPropertyBlock() is
    // still true, the material's texture returns and the colour is green; clearing that level too
    // brings back the material's blue.
    renderer.SetPropertyBlock(MaterialPropertyBlock(), 0);
    EXPECT_TRUE(renderer.HasPropertyBlock());
    EXPECT_EQ(renderer.ResolveProperties(0).properties.GetMainTexture(), &grain);
    EXPECT_EQ(renderer.ResolveProperties(0).properties.color, kGreen);
    renderer.SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(renderer.HasPropertyBlock());
    EXPECT_EQ(renderer.ResolveProperties(1).properties.color, kBlue);
}

TEST_F(PropertyBlockTest, SubMeshesWithoutMaterialResolveToNothingAndBadIndicesAreRefused) {
    renderer.sharedMaterials = {&finish};
    // One slot for two sub-meshes: an index past the end of the list resolves to no material, and
    // the last slot is not reused.
    EXPECT_EQ(renderer.ResolveProperties(1).material, nullptr);
    EXPECT_EQ(renderer.ResolveProperties(1).shader, "");

    Testing::LogCapture log;
    MaterialPropertyBlock block;
    block.SetColor(ShaderProperty::kColor, kGreen);
    // A negative index is refused and not taken to mean the whole renderer, so after both calls no
    // block is stored.
    renderer.SetPropertyBlock(block, -1);
    EXPECT_EQ(renderer.ResolveProperties(-1).material, nullptr);
    EXPECT_THAT(log.Errors(),
                ElementsAre("MeshRenderer::SetPropertyBlock(): the sub-mesh index -1 is "
                            "negative; use SetPropertyBlock(block) for the whole renderer",
                            "MeshRenderer::ResolveProperties(): the sub-mesh index -1 is "
                            "negative; give 0 or more"));
    EXPECT_FALSE(renderer.HasPropertyBlock());
}

}  // namespace
