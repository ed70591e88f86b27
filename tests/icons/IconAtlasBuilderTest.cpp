// Packing the product pictures into atlases: on small authored catalogues for what a maker can
// get wrong, and on the real catalogue for the description the application reads back.

#include "IconAtlasBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppWorld.h"
#include "IconCatalogue.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Atlas.h"
#include "support/LogCapture.h"

using namespace Furniture;

namespace {

namespace fs = std::filesystem;

// The edge of one square cell in pixels, passed to each Build call here and compared with the
// sizes that come back.
constexpr int kCell = 32;

// The id and path are pasted into the JSON as they are, so they must not contain quotes or
// backslashes.
std::string AtlasAsset(const std::string& id, const std::string& sourcePath) {
    return R"({ "$type": "Atlas", "$id": ")" + id + R"(",
      "texture": { "$type": "Texture", "sourcePath": ")" +
           sourcePath + R"(" } })";
}

// A red box whose icon is `icon` (the members of the sprite reference).
Engine::AssetSource BoxTemplate(const std::string& name, const std::string& icon,
                                bool drawn = true) {
    // Without the children the template is still a product with an icon, but has no mesh to draw.
    // The material it refers to is added by Load.
    const std::string mesh = drawn ? R"(, "children": [ { "name": "body", "components": [
        { "$type": "MeshRenderer", "mesh": { "kind": "Box", "size": [0.4, 0.3, 0.2] },
          "sharedMaterials": ["asset:mat/red"] } ] } ])"
                                   : "";
    // The icon text goes between braces, so an empty string gives an icon object with no members
    // at all.
    return {name + ".json", R"({ "$template": ")" + name + R"(", "components": [
        { "$type": "KorvanProduct", "icon": { )" +
                                icon + R"( } } ])" + mesh + "}"};
}

// Writes both members of the reference. Tests that need one of them missing write the text by
// hand.
std::string Icon(const std::string& atlas, const std::string& sprite) {
    return R"("atlas": "asset:)" + atlas + R"(", "spriteName": ")" + sprite + "\"";
}

// Each test gets its own renderer and its own output folder. Assets come from text through Load,
// or from the real catalogue in the last test.
class IconAtlasBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types must be known before any asset is read, because the sources name them in
        // "$type".
        AppWorld::RegisterAllTypes();
        Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
        // A fatal failure in SetUp skips the test body, so no test goes on to use a missing
        // renderer.
        ASSERT_TRUE(created) << created.error;
        renderer = std::move(created.renderer);
        // The test's name is part of the path, so tests of this suite that run at the same time do
        // not write over each other.
        folder = fs::temp_directory_path() /
                 ("korvan-icons-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A failed run leaves its folder behind, as TearDown shows. Old pictures must not satisfy
        // the checks for files that this run should write.
        fs::remove_all(folder);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(folder);
    }

    // `atlases` is the text of an asset file; a red material comes with it.
    std::unique_ptr<Engine::AssetDatabase> Load(const std::string& atlases,
                                                std::vector<Engine::AssetSource> templates) {
        auto assets = std::make_unique<Engine::AssetDatabase>();
        // Makes one JSON array of the given atlases and the material. The text must not be empty,
        // since a comma follows it, and several atlases are joined by commas. The source goes
        // last, after templates that already refer to it, and they are all loaded in one call.
        templates.push_back({"atlases.json", "[" + atlases + R"(,
            { "$type": "Material", "$id": "mat/red", "color": "#C03020FF" } ])"});
        const Engine::AssetLoadResult loaded = assets->LoadSources(std::move(templates));
        EXPECT_TRUE(loaded) << loaded.ToString();
        return assets;
    }

    std::unique_ptr<Engine::GlRenderer> renderer;
    fs::path folder;
};

// One catalogue that Build must turn down, with the complete error text it must give. The member
// what names the case in a failure message.
struct Refused {
    const char* what;
    std::string atlases;
    std::vector<Engine::AssetSource> templates;
    std::string error;
};

