#pragma once
// Renders the picture of every product template whose icon names an atlas and packs them, one
// square cell each in rows, into one picture per atlas. The atlas's sprites become the cells,
// so the atlas written back in the authored format describes the picture.

#include <string>
#include <vector>

#include "platform/codec/Image.h"

namespace Engine {
class AssetDatabase;
class Atlas;
class Renderer;
class SceneObject;
}  // namespace Engine

class IconAtlasBuilder {
public:
    IconAtlasBuilder() = delete;

    struct Sheet {
        Engine::Atlas* atlas = nullptr;
        // RGB; the cells of the atlas's sprites.
        Engine::Image picture;
    };

    struct Result {
        std::vector<Sheet> sheets;
        // Templates left without a picture, and why.
        std::vector<std::string> warnings;
        // Why nothing can be written: two templates claim one sprite, or an atlas's texture
        // cannot name the picture.
        std::string error;

        explicit operator bool() const { return error.empty(); }
    };

    // Pictures of `cellSize` pixels, in the order the templates were loaded; `room` as for
    // ProductPicture::Render.
    [[nodiscard]] static Result Build(const Engine::AssetDatabase& assets,
                                      Engine::Renderer& renderer, const Engine::SceneObject* room,
                                      int cellSize);

    // Each sheet's PNG at its texture's sourcePath under `folder`, and the atlas as `assets`
    // writes it next to it, with the extension .json. Empty on success, else which file could
    // not be written and why.
    [[nodiscard]] static std::string Write(const Engine::AssetDatabase& assets,
                                           const std::vector<Sheet>& sheets,
                                           const std::string& folder);
};
