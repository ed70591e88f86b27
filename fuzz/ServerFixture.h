#pragma once
// What the server fuzzers hand the handlers: the seed catalogue, a scene store in memory and a
// temporary outbox, signed with fixed secrets; and a way to let a mutated form pass the token.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "backend/EndpointTable.h"
#include "backend/FormFields.h"
#include "backend/SceneStore.h"
#include "backend/ServerContext.h"

namespace KorvanFuzz {

class ServerFixture {
public:
    // Built on first use, for the whole run; stops the process when the seed data has errors.
    [[nodiscard]] static ServerFixture& Instance();

    [[nodiscard]] KorvanServer::ServerContext& Context() { return *context; }
    // The URL-encoded form of `body`, none when it does not parse. A `token` whose value is
    // "sign" becomes the right digest of the field `nonceKey`, so mutations reach past the token
    // check; every other token is checked as sent.
    [[nodiscard]] std::optional<KorvanServer::FormFields> SignedForm(std::string_view body,
                                                                     std::string_view nonceKey,
                                                                     bool dynamicVariables) const;
    // A million runs of the save endpoint must not fill the disk with mails.
    void EmptyOutbox();

private:
    ServerFixture();

    std::filesystem::path folder;
    std::unique_ptr<KorvanServer::SceneStore> store;
    std::unique_ptr<KorvanServer::ServerContext> context;
};

// Aborts unless a JSON reply is one JSON object whose envelope says what `reply` says.
void CheckReply(const KorvanServer::Reply& reply);

// The whole of one form endpoint's fuzz target: the input is the form body.
int FuzzFormHandler(const std::uint8_t* data, std::size_t size, KorvanServer::FormHandler handler,
                    std::string_view nonceKey, bool dynamicVariables = false);

}  // namespace KorvanFuzz
