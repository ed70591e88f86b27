/*
 * Build works in two passes. Collect first walks the templates and gathers a claim for each usable
 * icon, grouped by atlas, and stops at the first conflict. The second pass renders the claims of
 * one atlas at a time and hands the successes to Pack, which lays out the sheet and replaces the
 * sprite list of the atlas object itself. Write therefore has to follow Build on the same asset
 * database, while the atlases its sheets point to are still alive. Problems travel as strings,
 * where empty means success.
 */
#include "IconAtlasBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "ProductPicture.h"
#include "furniture/KorvanProduct.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Atlas.h"

using namespace Furniture;

namespace {

// One template's wish for one sprite. `product` is borrowed from the template in the asset
// database, so a claim must not outlive it.
struct Claim {
    std::string templateName;
    KorvanProduct* product = nullptr;
    std::string sprite;
};

// The claims keep load order, and that order later decides which cell a picture gets.
struct AtlasClaims {
    Engine::Atlas* atlas = nullptr;
    std::vector<Claim> claims;
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string TemplateName(const std::string& name) {
    return "template " + Quoted(name);
}

// The picture's place under the output folder; empty when the texture cannot name one there.
std::string SheetProblem(const Engine::Atlas& atlas) {
    // Write asks the database for the atlas by this id, so an atlas without one could be drawn but
    // not described.
    if (atlas.id.empty())
        return "an icon's atlas is written in place; declare it as an asset with an \"$id\"";
    const std::string name = "atlas " + Quoted(atlas.id);
    if (!atlas.texture)
        return name + " has no texture for the pictures";
    const std::filesystem::path path(atlas.texture->sourcePath);
    // The comparison is exact, so "icons.PNG" is refused too. A .png name also ensures that the
    // .json written beside it is a different file.
    if (path.empty() || path.extension() != ".png")
        return name + ": its texture's sourcePath " + Quoted(atlas.texture->sourcePath) +
               " does not name a .png file";
    // Whole path components are compared: "a/../b.png" is refused although it ends up inside,
    // while "..b.png" is an ordinary file name and passes.
    const bool escapes = std::any_of(
        path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
    // Joining an absolute path to the output folder would discard the folder. On Windows
    // "C:icons.png" is not absolute but has a root name, hence the separate test.
    if (path.is_absolute() || path.has_root_name() || escapes)
        return name + ": its texture's sourcePath " + Quoted(atlas.texture->sourcePath) +
               " leaves the pictures' folder; give a path inside it";
    return {};
}

// The templates' icons by atlas, in load order; an error when two templates claim one sprite.
std::string Collect(const Engine::AssetDatabase& assets, std::vector<AtlasClaims>& atlases,
                    std::vector<std::string>& warnings) {
    for (const std::string& name : assets.GetTemplateNames()) {
        auto* product = assets.FindTemplate(name)->GetComponent<KorvanProduct>();
        if (product == nullptr)
            continue;
        const SpriteReference& icon = product->icon;
        if (!icon.atlas) {
            if (!icon.spriteName.empty())
                warnings.push_back(TemplateName(name) + ": its icon " + Quoted(icon.spriteName) +
                                   " names no atlas; no picture made");
            continue;
        }
        if (icon.spriteName.empty()) {
            warnings.push_back(TemplateName(name) + ": its icon names no sprite of atlas " +
                               Quoted(icon.atlas->id) + "; no picture made");
            continue;
        }
        // Atlases are told apart by object, not by id or path.
        auto entry = std::find_if(atlases.begin(), atlases.end(), [&icon](const AtlasClaims& each) {
            return each.atlas == icon.atlas.Get();
        });
        // An atlas is checked when its first claim arrives, so one that no product icon uses
        // cannot stop the build.
        if (entry == atlases.end()) {
            if (std::string problem = SheetProblem(*icon.atlas); !problem.empty())
                return problem;
            // Two atlases with one sourcePath would overwrite each other's files in Write. Both
            // textures can be dereferenced here, since SheetProblem has already passed both
            // atlases.
            for (const AtlasClaims& other : atlases) {
                if (other.atlas->texture->sourcePath == icon.atlas->texture->sourcePath)
                    return "atlases " + Quoted(other.atlas->id) + " and " + Quoted(icon.atlas->id) +
                           " both name the picture " + Quoted(icon.atlas->texture->sourcePath) +
                           "; give each its own";
            }
            // The insertion may move the vector's storage, so `entry` has to take the returned
            // iterator.
            entry = atlases.insert(atlases.end(), AtlasClaims{icon.atlas.Get(), {}});
        }
        // Sprite names need to be unique within one atlas; the same name in two atlases is no
        // conflict.
        for (const Claim& earlier : entry->claims) {
            if (earlier.sprite == icon.spriteName)
                return TemplateName(earlier.templateName) + " and " + TemplateName(name) +
                       " both name sprite " + Quoted(icon.spriteName) + " of atlas " +
                       Quoted(icon.atlas->id) + "; give each product its own sprite name";
        }
        entry->claims.push_back({name, product, icon.spriteName});
    }
    return {};
}

// The picture must have the sheet's channel count and fit at `left`, `top`; neither is checked.
// Rows are copied singly because the sheet is usually wider than the picture: a 256 pixel RGB cell
// takes 256 copies of 768 bytes.
void CopyInto(Engine::Image& sheet, const Engine::Image& picture, int left, int top) {
    const auto row = static_cast<std::size_t>(picture.Width()) * picture.Channels();
    for (int y = 0; y < picture.Height(); ++y)
        std::memcpy(sheet.Pixel(left, top + y).data(), picture.Pixel(0, y).data(), row);
}

// Unused cells take the ground's colour (a picture's corner), so nothing dark bleeds into a
// sprite's edge when the texture is filtered.
void FillWithGround(Engine::Image& sheet, const Engine::Image& picture) {
    const std::span<const std::uint8_t> ground = picture.Pixel(0, 0);
    std::span<std::uint8_t> pixels = sheet.Pixels();
    // The step is the picture's pixel size, so the sheet must have as many channels or the colours
    // would drift out of place.
    for (std::size_t i = 0; i < pixels.size(); i += ground.size())
        std::copy(ground.begin(), ground.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

// The pictures in rows of a near-square grid, and the atlas's sprites set to their cells.
IconAtlasBuilder::Sheet Pack(Engine::Atlas& atlas,
                             const std::vector<std::pair<std::string, Engine::Image>>& pictures,
                             int cellSize) {
    const int count = static_cast<int>(pictures.size());
    // Five pictures give ceil(2.24) = 3 columns and (5 + 2) / 3 = 2 rows, leaving one cell of bare
    // ground. With no pictures both maxima give 1, so the sheet is still one cell large.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count))));
    const int rows = std::max(1, (count + columns - 1) / columns);
    IconAtlasBuilder::Sheet sheet{&atlas, Engine::Image(columns * cellSize, rows * cellSize, 3)};
    if (count > 0)
        FillWithGround(sheet.picture, pictures.front().second);
    // The authored sprites are dropped, so a sprite whose picture failed this time disappears from
    // the atlas.
    atlas.sprites.clear();
    for (int i = 0; i < count; ++i) {
        // With 3 columns of 256 pixels, picture 4 lands in column 1, row 1, at (256, 256).
        const int left = (i % columns) * cellSize;
        const int top = (i / columns) * cellSize;
        CopyInto(sheet.picture, pictures[static_cast<std::size_t>(i)].second, left, top);
        Engine::AtlasSprite sprite;
        sprite.name = pictures[static_cast<std::size_t>(i)].first;
        sprite.rect = {static_cast<float>(left), static_cast<float>(top),
                       static_cast<float>(cellSize), static_cast<float>(cellSize)};
        atlas.sprites.push_back(sprite);
    }
    return sheet;
}

std::string WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    // The error is not examined: if the folder is missing afterwards, opening the file fails and
    // is reported below.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Flushing here brings out errors of buffered data, such as a full disk, which would go
    // unnoticed if the destructor wrote it.
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !file.flush())
        return path.string() + ": cannot be written: " + std::strerror(errno);
    return {};
}

}  // namespace

IconAtlasBuilder::Result IconAtlasBuilder::Build(const Engine::AssetDatabase& assets,
                                                 Engine::Renderer& renderer,
                                                 const Engine::SceneObject* room, int cellSize) {
    Result result;
    std::vector<AtlasClaims> atlases;
    result.error = Collect(assets, atlases, result.warnings);
    // No atlas has been changed and nothing rendered yet, so a conflict leaves the sprites as they
    // were loaded.
    if (!result)
        return result;
    for (const AtlasClaims& entry : atlases) {
        std::vector<std::pair<std::string, Engine::Image>> pictures;
        for (const Claim& claim : entry.claims) {
            ProductPicture::Result rendered =
                ProductPicture::Render(renderer, *claim.product, room, cellSize);
            // A failed picture is left out before packing, so it leaves no gap in the grid.
            if (rendered)
                pictures.emplace_back(claim.sprite, std::move(rendered.picture));
            else
                result.warnings.push_back(TemplateName(claim.templateName) + ": " + rendered.error +
                                          "; no picture made");
        }
        result.sheets.push_back(Pack(*entry.atlas, pictures, cellSize));
    }
    return result;
}

std::string IconAtlasBuilder::Write(const Engine::AssetDatabase& assets,
                                    const std::vector<Sheet>& sheets, const std::string& folder) {
    // Writing stops at the first failure; the files of earlier sheets stay on disk.
    for (const Sheet& sheet : sheets) {
        const std::filesystem::path picture =
            std::filesystem::path(folder) / sheet.atlas->texture->sourcePath;
        if (std::string problem = WriteFile(picture, sheet.picture.EncodePng()); !problem.empty())
            return problem;
        // "menu/chairs.png" is described by "menu/chairs.json" in the same folder.
        std::filesystem::path description = picture;
        description.replace_extension(".json");
        if (std::string problem = WriteFile(description, assets.WriteAsset(sheet.atlas->id));
            !problem.empty())
            return problem;
    }
    return {};
}
