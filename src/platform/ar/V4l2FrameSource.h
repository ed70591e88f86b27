#pragma once
// Frames straight from a V4L2 webcam (/dev/video*) on the frame loop's own thread: the device is
// opened non-blocking with a few memory-mapped buffers, and each Read() takes the newest filled
// buffer when the camera has delivered one and returns at once when it has not.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ar/FrameSource.h"

namespace Engine {

class V4l2FrameSource final : public FrameSource {
public:
    // Motion JPEG, else YUYV, at the size asked for when the camera offers it, else at the
    // nearest it has. Empty, with `error` set, when the device is no streaming capture device.
    [[nodiscard]] static std::unique_ptr<V4l2FrameSource> Open(const std::string& device, int width,
                                                               int height, std::string& error);
    ~V4l2FrameSource() override;
    V4l2FrameSource(const V4l2FrameSource&) = delete;
    V4l2FrameSource& operator=(const V4l2FrameSource&) = delete;

    // Older filled buffers are handed back unread: a late picture would trail the pose.
    bool Read(Image& frame) override;
    // A camera unplugged or failing stops delivering.
    [[nodiscard]] bool IsEnded() const override { return ended; }
    [[nodiscard]] std::string_view GetName() const override { return "V4L2 camera"; }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };

    V4l2FrameSource() = default;
    bool Decode(const Buffer& buffer, std::size_t used, Image& frame) const;
    bool Requeue(std::uint32_t index);

    int device = -1;
    std::vector<Buffer> buffers;
    std::uint32_t pixelFormat = 0;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    bool streaming = false;
    bool ended = false;
};

}  // namespace Engine
