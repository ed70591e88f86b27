#pragma once
// Frames from the PNG and JPEG pictures of one folder in name order: scripted camera footage for
// tests and demos.

#include <filesystem>
#include <vector>

#include "platform/ar/FrameSource.h"

namespace Engine {

class ImageFolderFrameSource final : public FrameSource {
public:
    // Empty, with `error` set, when the folder cannot be read or holds no pictures.
    [[nodiscard]] static std::unique_ptr<ImageFolderFrameSource> Open(
        const std::filesystem::path& folder, bool loop, std::string& error);

    // A picture that does not decode is skipped with an error logged.
    bool Read(Image& frame) override;
    [[nodiscard]] bool IsEnded() const override { return ended; }
    [[nodiscard]] std::string_view GetName() const override { return "image folder"; }

    [[nodiscard]] const std::vector<std::filesystem::path>& GetFiles() const { return files; }

private:
    ImageFolderFrameSource() = default;

    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    bool loop = false;
    bool ended = false;
};

}  // namespace Engine
