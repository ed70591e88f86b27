/*
 * Streams pictures from a V4L2 device through driver buffers mapped into this process. Open()
 * agrees on a format, maps and queues the buffers and only then starts the stream; when a step
 * fails it returns null, and the destructor undoes the steps already done. Read() drains the
 * filled buffers, has Decode() turn the newest into RGB and queues it again, so the buffers keep
 * circulating between driver and process.
 */
#include "platform/ar/V4l2FrameSource.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/detail/OpenCvMarkers.h"
#include "platform/ar/detail/OpenCvVideoLibrary.h"
#include "platform/codec/Image.h"

namespace Engine {
namespace {

// This is a request: the driver may grant another number, and Open() goes by the count it writes
// back.
constexpr std::uint32_t kBufferCount = 4;

// A signal can interrupt ioctl before it has done its work, so EINTR repeats the call. Other
// failures come back as -1 with errno untouched, which Read() and Reason() depend on.
int Control(int device, unsigned long request, void* argument) {
    int result = 0;
    do {
        result = ioctl(device, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

// The text ends with the current errno, so call this right after the failing call, before another
// one can overwrite it.
std::string Reason(const std::string& device, const std::string& what) {
    return "the camera \"" + device + "\" " + what + ": " + std::strerror(errno);
}

}  // namespace

std::unique_ptr<V4l2FrameSource> V4l2FrameSource::Open(const std::string& device, int width,
                                                       int height, std::string& error) {
    std::unique_ptr<V4l2FrameSource> source(new V4l2FrameSource());
    // O_NONBLOCK makes dequeuing fail with EAGAIN instead of waiting for the camera; the loop in
    // Read() needs that to end.
    source->device = open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (source->device < 0) {
        error = Reason(device, "cannot be opened");
        return nullptr;
    }
    v4l2_capability capability{};
    if (Control(source->device, VIDIOC_QUERYCAP, &capability) == -1) {
        error = Reason(device, "is no V4L2 device");
        return nullptr;
    }
    // `capabilities` covers the whole physical device, `device_caps` just the node that was
    // opened. The second is valid only when the driver sets the flag tested here.
    const std::uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                                   ? capability.device_caps
                                   : capability.capabilities;
    if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0 || (caps & V4L2_CAP_STREAMING) == 0) {
        error = "the camera \"" + device + "\" does not stream pictures";
        return nullptr;
    }
    bool formatSet = false;
    // Without OpenCV's picture decoding the camera's motion JPEG cannot be read; YUYV can.
    std::string noDecoder;
    const bool decodesJpeg = ArDetail::OpenCvVideoLibrary::Get(noDecoder) != nullptr;
    for (const std::uint32_t wanted : {V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_YUYV}) {
        if (wanted == V4L2_PIX_FMT_MJPEG && !decodesJpeg) {
            continue;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = static_cast<std::uint32_t>(width);
        format.fmt.pix.height = static_cast<std::uint32_t>(height);
        format.fmt.pix.pixelformat = wanted;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // A driver may report success and still substitute another pixel format or size. A
        // different pixel format is therefore rejected, and the size is read back: asking for
        // 1920x1080 from a camera that stops at 1280x720 stores 1280 and 720.
        if (Control(source->device, VIDIOC_S_FMT, &format) == 0 &&
            format.fmt.pix.pixelformat == wanted) {
            source->pixelFormat = wanted;
            source->width = static_cast<int>(format.fmt.pix.width);
            source->height = static_cast<int>(format.fmt.pix.height);
            source->bytesPerLine = static_cast<int>(format.fmt.pix.bytesperline);
            formatSet = true;
            break;
        }
    }
    if (!formatSet) {
        error = "the camera \"" + device + "\" offers neither motion JPEG nor YUYV pictures";
        return nullptr;
    }
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (Control(source->device, VIDIOC_REQBUFS, &request) == -1 || request.count == 0) {
        error = Reason(device, "gives no picture buffers");
        return nullptr;
    }
    for (std::uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Control(source->device, VIDIOC_QUERYBUF, &buffer) == -1) {
            error = Reason(device, "gives no picture buffers");
            return nullptr;
        }
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED,
                           source->device, buffer.m.offset);
        if (start == MAP_FAILED) {
            error = Reason(device, "buffers cannot be mapped");
            return nullptr;
        }
        // The mapping is recorded before it is queued, so the destructor unmaps it even when
        // Requeue() fails.
        source->buffers.push_back({start, buffer.length});
        if (!source->Requeue(i)) {
            error = Reason(device, "buffers cannot be queued");
            return nullptr;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Control(source->device, VIDIOC_STREAMON, &type) == -1) {
        error = Reason(device, "does not start streaming");
        return nullptr;
    }
    // Set only once the stream runs, so that the destructor stops only a stream that was started.
    source->streaming = true;
    return source;
}

// Also cleans up after a half-finished Open(), where `device` may still be -1 and `buffers` empty
// or partly filled. Streaming stops first, so the driver is done with the buffers before they are
// unmapped.
V4l2FrameSource::~V4l2FrameSource() {
    if (streaming) {
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        (void)Control(device, VIDIOC_STREAMOFF, &type);
    }
    for (const Buffer& buffer : buffers) {
        munmap(buffer.start, buffer.length);
    }
    if (device >= 0) {
        close(device);
    }
}

// Once queued, a buffer belongs to the driver, which may overwrite it at any time; its contents
// must not be read until it is dequeued again.
bool V4l2FrameSource::Requeue(std::uint32_t index) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = index;
    return Control(device, VIDIOC_QBUF, &buffer) == 0;
}

// Dequeues until nothing is left and keeps only the last buffer. If buffers 2, 3 and 0 are filled,
// 2 and 3 go straight back and 0 is decoded. False can mean no new picture, a damaged one or a
// dead camera; IsEnded() tells the last case apart.
bool V4l2FrameSource::Read(Image& frame) {
    if (ended) {
        return false;
    }
    bool have = false;
    v4l2_buffer newest{};
    for (;;) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Control(device, VIDIOC_DQBUF, &buffer) == -1) {
            // EAGAIN just means that no filled buffer is left. Another error ends the source for
            // later calls, but a buffer already taken in this call is still decoded.
            if (errno != EAGAIN) {
                ended = true;
            }
            break;
        }
        if (have) {
            (void)Requeue(newest.index);
        }
        newest = buffer;
        have = true;
    }
    if (!have) {
        return false;
    }
    // The driver flags pictures whose data is corrupt. The checks run left to right, so the index
    // is tested before it is used as a subscript.
    const bool decoded = (newest.flags & V4L2_BUF_FLAG_ERROR) == 0 &&
                         newest.index < buffers.size() &&
                         Decode(buffers[newest.index], newest.bytesused, frame);
    // This has to follow Decode(), which reads the mapped memory in place. It also runs for a
    // damaged picture, as otherwise that buffer would drop out of circulation.
    if (!Requeue(newest.index)) {
        ended = true;
    }
    return decoded;
}

