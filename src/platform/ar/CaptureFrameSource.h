#pragma once
// Frames through OpenCV's capture: a V4L2 webcam (/dev/video*), read on a thread of its own so a
// frame never waits for the camera, or a video file, read one frame per call.

#include <memory>
#include <string>

#include "platform/ar/FrameSource.h"

namespace Engine {

class CaptureFrameSource final : public FrameSource {
public:
    // A webcam at the size asked for when it offers it, else at its own.
    [[nodiscard]] static std::unique_ptr<CaptureFrameSource> OpenCamera(const std::string& device,
                                                                        int width, int height,
                                                                        std::string& error);
    [[nodiscard]] static std::unique_ptr<CaptureFrameSource> OpenVideo(const std::string& file,
                                                                       bool loop,
                                                                       std::string& error);
    ~CaptureFrameSource() override;
    CaptureFrameSource(const CaptureFrameSource&) = delete;
    CaptureFrameSource& operator=(const CaptureFrameSource&) = delete;

    // From a webcam: the newest frame since the last call, none when it has not delivered one.
    bool Read(Image& frame) override;
    [[nodiscard]] bool IsEnded() const override;
    [[nodiscard]] std::string_view GetName() const override;

private:
    struct Capture;
    explicit CaptureFrameSource(std::unique_ptr<Capture> capture);
    std::unique_ptr<Capture> capture;
};

}  // namespace Engine
