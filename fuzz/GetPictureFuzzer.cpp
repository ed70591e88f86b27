// The picture endpoint; the input is the request's decoded path.

#include <cstdlib>
#include <string_view>

#include "ServerFixture.h"
#include "backend/PictureEndpoint.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const KorvanServer::Reply reply = KorvanServer::PictureEndpoint::GetPicture(
        path, KorvanFuzz::ServerFixture::Instance().Context());
    KorvanFuzz::CheckReply(reply);
    // Whatever is served lies below images/ under a plain name.
    if (reply.success &&
        (path.find("..") != std::string_view::npos || path.find("//") != std::string_view::npos ||
         path.find('\0') != std::string_view::npos)) {
        std::abort();
    }
    return 0;
}
