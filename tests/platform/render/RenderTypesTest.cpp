/*
 * Checks that the rendering types work with the engine's reflection: they can be found by name,
 * copied field by field from a template and loaded from JSON. The three tests follow that chain,
 * since loading looks types up by name and instantiating a template copies the declared fields.
 * The last one goes the whole way, from source text through the asset database to a live
 * renderer's resolved properties and bounds.
 */
#include "platform/PlatformTypes.h"
#include "platform/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <memory>

#include "RenderExpect.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

namespace {

using Engine::Camera;
using Engine::Material;
using Engine::MeshRenderer;
using Engine::MeshShape;
using Engine::SceneObject;
using Engine::World;

TEST(RenderTypesTest, RegistersEveryRenderingTypeByName) {
    // Types become known through this explicit call, which must come before a lookup. The loading
    // test calls it again, so repeating it in one process has to be harmless.
    Engine::RegisterRenderTypes();
    const Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    for (const char* name :
         {"Camera", "MeshRenderer", "Mesh", "Material", "Texture", "RenderTarget"}) {
        const Engine::TypeInfo* type = registry.Find(name);
        // Stops the test on a missing type, because the pointer is used on the next line and the
        // lookups after the loop rely on it.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->IsAbstract()) << name;
    }
    EXPECT_TRUE(registry.Find("Camera")->IsA(Engine::TypeOf<Engine::Component>()));
    EXPECT_TRUE(registry.Find("Material")->IsA(Engine::TypeOf<Engine::Asset>()));
}

// Templates are copied through the field declarations, so a field left out of them is lost.
TEST(RenderTypesTest, TemplateCopiesKeepEveryAuthoredCameraAndRendererField) {
    World world;
    // A new authored field should be set here and compared below, with a value that differs from
    // its default; a field lost in copying would otherwise still compare equal.
    Material finish;
    Engine::RenderTarget target(640, 360);
    // The template is built outside the world and owned by this test, as a loaded one is by its
    // database; Instantiate() makes a separate object tree from it.
    auto cabinet = std::make_unique<SceneObject>("cabinet");
    auto& renderer = cabinet->AddComponent<MeshRenderer>();
    renderer.mesh = MeshShape::Cylinder(0.02f, 0.7f, 10, Engine::CylinderSubMeshes::SideAndCaps);
    // The null second slot has to survive the copy, since dropping it would shift which sub-mesh a
    // material belongs to.
    renderer.sharedMaterials = {&finish, nullptr};
    renderer.castShadows = false;
    auto& camera = cabinet->CreateChild("eye").AddComponent<Camera>();
    camera.projection = Engine::CameraProjection::Orthographic;
    camera.fieldOfView = 40;
    camera.orthographicSize = 2;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 50;
    camera.cullingMask = 1 << 3;
    camera.clearFlags = Engine::CameraClearFlags::DepthOnly;
    camera.backgroundColor = Engine::Color{0.5f, 0.5f, 0.5f, 1};
    camera.depth = 2;
    camera.isMain = true;
    camera.targetTexture = &target;
    camera.SetEnabled(false);

    SceneObject& copy = world.Instantiate(*cabinet);
    const auto* copiedRenderer = copy.GetComponent<MeshRenderer>();
    // The camera sits on a child object, so finding it in the copy also shows that children and
    // their names are copied.
    const auto* copiedCamera = copy.Find("eye")->GetComponent<Camera>();
    ASSERT_TRUE(copiedRenderer && copiedCamera);
    EXPECT_TRUE(copiedRenderer->mesh == renderer.mesh);
    EXPECT_EQ(copiedRenderer->GetSubMeshCount(), 2);
    ASSERT_EQ(copiedRenderer->sharedMaterials.size(), 2u);
    // Materials and render targets are copied as references: the copy points at the same finish
    // and target and does not duplicate them.
    EXPECT_EQ(copiedRenderer->sharedMaterials[0].Get(), &finish);
    EXPECT_FALSE(copiedRenderer->sharedMaterials[1]);
    EXPECT_FALSE(copiedRenderer->castShadows);

    EXPECT_EQ(copiedCamera->projection, Engine::CameraProjection::Orthographic);
    EXPECT_EQ(copiedCamera->fieldOfView, 40);
    EXPECT_EQ(copiedCamera->orthographicSize, 2);
    EXPECT_EQ(copiedCamera->nearClipPlane, 0.1f);
    EXPECT_EQ(copiedCamera->farClipPlane, 50);
    EXPECT_EQ(copiedCamera->cullingMask, 1 << 3);
    EXPECT_EQ(copiedCamera->clearFlags, Engine::CameraClearFlags::DepthOnly);
    EXPECT_EQ(copiedCamera->backgroundColor, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(copiedCamera->depth, 2);
    EXPECT_TRUE(copiedCamera->isMain);
    EXPECT_EQ(copiedCamera->targetTexture.Get(), &target);
    EXPECT_FALSE(copiedCamera->IsEnabled());
}

TEST(RenderTypesTest, AuthoredMaterialsTexturesAndRenderersLoadInTheirDataForms) {
    Engine::RegisterPlatformTypes();
    Engine::RegisterRenderTypes();
    Engine::AssetDatabase database;
    // An "asset:" reference names the "$id" of another entry. The material refers to a texture in
    // its own source and the cabinet to a material in the other one, so links must resolve across
    // sources.
    const Engine::AssetLoadResult result = database.LoadSources({
        {"finishes.json", R"([
            {"$type": "Texture", "$id": "texture/oak", "sourcePath": "textures/oak.jpg",
             "wrapMode": "Clamp"},
            {"$type": "Material", "$id": "material/oak", "shader": "Wood", "color": "#FF0000FF",
             "textures": [{"name": "_MainTex", "texture": "asset:texture/oak", "scale": [2, 3]}],
             "floats": [{"name": "_Glossiness", "value": 0.25}]}])"},
        {"cabinet.json", R"({"$template": "cabinet",
            "components": [{"$type": "MeshRenderer",
                            "mesh": {"kind": "Box", "size": [0.8, 0.6, 0.36]},
                            "sharedMaterials": ["asset:material/oak"]}],
            "children": [{"name": "leg", "components": [{"$type": "MeshRenderer",
                "mesh": {"kind": "Cylinder", "radius": 0.02, "height": 0.7}}]}]})"},
    });
    ASSERT_TRUE(result) << result.ToString();
    const auto* oak = database.FindAsset<Engine::Texture>("texture/oak");
    ASSERT_NE(oak, nullptr);
    EXPECT_EQ(oak->wrapMode, Engine::TextureWrapMode::Clamp);

