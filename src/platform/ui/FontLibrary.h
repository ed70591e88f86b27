#pragma once
// The registry of loaded font faces: font files found by name in the system's font folders
// (Debian's font packages install there) or given by path, each read once and kept for the run.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FontFace;

struct FontLoadResult {
    FontFace* face = nullptr;
    // Set when there is no face: which file, and why.
    std::string error;

    explicit operator bool() const { return face != nullptr; }
};

class FontLibrary {
public:
    static FontLibrary& Instance();

    // Folders searched, in order, for font names without a folder; Debian's font folders come
    // last.
    void AddSearchFolder(std::string folder);
    [[nodiscard]] const std::vector<std::string>& GetSearchFolders() const { return folders; }

    // "DejaVuSans.ttf" is looked up in the search folders; a name with a folder is used as it is.
    [[nodiscard]] FontLoadResult Load(std::string_view file);

private:
    FontLibrary();
    [[nodiscard]] std::string Resolve(std::string_view file) const;

    std::vector<std::string> folders;
    std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces;
};

}  // namespace Engine
