/*
 * Joins base address and path, dropping the path's leading slashes: "base" and "//app/x" give
 * "base/app/x".
 */
#include "server/ServerSession.h"

namespace Ostrum::ServerUtilities {

std::string ServerSession::EndpointUrl(std::string_view path) const {
    std::string url = settings.serverBaseAddress;
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    if (url.empty() || url.back() != '/') {
        url += '/';
    }
    url += path;
    return url;
}

}  // namespace Ostrum::ServerUtilities
