// The application's side of the product pictures: the catalogue's atlases take the sprites and
// pictures this build rendered, and a missing rendering leaves them empty with a warning.

#include "ProductPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppWorld.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Atlas.h"
#include "support/LogCapture.h"

using namespace Furniture;

namespace {

namespace fs = std::filesystem;

// Loads the real catalogue anew for each test, because ProductPictures::Load changes the atlas
// inside it.
class ProductPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset files name their types in "$type", so the types are registered before the
        // folder is read.
        AppWorld::RegisterAllTypes();
        const Engine::AssetLoadResult loaded =
            assets.LoadFolder(std::string(KORVAN_SOURCE_DIR) + "/assets/catalogue");
        ASSERT_TRUE(loaded) << loaded.ToString();
        // The same id stands in the "$id" of the rendered description, which is how a rendering is
        // matched to this atlas.
        atlas = assets.FindAsset<Engine::Atlas>("atlas/products");
        ASSERT_NE(atlas, nullptr);
    }

    Engine::AssetDatabase assets;
    Engine::Atlas* atlas = nullptr;
};

TEST_F(ProductPicturesTest, EveryProductIconShowsAPartOfTheRenderedPicture) {
    Testing::LogCapture log;
    ProductPictures::Load(assets, ProductPictures::BuiltFolder());
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    ASSERT_TRUE(atlas->texture->HasPixels());
    for (const std::string& name : assets.GetTemplateNames()) {
        const auto* product = assets.FindTemplate(name)->GetComponent<KorvanProduct>();
        // Templates without a KorvanProduct component have no product icon to check.
        if (product == nullptr)
            continue;
        EXPECT_EQ(product->icon.atlas.Get(), atlas) << name;
        const Engine::AtlasSprite* sprite = atlas->FindSprite(product->icon.spriteName);
        // Ends the test at a missing sprite, since the next line dereferences it.
        ASSERT_NE(sprite, nullptr) << name << ": " << product->icon.spriteName;
        EXPECT_TRUE(atlas->GetUvRect(*sprite).has_value()) << name;
    }
}

TEST_F(ProductPicturesTest, WithoutTheRenderingTheAtlasStaysEmptyAndTheReasonIsLogged) {
    // Cleared before use as well as after, so files left by an interrupted run cannot supply the
    // missing picture.
    const fs::path folder = fs::temp_directory_path() / "korvan-product-pictures-test";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A description whose picture is gone.
    std::ofstream(folder / "products.json") << R"({ "$type": "Atlas", "$id": "atlas/products",
                "texture": { "$type": "Texture", "sourcePath": "products.png" },
                "sprites": [ { "name": "lunde_hook",
                               "rect": { "x": 0, "y": 0, "width": 8, "height": 8 } } ] })";
    // Two ways to lack a rendering: the folder does not exist, or it holds a description whose
    // picture file is absent. Each must name the exact path in its warning.
    const struct {
        fs::path folder;
        std::string warning;
    } cases[] = {
        {folder / "missing", "Product pictures: " + (folder / "missing").string() +
                                 " is not a folder; build the korvan_product_icons target"},
        {folder,
         "Product pictures: " + (folder / "products.png").string() + ": the file cannot be read"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.folder.string());
        Testing::LogCapture log;
        ProductPictures::Load(assets, each.folder.string());
        // Compares the whole list, so a second warning for the same cause would fail too.
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{each.warning});
        EXPECT_FALSE(atlas->texture->HasPixels());
        // The description in the second case does list a sprite, lunde_hook; it must not reach the
        // atlas when the picture cannot be read.
        EXPECT_TRUE(atlas->sprites.empty()) << "no sprites without their picture";
    }
    fs::remove_all(folder);
}

}  // namespace
