/*
 * Checks how a material stores its named colours, floats and texture slots, and how a property
 * block overrides such values piece by piece. Properties can be reached by string or by a
 * ShaderProperty constant, and several tests write through one and read through the other to show
 * that both reach the same slot. The copy tests start from one filled material and later change
 * it, which shows that copies stand on their own. Nothing is drawn here: textures are never given
 * pixels and matter only by their address.
 */
#include "platform/render/Material.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "RenderExpect.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace {

using Engine::Color;
using Engine::Material;
using Engine::MaterialPropertyBlock;
using Engine::Texture;
using Testing::Near;
namespace ShaderProperty = Engine::ShaderProperty;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(MaterialTest, MainColourIsTheColorPropertyAndMissingPropertiesReadAsDefaults) {
    Material material;
    material.color = kBlue;
    EXPECT_EQ(material.GetColor(ShaderProperty::kColor), kBlue);
    material.SetColor("_Color", kRed);
    EXPECT_EQ(material.color, kRed);
    EXPECT_TRUE(material.HasProperty("_Color"));
    // The main colour lives in its own field, so it answers to "_Color" but is not listed among
    // the other colours.
    EXPECT_TRUE(material.GetColors().empty());

    EXPECT_FALSE(material.HasProperty("_Glossiness"));
    // A missing float reads as zero, so only HasProperty can tell an absent value from one set to
    // zero.
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.0f);
    material.SetFloat("_Glossiness", 0.4f);
    EXPECT_TRUE(material.HasProperty("_Glossiness"));
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.4f);

    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Clear());
    EXPECT_EQ(material.GetTexture(ShaderProperty::kBumpMap), nullptr);
    // An undeclared slot reports a scale of 1 and an offset of 0, which leave texture coordinates
    // unchanged.
    EXPECT_TRUE(Near(material.GetTextureScale(ShaderProperty::kBumpMap), glm::vec2(1, 1)));
    EXPECT_TRUE(Near(material.GetTextureOffset(ShaderProperty::kBumpMap), glm::vec2(0, 0)));
    // Tiling alone declares the slot, still without a texture.
    material.SetTextureScale(ShaderProperty::kBumpMap, {4, 4});
    EXPECT_TRUE(material.HasProperty("_BumpMap"));
    EXPECT_EQ(material.GetTexture("_BumpMap"), nullptr);
}

TEST(MaterialTest, TextureSlotsKeepTheirTilingWhenTheTextureIsGone) {
    Material material;
    auto wood = std::make_unique<Texture>();
    material.SetTexture(ShaderProperty::kMainTexture, wood.get());
    material.SetTextureScale(ShaderProperty::kMainTexture, {2, 3});
    material.SetTextureOffset(ShaderProperty::kMainTexture, {0.5f, 0});
    EXPECT_EQ(material.GetMainTexture(), wood.get());
    // The material does not own the texture. Once it is destroyed the slot reads as null instead
    // of a dangling pointer, while the slot and its tiling remain.
    wood.reset();
    EXPECT_EQ(material.GetMainTexture(), nullptr);
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_TRUE(Near(material.GetTextureScale("_MainTex"), glm::vec2(2, 3)));
    EXPECT_TRUE(Near(material.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0)));
}

class MaterialCopyTest : public ::testing::Test {
protected:
    MaterialCopyTest() {
        oak.id = "material/oak";
        oak.name = "oak";
        oak.shader = "Wood";
        oak.color = kRed;
        oak.SetTexture(ShaderProperty::kMainTexture, &grain);
        oak.SetTextureScale(ShaderProperty::kMainTexture, {2, 2});
        oak.SetTexture(ShaderProperty::kOcclusionMap, &occlusion);
        oak.SetFloat("_Glossiness", 0.25f);
        oak.SetColor("_EmissionColor", kBlue);
    }

    // The textures are declared before the material that refers to them, so they are destroyed
    // after it.
    Texture grain;
    Texture occlusion;
    Material oak;
};

