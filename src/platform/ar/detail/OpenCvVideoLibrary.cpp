/*
 * Loads two OpenCV libraries at run time and calls into them through function pointers found by
 * symbol name. Get() does this on its first call and keeps the outcome, whether success or
 * failure. A library object exists only when both symbols were found, so NewCapture() and Decode()
 * can call their pointers without checking them.
 */
#include "platform/ar/detail/OpenCvVideoLibrary.h"

#include <dlfcn.h>

#include <new>

namespace Engine::ArDetail {
namespace {

struct Loaded {
    const OpenCvVideoLibrary* library = nullptr;
    std::string error;
};

void* Open(const char* name, std::string& error) {
    // RTLD_NOW resolves the library's functions at once, so a missing dependency fails here with a
    // message and not at a later call. RTLD_LOCAL keeps its symbols out of the lookups of
    // libraries loaded afterwards.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror() clears its message when read, so the result is kept for both uses below.
        const char* reason = dlerror();
        error = std::string("OpenCV's ") + name +
                " cannot be loaded: " + (reason ? reason : "no reason given");
    }
    return handle;
}

// A null handle yields null and leaves `error` alone, so the message from the failed Open()
// survives.
void* Symbol(void* handle, const char* library, const char* name, std::string& error) {
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (handle != nullptr && symbol == nullptr) {
        error = std::string("OpenCV's ") + library + " lacks " + name;
    }
    return symbol;
}

}  // namespace

void OpenCvVideoLibrary::CaptureDeleter::operator()(cv::VideoCapture* capture) const {
    // The destructor is virtual; the storage is the plain block NewCapture() took.
    capture->~VideoCapture();
    ::operator delete (static_cast<void*>(capture), std::align_val_t{alignof(cv::VideoCapture)});
}

const OpenCvVideoLibrary* OpenCvVideoLibrary::Get(std::string& error) {
    // A local static is initialised once, even when several threads arrive together. A failure is
    // remembered too, and later calls repeat its reason.
    static const Loaded loaded = [] {
        Loaded result;
        // Never closed: captures and decoded pictures may outlive any owner here.
        void* video = Open(KORVAN_OPENCV_VIDEOIO_LIBRARY, result.error);
        void* pictures = video ? Open(KORVAN_OPENCV_IMGCODECS_LIBRARY, result.error) : nullptr;
        // These are mangled C++ names: the default constructor of cv::VideoCapture and, below,
        // cv::imdecode. A changed signature in OpenCV would change the name, and the lookup would
        // fail.
        void* construct =
            Symbol(video, KORVAN_OPENCV_VIDEOIO_LIBRARY, "_ZN2cv12VideoCaptureC1Ev", result.error);
        void* decode = construct ? Symbol(pictures, KORVAN_OPENCV_IMGCODECS_LIBRARY,
                                          "_ZN2cv8imdecodeERKNS_11_InputArrayEi", result.error)
                                 : nullptr;
        if (construct != nullptr && decode != nullptr) {
            result.library = new OpenCvVideoLibrary(reinterpret_cast<Construct>(construct),
                                                    reinterpret_cast<DecodeFunction>(decode));
        }
        return result;
    }();
    if (loaded.library == nullptr) {
        error = loaded.error;
    }
    return loaded.library;
}

// The constructor is called as a plain function on raw storage, so size and alignment must be
// those of cv::VideoCapture. The aligned allocation pairs with the aligned delete in
// CaptureDeleter; change both together.
OpenCvVideoLibrary::CapturePointer OpenCvVideoLibrary::NewCapture() const {
    void* storage =
        ::operator new (sizeof(cv::VideoCapture), std::align_val_t{alignof(cv::VideoCapture)});
    auto* capture = static_cast<cv::VideoCapture*>(storage);
    construct(capture);
    return CapturePointer(capture);
}

cv::Mat OpenCvVideoLibrary::Decode(const cv::Mat& bytes, int flags) const {
    return decode(bytes, flags);
}

}  // namespace Engine::ArDetail