TEST_F(IconAtlasBuilderTest, NothingIsRenderedWhenAnAtlasCannotBeWrittenAsItIsDeclared) {
    // The start of the message shared by the cases about a bad picture path. Each adds the path
    // and the reason.
    const std::string escapes = "atlas \"atlas/a\": its texture's sourcePath ";
    // Each case has one thing wrong and is otherwise drawable, so the expected error can be put
    // down to that one thing. The clash of sprite names counts within one atlas, and the clash of
    // pictures is between two atlases.
    const Refused cases[] = {
        {"two templates, one sprite",
         AtlasAsset("atlas/a", "a.png"),
         {BoxTemplate("first", Icon("atlas/a", "box")),
          BoxTemplate("second", Icon("atlas/a", "box"))},
         "template \"first\" and template \"second\" both name sprite \"box\" of atlas "
         "\"atlas/a\"; give each product its own sprite name"},
        {"a picture outside the folder",
         AtlasAsset("atlas/a", "../a.png"),
         {BoxTemplate("first", Icon("atlas/a", "box"))},
         escapes + "\"../a.png\" leaves the pictures' folder; give a path inside it"},
        {"an absolute picture path",
         AtlasAsset("atlas/a", "/tmp/a.png"),
         {BoxTemplate("first", Icon("atlas/a", "box"))},
         escapes + "\"/tmp/a.png\" leaves the pictures' folder; give a path inside it"},
        {"not a PNG",
         AtlasAsset("atlas/a", "a.jpg"),
         {BoxTemplate("first", Icon("atlas/a", "box"))},
         escapes + "\"a.jpg\" does not name a .png file"},
        {"no texture",
         R"({ "$type": "Atlas", "$id": "atlas/a" })",
         {BoxTemplate("first", Icon("atlas/a", "box"))},
         "atlas \"atlas/a\" has no texture for the pictures"},
        {"two atlases, one picture",
         AtlasAsset("atlas/a", "a.png") + "," + AtlasAsset("atlas/b", "a.png"),
         {BoxTemplate("first", Icon("atlas/a", "box")),
          BoxTemplate("second", Icon("atlas/b", "box"))},
         "atlases \"atlas/a\" and \"atlas/b\" both name the picture \"a.png\"; give each its own"},
    };
    for (const Refused& each : cases) {
        SCOPED_TRACE(each.what);
        // The case is constant, so its templates are copied for the call, and Load then adds to
        // and moves from its own copy.
        const std::unique_ptr<Engine::AssetDatabase> assets = Load(each.atlases, each.templates);
        const IconAtlasBuilder::Result result =
            IconAtlasBuilder::Build(*assets, *renderer, nullptr, kCell);
        EXPECT_EQ(result.error, each.error);
        // An error leaves no sheets at all, not even for an atlas that would have been fine by
        // itself.
        EXPECT_TRUE(result.sheets.empty());
    }
}

TEST_F(IconAtlasBuilderTest, TemplatesWithoutAPictureAreNamedAndTheOthersStillGetTheirs) {
    // Five products: one complete, one without an atlas, one without a sprite name, one with an
    // empty icon and one that has an icon but nothing to draw.
    const std::unique_ptr<Engine::AssetDatabase> assets =
        Load(AtlasAsset("atlas/a", "icons/a.png"),
             {BoxTemplate("drawn", Icon("atlas/a", "drawn")),
              BoxTemplate("no_atlas", R"("spriteName": "no_atlas")"),
              BoxTemplate("no_sprite", R"("atlas": "asset:atlas/a")"), BoxTemplate("no_icon", ""),
              BoxTemplate("empty", Icon("atlas/a", "empty"), false)});
    Testing::LogCapture quiet;
    const IconAtlasBuilder::Result result =
        IconAtlasBuilder::Build(*assets, *renderer, nullptr, kCell);

    // A product without a picture is a warning, not an error, so the result still counts as a
    // success.
    ASSERT_TRUE(result) << result.error;
    // The comparison covers the order too. The product "no_icon" is absent: an icon with neither
    // member set is passed over without a warning.
    EXPECT_EQ(
        result.warnings,
        (std::vector<std::string>{
            "template \"no_atlas\": its icon \"no_atlas\" names no atlas; no picture made",
            "template \"no_sprite\": its icon names no sprite of atlas \"atlas/a\"; no "
            "picture made",
            "template \"empty\": it shows nothing: no mesh of it is drawn; no picture made"}));
    ASSERT_EQ(result.sheets.size(), 1u);
    const Engine::Atlas& atlas = *result.sheets[0].atlas;
    ASSERT_EQ(atlas.sprites.size(), 1u);
    EXPECT_EQ(atlas.sprites[0].name, "drawn");
    // One picture makes a sheet one cell wide, with no border added around it.
    EXPECT_EQ(result.sheets[0].picture.Width(), kCell);

    // Write answers with an empty string on success and with the problem otherwise. SetUp removed
    // the folder, so Write has to create it together with the "icons" folder from the picture's
    // path.
    ASSERT_EQ(IconAtlasBuilder::Write(*assets, result.sheets, folder.string()), "");
    EXPECT_TRUE(fs::exists(folder / "icons" / "a.png"));
    EXPECT_TRUE(fs::exists(folder / "icons" / "a.json")) << "the description sits by its picture";
}

