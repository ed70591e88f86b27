/*
 * Reads a video file frame by frame through OpenCV and hands the frames out as RGB. OpenVideo()
 * gets the video library at run time and makes the capture from it. Read() decodes into a scratch
 * picture, rewinds once at the end if looping is on, and converts the result into the caller's
 * image.
 */
#include "platform/ar/CaptureFrameSource.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "platform/ar/detail/OpenCvVideoLibrary.h"
#include "platform/codec/Image.h"

namespace Engine {
namespace {

void ToImage(const cv::Mat& bgr, Image& frame) {
    // The caller's pixels are reused while the size stays the same, which spares an allocation per
    // frame.
    if (frame.Width() != bgr.cols || frame.Height() != bgr.rows || frame.Channels() != 3) {
        frame = Image(bgr.cols, bgr.rows, 3);
    }
    // This wraps the frame's own memory. Size and type already match what cvtColor produces, so it
    // writes straight into the frame.
    cv::Mat rgb(bgr.rows, bgr.cols, CV_8UC3, frame.Pixels().data());
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
}

}  // namespace

struct CaptureFrameSource::Capture {
    ArDetail::OpenCvVideoLibrary::CapturePointer video;
    bool loop = false;
    // Once set, it stays set, and Read() no longer touches the video.
    bool ended = false;
    cv::Mat scratch;
};

CaptureFrameSource::CaptureFrameSource(std::unique_ptr<Capture> capture)
    : capture(std::move(capture)) {}

// Defined here, where Capture is a complete type that unique_ptr can delete.
CaptureFrameSource::~CaptureFrameSource() = default;

std::unique_ptr<CaptureFrameSource> CaptureFrameSource::OpenVideo(const std::string& file,
                                                                  bool loop, std::string& error) {
    std::string missing;
    const ArDetail::OpenCvVideoLibrary* library = ArDetail::OpenCvVideoLibrary::Get(missing);
    if (library == nullptr) {
        error = "the video \"" + file + "\" cannot be opened: " + missing;
        return nullptr;
    }
    auto capture = std::make_unique<Capture>();
    capture->video = library->NewCapture();
    capture->loop = loop;
    // FFmpeg alone: probing every backend (GStreamer, camera libraries) for a file is slow and
    // leaves their plug-ins' allocations behind.
    if (!capture->video->open(file, cv::CAP_FFMPEG) || !capture->video->isOpened()) {
        error = "the video \"" + file + "\" cannot be opened";
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<CaptureFrameSource>(new CaptureFrameSource(std::move(capture)));
}

bool CaptureFrameSource::Read(Image& frame) {
    if (capture->ended) {
        return false;
    }
    // A failed read and an empty picture are both taken as the end of the video.
    if (!capture->video->read(capture->scratch) || capture->scratch.empty()) {
        // A video with no frame at all would otherwise start over for ever.
        const bool rewound = capture->loop && capture->video->get(cv::CAP_PROP_POS_FRAMES) > 0 &&
                             capture->video->set(cv::CAP_PROP_POS_FRAMES, 0) &&
                             capture->video->read(capture->scratch) && !capture->scratch.empty();
        if (!rewound) {
            capture->ended = true;
            return false;
        }
    }
    ToImage(capture->scratch, frame);
    return true;
}

bool CaptureFrameSource::IsEnded() const {
    return capture->ended;
}

}  // namespace Engine
