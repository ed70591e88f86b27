/*
 * Runs mutated form bodies through a request handler and stops the process when a JSON reply
 * contradicts itself. FuzzFormHandler parses and signs the input through the one shared fixture,
 * calls the handler with the fixture's context, checks the reply and then clears the outbox. The
 * store and the context live across runs, so what one input saves is still there for the next.
 */
#include "ServerFixture.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/Catalogue.h"
#include "backend/CatalogueLoader.h"
#include "backend/TokenChecker.h"
#include "platform/log/Log.h"

namespace KorvanFuzz {
namespace {

constexpr const char* requestSecret = "korvan-fuzz-secret";
constexpr const char* dynamicVariableSecret = "korvan-fuzz-dynamic-variables";
constexpr std::string_view signMark = "sign";

[[noreturn]] void Stop(const std::string& message) {
    std::fprintf(stderr, "korvan fuzz: %s\n", message.c_str());
    std::abort();
}

// Loads once into a static, so the returned reference stays good for later calls. Stop does not
// return, which is why the catalogue is dereferenced only after a successful load.
const KorvanServer::Catalogue& SeedCatalogue() {
    static const KorvanServer::CatalogueLoadResult loaded =
        KorvanServer::CatalogueLoader::Load(KORVAN_SERVER_DATA_DIR);
    if (!loaded) {
        Stop("the seed data has errors:\n" + loaded.Message());
    }
    return *loaded.catalogue;
}

}  // namespace

ServerFixture& ServerFixture::Instance() {
    static ServerFixture fixture;
    return fixture;
}

ServerFixture::ServerFixture() {
    // Every refused request logs a warning; a million of them would be all the fuzzer does.
    Engine::Log::SetEchoToStandardError(false);
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string and holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvan-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        Stop("cannot create a temporary folder");
    }
    folder = pattern;
    KorvanServer::StoreOpenResult opened = KorvanServer::SceneStore::Open(":memory:");
    if (!opened) {
        Stop(opened.error);
    }
    store = std::move(opened.store);
    // The store must be open by now, because the context is built from *store. Being the later
    // member, context is also destroyed before store.
    context = std::make_unique<KorvanServer::ServerContext>(
        KorvanServer::ServerContext{SeedCatalogue(),
                                    *store,
                                    Engine::Secret(requestSecret),
                                    Engine::Secret(dynamicVariableSecret),
                                    Engine::HashMethod::Md5,
                                    KORVAN_SERVER_DATA_DIR,
                                    folder / "outbox",
                                    "http://127.0.0.1:8090/",
                                    {}});
}

std::optional<KorvanServer::FormFields> ServerFixture::SignedForm(std::string_view body,
                                                                  std::string_view nonceKey,
                                                                  bool dynamicVariables) const {
    KorvanServer::FormParseResult parsed = KorvanServer::FormEncoding::ParseUrlEncoded(body);
    if (!parsed) {
        return std::nullopt;
    }
    // A form without the nonce field is signed over an empty nonce instead of being dropped.
    const std::string nonce(parsed.fields->Find(nonceKey).value_or(""));
    const Engine::Secret& secret =
        dynamicVariables ? context->dynamicVariableSecret : context->requestSecret;
    const Engine::HashMethod method =
        dynamicVariables ? context->dynamicVariableHashMethod : Engine::HashMethod::Md5;
    KorvanServer::FormFields signedForm;
    // Only a token equal to signMark changes: with nonce "abc", token "sign" becomes the digest of
    // "abc", while "Sign" or "x" is passed on as it came.
    for (const auto& [key, value] : parsed.fields->Fields()) {
        signedForm.Add(key, key == "token" && value == signMark
                                ? KorvanServer::TokenChecker::Digest(nonce, secret, method)
                                : value);
    }
    return signedForm;
}

void ServerFixture::EmptyOutbox() {
    // The error_code overload reports a failure instead of throwing, so a failed clean-up does not
    // end the fuzz run.
    std::error_code ignored;
    std::filesystem::remove_all(context->outboxFolder, ignored);
}

void CheckReply(const KorvanServer::Reply& reply) {
    // Matches the prefix, so a type with parameters such as "application/json; charset=utf-8" is
    // checked too.
    if (reply.contentType.rfind("application/json", 0) != 0) {
        return;
    }
    // With exceptions off, malformed JSON gives a discarded value, which is no object and so ends
    // in the same Stop below.
    const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    // Each contains test must come before its lookup: operator[] on a const object requires the
    // key to exist.
    if (!body.is_object() || !body.contains("success") || !body["success"].is_boolean() ||
        body["success"].get<bool>() != reply.success || !body.contains("status") ||
        !body["status"].is_string()) {
        Stop("a reply that is no envelope: " + reply.body.substr(0, 400));
    }
}

int FuzzFormHandler(const std::uint8_t* data, std::size_t size, KorvanServer::FormHandler handler,
                    std::string_view nonceKey, bool dynamicVariables) {
    ServerFixture& fixture = ServerFixture::Instance();
    const std::optional<KorvanServer::FormFields> form = fixture.SignedForm(
        std::string_view(reinterpret_cast<const char*>(data), size), nonceKey, dynamicVariables);
    if (!form) {
        // libFuzzer keeps an input that returns -1 out of the corpus, so mutations build on bodies
        // that parse.
        return -1;
    }
    CheckReply(handler(*form, fixture.Context()));
    fixture.EmptyOutbox();
    return 0;
}

}  // namespace KorvanFuzz
