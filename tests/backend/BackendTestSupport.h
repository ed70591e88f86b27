#pragma once
// Shared pieces of the server tests: a temporary folder, the seed catalogue loaded once, a
// handler context on a fresh database, a real screenshot and the client's e-mail body escaping.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "TestDatabase.h"
#include "backend/Catalogue.h"
#include "backend/FormFields.h"
#include "backend/MailDelivery.h"
#include "backend/OutboxFolderTransport.h"
#include "backend/SceneStore.h"
#include "backend/ServerContext.h"
#include "support/ServerProcess.h"

namespace BackendTesting {

inline constexpr const char* requestSecret = "korvan-test-secret-1";
inline constexpr const char* dynamicVariableSecret = "korvan-test-dynamic-variables";

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

[[nodiscard]] std::filesystem::path SeedDataFolder();
// Loaded on first use; the test fails loudly if the seed data has errors.
[[nodiscard]] const KorvanServer::Catalogue& SeedCatalogue();

// The handlers' context on the seed catalogue with a new database (TestDatabase) and an outbox
// folder that saves deliver into at once, signed with the two test secrets (dynamic variables
// by MD5).
class HandlerContext {
public:
    HandlerContext();

    [[nodiscard]] KorvanServer::ServerContext& Context() { return *context; }
    [[nodiscard]] KorvanServer::SceneStore& Store() { return *store; }
    [[nodiscard]] const std::filesystem::path& Outbox() const { return context->outboxFolder; }
    [[nodiscard]] KorvanServer::MailDelivery& Delivery() { return *delivery; }

private:
    TemporaryFolder folder;
    TestDatabase database;
    std::unique_ptr<KorvanServer::SceneStore> store;
    std::unique_ptr<KorvanServer::OutboxFolderTransport> transport;
    std::unique_ptr<KorvanServer::MailDelivery> delivery;
    std::unique_ptr<KorvanServer::ServerContext> context;
};

// A korvan-server process started with `options` on a database of its own (TestDatabase).
class ServerOnTestDatabase {
public:
    explicit ServerOnTestDatabase(Testing::ServerProcessOptions options);

    [[nodiscard]] Testing::ServerProcess& Server() { return *server; }

private:
    TemporaryFolder folder;
    TestDatabase database;
    std::unique_ptr<Testing::ServerProcess> server;
};

[[nodiscard]] std::string Md5Token(std::string_view nonce);
// A 1280 x 720 JPEG, as the client's screenshot.
[[nodiscard]] std::string ScreenshotJpeg();
// The client's escaping of the e-mail body before the form encodes it again.
[[nodiscard]] std::string EscapeLikeClient(std::string_view body);
// A minimal scene document with one product.
[[nodiscard]] std::string SmallSceneDocument();
// A complete, correctly signed save request for `address`.
[[nodiscard]] KorvanServer::FormFields SaveForm(const std::string& address,
                                                const std::string& htmlBody);

}  // namespace BackendTesting
