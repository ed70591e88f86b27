/*
 * Plays the pictures of a folder as if they were camera frames. Open() collects and sorts the file
 * names once, so pictures added later are not seen, and Read() loads and decodes one file per step
 * from a running position. Broken pictures are passed over until one decodes or a full pass is
 * used up.
 */
#include "platform/ar/ImageFolderFrameSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/codec/AsciiText.h"
#include "platform/codec/Image.h"
#include "platform/log/Log.h"

namespace Engine {

std::unique_ptr<ImageFolderFrameSource> ImageFolderFrameSource::Open(
    const std::filesystem::path& folder, bool loop, std::string& error) {
    std::unique_ptr<ImageFolderFrameSource> source(new ImageFolderFrameSource());
    source->loop = loop;
    std::error_code code;
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code)) {
        // Lower case, so that "A.PNG" counts too.
        const std::string extension = ToLowerAscii(it->path().extension().string());
        if (it->is_regular_file() &&
            (extension == ".png" || extension == ".jpg" || extension == ".jpeg")) {
            source->files.push_back(it->path());
        }
    }
    // Catches a failure to open the folder as well as one halfway through, so a partial list is
    // not used.
    if (code) {
        error = "the frame folder \"" + folder.string() + "\" cannot be read: " + code.message();
        return nullptr;
    }
    if (source->files.empty()) {
        error = "the frame folder \"" + folder.string() + "\" holds no PNG or JPEG pictures";
        return nullptr;
    }
    // Directory order is unspecified. The sort compares text: "10.png" comes before "2.png", so
    // numbers need leading zeros.
    std::sort(source->files.begin(), source->files.end());
    return source;
}

bool ImageFolderFrameSource::Read(Image& frame) {
    // At most one pass over the files, so a folder of broken pictures cannot spin.
    for (std::size_t attempts = 0; attempts < files.size() && !ended; ++attempts) {
        if (next == files.size()) {
            if (!loop) {
                ended = true;
                break;
            }
            next = 0;
        }
        // The position moves on before decoding, so a broken picture is not tried again in this
        // pass.
        const std::filesystem::path& file = files[next++];
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ImageDecodeResult decoded = Image::Decode(bytes);
        if (!decoded) {
            Log::Error("ImageFolderFrameSource: the picture \"" + file.string() +
                       "\" is skipped: " + decoded.error);
            continue;
        }
        frame = std::move(*decoded.image);
        return true;
    }
    // Needed when the loop runs out of attempts: two broken pictures use up both and leave next at
    // 2, with the end not yet noted. When looping, the source is not ended and the next call tries
    // again.
    if (!loop && next == files.size()) {
        ended = true;
    }
    return false;
}

}  // namespace Engine
