#pragma once
// The menu pictures korvan-icons renders at build time into the atlases the catalogue declares
// for its product icons: their sprites and pictures, read from the folder the build writes.

#include <string>

namespace Engine {
class AssetDatabase;
}

namespace ProductPictures {

// Where this build's korvan-icons wrote them.
[[nodiscard]] std::string BuiltFolder();

// Each atlas of `assets` with a rendered description in `folder` takes its sprites and loads
// its picture from there. Warns, leaving the atlases as they are, when the folder holds none
// or a picture cannot be read; the menus then show no pictures.
void Load(const Engine::AssetDatabase& assets, const std::string& folder);

}  // namespace ProductPictures
