#pragma once
// OpenCV's video capture and picture decoding, loaded on first use. Linked in, they and the
// media, geodata and codec libraries they bring cost every run some 55 MB of memory, though only
// AR from a video file or a webcam's compressed frames needs them.

#include <memory>
#include <string>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

namespace Engine::ArDetail {

class OpenCvVideoLibrary {
public:
    struct CaptureDeleter {
        void operator()(cv::VideoCapture* capture) const;
    };
    using CapturePointer = std::unique_ptr<cv::VideoCapture, CaptureDeleter>;

    // The loaded library, or none with the reason in `error`; loading is tried once a run.
    [[nodiscard]] static const OpenCvVideoLibrary* Get(std::string& error);

    // A closed capture: its members are virtual, so they are reached without linking.
    [[nodiscard]] CapturePointer NewCapture() const;
    // cv::imdecode: an empty picture when the bytes are no picture.
    [[nodiscard]] cv::Mat Decode(const cv::Mat& bytes, int flags) const;

private:
    using Construct = void (*)(cv::VideoCapture*);
    using DecodeFunction = cv::Mat (*)(const cv::_InputArray&, int);

    OpenCvVideoLibrary(Construct construct, DecodeFunction decode)
        : construct(construct), decode(decode) {}

    Construct construct;
    DecodeFunction decode;
};

}  // namespace Engine::ArDetail
