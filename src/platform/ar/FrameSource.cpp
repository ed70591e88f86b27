/*
 * Chooses the frame source that fits a path and passes on its error text.
 */
#include "platform/ar/FrameSource.h"

#include <system_error>

#include "platform/ar/CaptureFrameSource.h"
#include "platform/ar/ImageFolderFrameSource.h"
#include "platform/ar/V4l2FrameSource.h"

namespace Engine {

FrameSourceResult OpenFrameSource(const std::filesystem::path& path, bool loop) {
    FrameSourceResult result;
    // With an error code the checks below do not throw; a path that cannot be examined ends up as
    // not existing.
    std::error_code code;
    // Tested first, because a device is neither a folder nor a regular file. Looping means nothing
    // to a webcam.
    if (path.string().starts_with("/dev/")) {
        result.source = V4l2FrameSource::Open(path.string(), 1280, 720, result.error);
    } else if (std::filesystem::is_directory(path, code)) {
        result.source = ImageFolderFrameSource::Open(path, loop, result.error);
    } else if (!std::filesystem::is_regular_file(path, code)) {
        result.error = "the frame source \"" + path.string() + "\" does not exist";
    } else {
        result.source = CaptureFrameSource::OpenVideo(path.string(), loop, result.error);
    }
    return result;
}

}  // namespace Engine
