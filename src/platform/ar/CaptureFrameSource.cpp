#include "platform/ar/CaptureFrameSource.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "platform/codec/Image.h"

namespace Engine {
namespace {

void ToImage(const cv::Mat& bgr, Image& frame) {
    if (frame.Width() != bgr.cols || frame.Height() != bgr.rows || frame.Channels() != 3) {
        frame = Image(bgr.cols, bgr.rows, 3);
    }
    cv::Mat rgb(bgr.rows, bgr.cols, CV_8UC3, frame.Pixels().data());
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
}

}  // namespace

struct CaptureFrameSource::Capture {
    cv::VideoCapture video;
    bool camera = false;
    bool loop = false;
    std::atomic<bool> ended{false};
    // A webcam's thread keeps the newest frame here.
    std::mutex mutex;
    cv::Mat latest;
    bool fresh = false;
    std::atomic<bool> stop{false};
    std::thread reader;
    cv::Mat scratch;

    void ReadCamera() {
        cv::Mat grabbed;
        while (!stop) {
            if (!video.read(grabbed) || grabbed.empty()) {
                ended = true;
                return;
            }
            const std::lock_guard lock(mutex);
            std::swap(latest, grabbed);
            fresh = true;
        }
    }
};

CaptureFrameSource::CaptureFrameSource(std::unique_ptr<Capture> capture)
    : capture(std::move(capture)) {}

CaptureFrameSource::~CaptureFrameSource() {
    capture->stop = true;
    if (capture->reader.joinable()) {
        capture->reader.join();
    }
}

std::unique_ptr<CaptureFrameSource> CaptureFrameSource::OpenCamera(const std::string& device,
                                                                   int width, int height,
                                                                   std::string& error) {
    auto capture = std::make_unique<Capture>();
    capture->camera = true;
    if (!capture->video.open(device, cv::CAP_V4L2)) {
        error = "the camera \"" + device + "\" cannot be opened";
        return nullptr;
    }
    capture->video.set(cv::CAP_PROP_FRAME_WIDTH, width);
    capture->video.set(cv::CAP_PROP_FRAME_HEIGHT, height);
    // One frame of delay at most: older frames would show the camera's picture behind the pose.
    capture->video.set(cv::CAP_PROP_BUFFERSIZE, 1);
    Capture* raw = capture.get();
    std::unique_ptr<CaptureFrameSource> source(new CaptureFrameSource(std::move(capture)));
    raw->reader = std::thread([raw] { raw->ReadCamera(); });
    return source;
}

std::unique_ptr<CaptureFrameSource> CaptureFrameSource::OpenVideo(const std::string& file,
                                                                  bool loop, std::string& error) {
    auto capture = std::make_unique<Capture>();
    capture->loop = loop;
    // FFmpeg alone: probing every backend (GStreamer, camera libraries) for a file is slow and
    // leaves their plug-ins' allocations behind.
    if (!capture->video.open(file, cv::CAP_FFMPEG) || !capture->video.isOpened()) {
        error = "the video \"" + file + "\" cannot be opened";
        return nullptr;
    }
    return std::unique_ptr<CaptureFrameSource>(new CaptureFrameSource(std::move(capture)));
}

bool CaptureFrameSource::Read(Image& frame) {
    if (capture->camera) {
        const std::lock_guard lock(capture->mutex);
        if (!capture->fresh) {
            return false;
        }
        capture->fresh = false;
        ToImage(capture->latest, frame);
        return true;
    }
    if (capture->ended) {
        return false;
    }
    if (!capture->video.read(capture->scratch) || capture->scratch.empty()) {
        // A video with no frame at all would otherwise start over for ever.
        const bool rewound = capture->loop && capture->video.get(cv::CAP_PROP_POS_FRAMES) > 0 &&
                             capture->video.set(cv::CAP_PROP_POS_FRAMES, 0) &&
                             capture->video.read(capture->scratch) && !capture->scratch.empty();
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

std::string_view CaptureFrameSource::GetName() const {
    return capture->camera ? "V4L2 camera" : "video file";
}

}  // namespace Engine