TEST_F(MaterialCopyTest, CopyPropertiesFromMaterialReplacesValuesButKeepsShaderAndNames) {
    Material variant;
    variant.id = "material/variant";
    variant.name = "variant";
    variant.shader = "Lacquer";
    // Exists only in the target, to show that copying replaces the whole set of properties and
    // does not merge into it.
    variant.SetFloat("_Old", 1.0f);
    variant.CopyPropertiesFromMaterial(oak);

    EXPECT_EQ(variant.shader, "Lacquer");
    EXPECT_EQ(variant.name, "variant");
    EXPECT_EQ(variant.id, "material/variant");
    EXPECT_EQ(variant.color, kRed);
    // Compared by address: the copy refers to the same texture object and does not duplicate it.
    EXPECT_EQ(variant.GetMainTexture(), &grain);
    EXPECT_TRUE(Near(variant.GetTextureScale("_MainTex"), glm::vec2(2, 2)));
    EXPECT_EQ(variant.GetTexture("_OcclusionMap"), &occlusion);
    EXPECT_EQ(variant.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(variant.GetColor("_EmissionColor"), kBlue);
    EXPECT_FALSE(variant.HasProperty("_Old"));

    // A copy of the values, not a link to them.
    oak.SetTextureScale(ShaderProperty::kMainTexture, {9, 9});
    // The tiling sits in a texture slot and the main colour in a field, so both are changed to
    // prove that each was copied by value.
    oak.color = kBlue;
    EXPECT_TRUE(Near(variant.GetTextureScale("_MainTex"), glm::vec2(2, 2)));
    EXPECT_EQ(variant.color, kRed);
}

TEST_F(MaterialCopyTest, InstancesCopyShaderAndPropertiesUnderAnInstanceName) {
    const std::unique_ptr<Material> instance = oak.CreateInstance();
    EXPECT_EQ(instance->name, "oak (Instance)");
    EXPECT_EQ(instance->id, "");
    EXPECT_EQ(instance->shader, "Wood");
    EXPECT_EQ(instance->GetMainTexture(), &grain);
    EXPECT_EQ(instance->GetColor("_EmissionColor"), kBlue);
    // With no name to build on, the instance's name falls back to the material's id.
    oak.name.clear();
    EXPECT_EQ(oak.CreateInstance()->name, "material/oak (Instance)");
}

TEST(MaterialTest, ValidateNamesDuplicateEmptyAndShadowingProperties) {
    struct Case {
        const char* label;
        void (*fill)(Material&);
        // Holds the expected message, or nullopt when the material is valid.
        std::optional<std::string> problem;
    };
    // The setters accept these bad names without complaint; the problem surfaces only in Validate.
    // A name counts as declared twice even when the two uses are of different kinds, here a
    // texture and a float.
    const Case cases[] = {
        {"fine", [](Material& m) { m.SetTexture("_MainTex", nullptr); }, std::nullopt},
        {"twice",
         [](Material& m) {
             m.SetTexture("_Detail", nullptr);
             m.SetFloat("_Detail", 1);
         },
         "the property \"_Detail\" is declared twice"},
        {"unnamed", [](Material& m) { m.SetFloat("", 1); }, "a float has no name"},
        {"shadowing", [](Material& m) { m.SetTexture("_Color", nullptr); },
         "the texture \"_Color\" shadows the main colour; set it with \"color\""},
    };
    for (const Case& c : cases) {
        Material material;
        c.fill(material);
        EXPECT_EQ(material.Validate(), c.problem) << c.label;
    }
}

TEST(MaterialPropertyBlockTest, OverridesArePerPartAndClearEmptiesTheBlock) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    // An unset override is nullopt and not a default as in Material, so a caller can tell "not
    // overridden" from a real value.
    EXPECT_EQ(block.GetColor("_Color"), std::nullopt);

    block.SetTextureScale(ShaderProperty::kMainTexture, {2, 2});
    EXPECT_FALSE(block.IsEmpty());
    EXPECT_FALSE(block.HasTexture("_MainTex"));  // only the tiling is overridden
    EXPECT_EQ(block.GetTextureScale("_MainTex"), glm::vec2(2, 2));
    EXPECT_EQ(block.GetTextureOffset("_MainTex"), std::nullopt);

    // A null texture is an override in its own right: the slot counts as having a texture set,
    // although the texture read back is null.
    block.SetTexture(ShaderProperty::kOcclusionMap, nullptr);
    EXPECT_TRUE(block.HasTexture("_OcclusionMap"));
    EXPECT_EQ(block.GetTexture("_OcclusionMap"), nullptr);

    block.SetColor("_Color", kRed);
    block.SetColor("_Color", kBlue);
    block.SetFloat("_Glossiness", 0.5f);
    EXPECT_EQ(block.GetColor("_Color"), kBlue);
    // Setting the same name twice replaces the value, leaving one entry. Unlike in Material,
    // "_Color" is listed here with the other colours.
    EXPECT_EQ(block.GetColors().size(), 1u);
    EXPECT_EQ(block.GetFloat("_Glossiness"), 0.5f);

    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetTextureScale("_MainTex"), std::nullopt);
}

}  // namespace
