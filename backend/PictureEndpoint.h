#pragma once
// GET of the pictures under the data folder's images/ (dealer logos, splash pictures, gallery
// thumbnails). Only plain names below that folder are served; anything else is not found.

#include <string_view>

#include "backend/Reply.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

class PictureEndpoint {
public:
    static constexpr std::string_view pathPrefix = "/images/";

    // `path` is the request's decoded path ("/images/logos/korvan.png").
    [[nodiscard]] static Reply GetPicture(std::string_view path, const ServerContext& context);
    // Names of letters, digits, "-", "_" and inner dots, joined by "/"; no "..", no hidden files.
    [[nodiscard]] static bool IsSafeRelativePath(std::string_view relative);
};

}  // namespace KorvanServer
