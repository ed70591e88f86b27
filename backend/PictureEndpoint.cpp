#include "backend/PictureEndpoint.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace KorvanServer {
namespace {

constexpr std::size_t maximumPictureBytes = 16 * 1024 * 1024;

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

std::string_view ContentType(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".png") {
        return "image/png";
    }
    if (extension == ".jpg" || extension == ".jpeg") {
        return "image/jpeg";
    }
    return {};
}

Reply NotFound(std::string_view path) {
    return Reply::Failure("No picture at " + std::string(path.substr(0, 200)), 404);
}

}  // namespace

bool PictureEndpoint::IsSafeRelativePath(std::string_view relative) {
    if (relative.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        const std::string_view name = relative.substr(start, end - start);
        if (name.empty() || name.front() == '.' || name.back() == '.') {
            return false;
        }
        for (const char c : name) {
            if (!IsNameCharacter(c)) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

Reply PictureEndpoint::GetPicture(std::string_view path, const ServerContext& context) {
    if (path.substr(0, pathPrefix.size()) != pathPrefix) {
        return NotFound(path);
    }
    const std::string_view relative = path.substr(pathPrefix.size());
    if (!IsSafeRelativePath(relative)) {
        return NotFound(path);
    }
    const std::filesystem::path folder = context.dataFolder / "images";
    const std::filesystem::path file = folder / std::filesystem::path(relative);
    const std::string_view contentType = ContentType(file);
    std::error_code error;
    // A link inside the folder must not lead out of it.
    const std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, error);
    const std::string realText = real.string();
    if (contentType.empty() || error || realText.rfind(realFolder.string() + "/", 0) != 0 ||
        !std::filesystem::is_regular_file(real, error) ||
        std::filesystem::file_size(real, error) > maximumPictureBytes) {
        return NotFound(path);
    }
    std::ifstream stream(real, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.good() && !stream.eof()) {
        return NotFound(path);
    }
    return Reply::Bytes(std::move(bytes), std::string(contentType));
}

}  // namespace KorvanServer
