/*
 * Turns a font file name into a loaded face and keeps one face per resolved path. A request runs
 * from Load through Resolve to a path; a face already held under that path is returned, otherwise
 * the file is read and parsed. The library owns the faces and hands out plain pointers.
 */
#include "platform/ui/FontLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/FontFace.h"

namespace Engine {
namespace {

const char* const kSystemFolders[] = {"/usr/share/fonts/truetype/dejavu",
                                      "/usr/share/fonts/truetype", "/usr/share/fonts"};

std::string JoinedFolders(const std::vector<std::string>& folders) {
    std::string joined;
    for (const std::string& folder : folders) {
        joined += (joined.empty() ? "" : ", ") + folder;
    }
    return joined;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : folders(std::begin(kSystemFolders), std::end(kSystemFolders)) {}

// Folders added here keep their own order: adding A, then B, searches A, B, then the three system
// folders. The position counted from the end relies on the system folders staying last.
void FontLibrary::AddSearchFolder(std::string folder) {
    // Before the system folders, so a product's own fonts win over installed ones.
    folders.insert(folders.end() - static_cast<std::ptrdiff_t>(std::size(kSystemFolders)),
                   std::move(folder));
}

std::string FontLibrary::Resolve(std::string_view file) const {
    namespace fs = std::filesystem;
    // The error-code overloads do not throw, so a path that cannot be examined counts as not
    // found.
    std::error_code failure;
    if (file.find('/') != std::string_view::npos) {
        return fs::is_regular_file(fs::path(file), failure) ? std::string(file) : std::string();
    }
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / file;
        if (fs::is_regular_file(candidate, failure)) {
            return candidate.string();
        }
    }
    return {};
}

FontLoadResult FontLibrary::Load(std::string_view file) {
    if (file.empty()) {
        return {nullptr, "no font file is named"};
    }
    const std::string path = Resolve(file);
    if (path.empty()) {
        const bool hasFolder = file.find('/') != std::string_view::npos;
        return {nullptr, "font file \"" + std::string(file) + "\" not found" +
                             (hasFolder ? std::string() : " in " + JoinedFolders(folders))};
    }
    // The key is the resolved path, so a bare name and the full path it resolves to share one
    // face. Failed loads are not stored and are tried again on the next call.
    if (const auto found = faces.find(path); found != faces.end()) {
        return {found->second.get(), {}};
    }
    std::ifstream stream(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed without end-of-file; an empty file
    // passes on to the parser.
    if (!stream && !stream.eof()) {
        return {nullptr, "font file \"" + path + "\" cannot be read"};
    }
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Create(path, std::move(bytes), error);
    if (!face) {
        return {nullptr, error};
    }
    FontFace* loaded = face.get();
    faces.emplace(path, std::move(face));
    return {loaded, {}};
}

}  // namespace Engine
