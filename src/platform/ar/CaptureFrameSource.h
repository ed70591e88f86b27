/*
 * Declares the video file source: OpenVideo() is the way to make one, and the caller then calls
 * Read() until IsEnded() reports true. The OpenCV state sits behind a private struct, which keeps
 * OpenCV's headers out of this one.
 */
#pragma once
// Frames of a video file through OpenCV's capture (FFmpeg), one frame per call. Webcams are
// V4l2FrameSource's.

#include <memory>
#include <string>

#include "platform/ar/FrameSource.h"

namespace Engine {

class CaptureFrameSource final : public FrameSource {
public:
    // Null, with the error set, when the video library or the file cannot be opened.
    [[nodiscard]] static std::unique_ptr<CaptureFrameSource> OpenVideo(const std::string& file,
                                                                       bool loop,
                                                                       std::string& error);
    ~CaptureFrameSource() override;
    CaptureFrameSource(const CaptureFrameSource&) = delete;
    CaptureFrameSource& operator=(const CaptureFrameSource&) = delete;

    bool Read(Image& frame) override;
    [[nodiscard]] bool IsEnded() const override;
    [[nodiscard]] std::string_view GetName() const override { return "video file"; }

private:
    struct Capture;
    explicit CaptureFrameSource(std::unique_ptr<Capture> capture);
    std::unique_ptr<Capture> capture;
};

}  // namespace Engine
