#pragma once
// Everything a request handler works with: the catalogue, the store, the secrets that sign
// requests and where pictures and mails live. One per server, shared by the request threads.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "backend/PictureCache.h"
#include "backend/PriceListReplies.h"
#include "platform/settings/Secret.h"
#include "platform/settings/Settings.h"

namespace KorvanServer {

struct Catalogue;
class MailDelivery;
class SceneStore;

// Per-field limits below the body limit, so one field cannot take all of it.
struct FieldLimits {
    std::size_t sceneDataBytes = 2 * 1024 * 1024;
    std::size_t bodyTextBytes = 2 * 1024 * 1024;
    std::size_t imageBytes = 12 * 1024 * 1024;  // Base64 of the screenshot
    std::size_t otherFieldBytes = 4 * 1024;
};

struct ServerContext {
    const Catalogue& catalogue;
    SceneStore& store;
    Engine::Secret requestSecret;
    Engine::Secret dynamicVariableSecret;
    Engine::HashMethod dynamicVariableHashMethod = Engine::HashMethod::Md5;
    std::filesystem::path dataFolder;
    std::filesystem::path outboxFolder;
    // "http://127.0.0.1:8090/": what picture addresses in replies start with.
    std::string publicAddress;
    FieldLimits limits;
    // Sends a save's mail right after its commit; none: the mail waits in the store.
    MailDelivery* delivery = nullptr;
    // Shared by copies of the context, which serve the same catalogue.
    std::shared_ptr<PriceListReplies> priceListReplies = std::make_shared<PriceListReplies>();
    std::shared_ptr<PictureCache> pictures = std::make_shared<PictureCache>();

    // `text` with the data's server address mark replaced by publicAddress.
    [[nodiscard]] std::string ResolveAddress(std::string_view text) const;
};

}  // namespace KorvanServer
