#include "backend/PictureEndpoint.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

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

// The file's size and change time, following links; none when it is no plain file.
std::optional<PictureCache::Stamp> StampOf(const char* file) {
    struct stat info {};
    if (::stat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return PictureCache::Stamp{static_cast<std::int64_t>(info.st_size),
                               static_cast<std::int64_t>(info.st_mtim.tv_sec),
                               static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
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
    // A kept picture costs one look at its file: the path is only taken apart when it is not.
    const std::filesystem::path folder = context.dataFolder / "images";
    std::string key = folder.native();
    key += '/';
    key += relative;
    const std::optional<PictureCache::Stamp> stamp = StampOf(key.c_str());
    if (stamp) {
        if (std::optional<Reply> kept = context.pictures->Find(key, *stamp)) {
            return std::move(*kept);
        }
    }
    const std::filesystem::path file = key;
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
    Reply reply = Reply::Bytes(std::move(bytes), std::string(contentType));
    if (stamp) {
        // A file that changed since it was looked at is kept under the older stamp, which the
        // next request does not match, so it is read again then.
        context.pictures->Keep(key, *stamp, reply);
    }
    return reply;
}

}  // namespace KorvanServer