// What the application reads back: the catalogue's atlas, every product template's icon in it,
// each on its own cell of the picture.
TEST_F(IconAtlasBuilderTest, TheCatalogueAtlasNamesEveryProductTemplatesIcon) {
    IconCatalogue catalogue;
    const std::string source(KORVAN_SOURCE_DIR);
    ASSERT_EQ(catalogue.Load(source + "/assets/catalogue", source + "/assets/room"), "");
    // A reference into the catalogue, which has to stay alive for the whole test.
    const Engine::AssetDatabase& assets = catalogue.GetAssets();
    Testing::LogCapture quiet;
    // The room template is handed over here, unlike in the small cases above, which pass null.
    const IconAtlasBuilder::Result built = IconAtlasBuilder::Build(
        assets, *renderer, assets.FindTemplate(AppWorld::kRoomTemplate), kCell);
    ASSERT_TRUE(built) << built.error;
    // The text after the macro is evaluated only on failure, when there is at least one warning,
    // so front() is not called on an empty list.
    EXPECT_TRUE(built.warnings.empty()) << built.warnings.front();
    ASSERT_EQ(IconAtlasBuilder::Write(assets, built.sheets, folder.string()), "");

    // A fresh database that reads just the written folder, so whatever is found below was really
    // saved and does not come from the atlases in memory.
    Engine::AssetDatabase written;
    const Engine::AssetLoadResult loaded = written.LoadFolder(folder.string());
    ASSERT_TRUE(loaded) << loaded.ToString();
    std::set<std::string> icons;
    for (const std::string& name : assets.GetTemplateNames()) {
        const auto* product = assets.FindTemplate(name)->GetComponent<KorvanProduct>();
        // Templates that are not products have no icon to look for.
        if (product == nullptr)
            continue;
        // Build gives no warning for an icon left empty, so a product without one has to be caught
        // here.
        ASSERT_TRUE(product->icon.IsSet()) << name;
        // Looks the atlas up by id, because the pointer in the product belongs to the catalogue's
        // database and not to the one read back.
        const auto* atlas = written.FindAsset<Engine::Atlas>(product->icon.atlas->id);
        ASSERT_NE(atlas, nullptr) << name << ": " << product->icon.atlas->id;
        EXPECT_NE(atlas->FindSprite(product->icon.spriteName), nullptr)
            << name << ": " << product->icon.spriteName;
        icons.insert(product->icon.spriteName);
    }
    // A lower bound, so the loop above cannot pass by finding few products or none.
    EXPECT_GE(icons.size(), 15u) << "the catalogue's product templates";

    const auto* atlas = written.FindAsset<Engine::Atlas>("atlas/products");
    ASSERT_NE(atlas, nullptr);
    // The picture's path is relative to the written folder. The texture has to be loaded before
    // its size can be read.
    ASSERT_TRUE(atlas->LoadTexture(folder.string())) << atlas->LoadTexture(folder.string()).error;
    const int width = atlas->texture->GetWidth();
    const int height = atlas->texture->GetHeight();
    // Cells are told apart by their corner. All of them have the size kCell, which the loop checks
    // as well.
    std::set<std::pair<int, int>> cells;
    for (const Engine::AtlasSprite& sprite : atlas->sprites) {
        SCOPED_TRACE(sprite.name);
        EXPECT_EQ(sprite.rect.width, kCell);
        EXPECT_EQ(sprite.rect.height, kCell);
        EXPECT_LE(sprite.rect.xMax(), width);
        EXPECT_LE(sprite.rect.yMax(), height);
        // The second part of the insert result is false when the corner is already taken, which
        // means two sprites would show the same picture.
        EXPECT_TRUE(
            cells.insert({static_cast<int>(sprite.rect.x), static_cast<int>(sprite.rect.y)}).second)
            << "shares its cell";
    }
    // Equal numbers show that the atlas holds no sprite beyond the products' icons.
    EXPECT_EQ(cells.size(), icons.size());
}

}  // namespace
