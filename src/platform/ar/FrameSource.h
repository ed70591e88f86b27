#pragma once
// Where camera frames come from: a V4L2 webcam on the desktop, or a video file or a folder of
// pictures for demos, tests and machines without a camera. Frames are RGB, top row first.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Image;

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // The next frame into `frame`. False when there is none now: a webcam between two frames, or
    // a source that has ended (see IsEnded()).
    virtual bool Read(Image& frame) = 0;
    // A file or folder past its last frame without looping, or a camera that stopped delivering.
    [[nodiscard]] virtual bool IsEnded() const = 0;
    [[nodiscard]] virtual std::string_view GetName() const = 0;
};

struct FrameSourceResult {
    std::unique_ptr<FrameSource> source;
    // Set when source is empty.
    std::string error;

    explicit operator bool() const { return source != nullptr; }
};

// By the path: a device under /dev (a webcam), a folder (its pictures in name order), anything
// else a video file. Files and folders start over at their end when `loop` is set.
[[nodiscard]] FrameSourceResult OpenFrameSource(const std::filesystem::path& path,
                                                bool loop = true);

}  // namespace Engine