    World world;
    SceneObject& cabinet = world.Instantiate(*database.FindTemplate("cabinet"));
    const auto resolved = cabinet.GetComponent<MeshRenderer>()->ResolveProperties(0);
    ASSERT_NE(resolved.material, nullptr);
    EXPECT_EQ(resolved.shader, "Wood");
    // Two hex digits per channel in the order red, green, blue, alpha: FF is 255 / 255 = 1, so
    // #FF0000FF is opaque red.
    EXPECT_EQ(resolved.properties.color, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(resolved.properties.GetMainTexture(), oak);
    EXPECT_TRUE(Testing::Near(resolved.properties.GetTextureScale("_MainTex"), glm::vec2(2, 3)));
    EXPECT_EQ(resolved.properties.GetFloat("_Glossiness"), 0.25f);
    // A renderer's bounds cover its own mesh and not its children: the leg is 0.7 high, so
    // including it would raise the height above 0.6.
    EXPECT_TRUE(Testing::Near(cabinet.GetComponent<MeshRenderer>()->GetBounds().Size(),
                              glm::vec3(0.8f, 0.6f, 0.36f)));
    // The radius 0.02 gives 0.04 across. The source names no segment count or sub-mesh layout, so
    // omitted shape fields must keep usable defaults.
    EXPECT_TRUE(Testing::Near(cabinet.Find("leg")->GetComponent<MeshRenderer>()->GetBounds().Size(),
                              glm::vec3(0.04f, 0.7f, 0.04f)));
}

}  // namespace