// `frame` is assigned only at the end, so a failed decode leaves the caller's picture as it was.
bool V4l2FrameSource::Decode(const Buffer& buffer, std::size_t used, Image& frame) const {
    if (used == 0 || used > buffer.length) {
        return false;
    }
    cv::Mat rgb;
    if (pixelFormat == V4L2_PIX_FMT_MJPEG) {
        const cv::Mat bytes(1, static_cast<int>(used), CV_8UC1, buffer.start);
        std::string noDecoder;
        const ArDetail::OpenCvVideoLibrary* library = ArDetail::OpenCvVideoLibrary::Get(noDecoder);
        const cv::Mat bgr = library ? library->Decode(bytes, cv::IMREAD_COLOR) : cv::Mat();
        if (bgr.empty()) {
            return false;
        }
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    } else {
        // A short picture would make the conversion read rows that were not delivered. At 640x480
        // with 1280 bytes per line, at least 614400 bytes are needed.
        if (used < static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height)) {
            return false;
        }
        // YUYV takes two bytes per pixel, hence two channels. The explicit row step skips padding
        // the driver may put at the end of each line.
        const cv::Mat yuyv(height, width, CV_8UC2, buffer.start,
                           static_cast<std::size_t>(bytesPerLine));
        cv::cvtColor(yuyv, rgb, cv::COLOR_YUV2RGB_YUYV);
    }
    frame = ArDetail::ToImage(rgb);
    return true;
}

}  // namespace Engine
