#include "backend/ServerContext.h"

#include "backend/CatalogueLoader.h"

namespace KorvanServer {

std::string ServerContext::ResolveAddress(std::string_view text) const {
    const std::string_view mark = CatalogueLoader::serverAddressMark;
    if (text.substr(0, mark.size()) != mark) {
        return std::string(text);
    }
    return publicAddress + std::string(text.substr(mark.size()));
}

}  // namespace KorvanServer
