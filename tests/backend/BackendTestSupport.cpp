/*
 * Builds the fixtures that the server tests share: a temporary folder with a database, one seed
 * catalogue for the whole process, and form fields signed and escaped as a client would send them.
 * A handler context is assembled in order: folder, database, store, mail transport, delivery, and
 * last the context that refers to them. Save requests are put together from the token, scene,
 * screenshot and escaping helpers.
 */
#include "BackendTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "backend/CatalogueLoader.h"
#include "backend/TokenChecker.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Image.h"

namespace BackendTesting {

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
    // afterwards holds the real folder name. If it fails, path stays empty.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvan-backend-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        path = pattern;
    }
}

TemporaryFolder::~TemporaryFolder() {
    // With an error_code a failed removal is not thrown out of the destructor, which would end the
    // test process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path SeedDataFolder() {
    return KORVAN_SERVER_DATA_DIR;
}

const KorvanServer::Catalogue& SeedCatalogue() {
    // The static makes the load run once, at the first call. All callers share the result, so a
    // test that needs other data must edit a copy.
    static const KorvanServer::CatalogueLoadResult loaded =
        KorvanServer::CatalogueLoader::Load(SeedDataFolder());
    if (!loaded) {
        ADD_FAILURE() << "the seed data has errors:\n" << loaded.Message();
        // ADD_FAILURE only records the failure and carries on, and there is no catalogue to return
        // a reference to.
        std::abort();
    }
    return *loaded.catalogue;
}

HandlerContext::HandlerContext() : database(folder.Path()) {
    KorvanServer::StoreOpenResult opened = KorvanServer::SceneStore::Open(database.Location());
    if (!opened) {
        ADD_FAILURE() << opened.error;
        std::abort();
    }
    store = std::move(opened.store);
    transport = std::make_unique<KorvanServer::OutboxFolderTransport>(folder.Path() / "outbox");
    delivery = std::make_unique<KorvanServer::MailDelivery>(*store, *transport, "test-instance");
    context = std::make_unique<KorvanServer::ServerContext>(
        KorvanServer::ServerContext{SeedCatalogue(),
                                    *store,
                                    Engine::Secret(requestSecret),
                                    Engine::Secret(dynamicVariableSecret),
                                    Engine::HashMethod::Md5,
                                    SeedDataFolder(),
                                    folder.Path() / "outbox",
                                    "http://127.0.0.1:8090/",
                                    {},
                                    delivery.get()});
}

ServerOnTestDatabase::ServerOnTestDatabase(Testing::ServerProcessOptions options)
    : database(folder.Path()) {
    // Replaces any database the caller put in the options, so the process uses the one owned by
    // this object.
    options.database = database.Location();
    server = std::make_unique<Testing::ServerProcess>(std::move(options));
}

std::string Md5Token(std::string_view nonce) {
    return KorvanServer::TokenChecker::Digest(nonce, Engine::Secret(requestSecret),
                                              Engine::HashMethod::Md5);
}

std::string ScreenshotJpeg() {
    static const std::string jpeg = [] {
        Engine::Image image(1280, 720, 3);
        for (int y = 0; y < 720; y += 7) {
            for (int x = 0; x < 1280; x += 5) {
                image.Pixel(x, y)[0] = static_cast<std::uint8_t>(x % 256);
            }
        }
        return image.EncodeJpeg(95);
    }();
    return jpeg;
}

std::string EscapeLikeClient(std::string_view body) {
    static constexpr char digits[] = "0123456789abcdef";
    static constexpr std::string_view escaped = "@&;:<>=?/!#%+$,{}|^[]\"'\\`";
    std::string text;
    for (const char c : body) {
        // A plain char may be signed. Without the cast a byte such as 0xC3 could be negative and
        // index outside the digits; with it the byte becomes "%c3". In the same way "<b> x"
        // becomes "%3cb%3e+x".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            text += '+';
        } else if (byte < 0x20 || byte > 0x7E || escaped.find(c) != std::string_view::npos) {
            text += '%';
            text += digits[byte >> 4];
            text += digits[byte & 0x0F];
        } else {
            text += c;
        }
    }
    return text;
}

std::string SmallSceneDocument() {
    return R"({"seriesID":12,"products":[{"productKey":"nordvik_cabinet_80","materialKey":"",)"
           R"("materialKeys":["31","10"],"suppProductIndex":-1,"suppAttachId":-1,)"
           R"("suppAttachIndex":-1,"localPos":{"x":1.5,"y":0},"flipped":false,)"
           R"("visualToggleIndex":0}],"drivers":0,"faders":0})";
}

// The address is also the tokenID, and the token is computed from it. A test that changes the
// tokenID must sign again, while changing another field leaves the signature valid.
KorvanServer::FormFields SaveForm(const std::string& address, const std::string& htmlBody) {
    return {{"tokenID", address},
            {"token", Md5Token(address)},
            {"sceneData", SmallSceneDocument()},
            {"tekst", EscapeLikeClient(htmlBody)},
            {"image", Engine::Base64::Encode(ScreenshotJpeg())},
            {"email", address},
            {"languageID", "1"},
            {"dealerID", ""},
            {"seriesID", "12"}};
}

}  // namespace BackendTesting
