// korvan-server --web: the page's files answered beside the endpoints, with the types a browser
// needs and the compressed copies of the binary files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "BackendTestSupport.h"
#include "RawConnection.h"
#include "backend/HttpServer.h"

namespace {

using namespace std::chrono_literals;
using BackendTesting::RawConnection;
using KorvanServer::HttpServer;

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// server is asked for them. Binary mode and the string's own length keep zero bytes intact.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Extra headers must each bring their own line end, since the blank line that ends the request
// follows them directly.
std::string Get(const std::string& path, const std::string& headers = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Looks for the name right after a line break, so it can't match the tail of a longer header name.
// Gives an empty string when the header is absent, which the file cases use to expect no
// Content-Encoding.
std::string Header(const std::string& reply, const std::string& name) {
    const std::size_t at = reply.find("\r\n" + name + ": ");
    if (at == std::string::npos) {
        return {};
    }
    // The 4 covers the line break before the name and the colon and space after it.
    const std::size_t begin = at + name.size() + 4;
    return reply.substr(begin, reply.find("\r\n", begin) - begin);
}

std::string Body(const std::string& reply) {
    const std::size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

class HttpServerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("korvan-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder / "page");
        Write(folder / "page/index.html", "<!doctype html><title>page</title>");
        Write(folder / "page/app.js", "var Module = {};");
        Write(folder / "page/app.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(folder / "page/app.wasm.gz", "packed wasm");
        Write(folder / "page/app.data", "data bytes");
        // Lies beside the page folder, one step up from what is served, so a path that climbs out
        // would find it.
        Write(folder / "secret.txt", "outside the page");

        KorvanServer::EndpointTableResult endpoints = KorvanServer::EndpointTable::FormEndpoints(
            "http://127.0.0.1/app/getDynamicVariables.aspx");
        ASSERT_TRUE(endpoints) << endpoints.error;
        server = std::make_unique<HttpServer>(handlers.Context(), std::move(endpoints.endpoints));
        // The folder is set and the port bound before the thread starts, so Run begins with both
        // in place.
        ASSERT_TRUE(server->ServeFiles(folder / "page"));
        // Port 0 lets the system pick a free one; the bind result tells which.
        const KorvanServer::BindResult bound = server->Bind("127.0.0.1", 0);
        ASSERT_TRUE(bound) << bound.error;
        port = bound.port;
        runner = std::thread([this] {
            server->Run();
            stopped = true;
        });
    }
    void TearDown() override {
        if (runner.joinable()) {
            // Stop is repeated until the thread reports that Run has returned, so teardown doesn't
            // depend on Run being under way at the first call. The join comes before the folder is
            // deleted.
            while (!stopped) {
                server->Stop();
                std::this_thread::sleep_for(10ms);
            }
            runner.join();
        }
        std::filesystem::remove_all(folder);
    }
    std::string Ask(const std::string& request) const {
        RawConnection client(port);
        client.Send(request);
        return client.ReadReply(5000ms);
    }

    std::filesystem::path folder;
    BackendTesting::HandlerContext handlers;
    std::unique_ptr<HttpServer> server;
    std::thread runner;
    // Set by the server thread and polled by the test thread, hence atomic.
    std::atomic<bool> stopped{false};
    int port = 0;
};

// An empty acceptEncoding means the request header is left out; an empty encoding means the reply
// must not carry one.
struct FileCase {
    std::string path;
    std::string acceptEncoding;
    std::string type;
    std::string encoding;
    std::string body;
};

TEST_F(HttpServerFilesTest, ThePagesFilesComeWithTheirTypesAndTheBinaryOnesPacked) {
    // The same wasm path is asked for twice: with gzip accepted the neighbouring .gz file is sent,
    // without it the plain bytes. The .data file has no packed copy, so it comes plain even to a
    // client that accepts gzip.
    const FileCase cases[] = {
        {"/", "", "text/html", "", "<!doctype html><title>page</title>"},
        {"/app.js", "", "text/javascript", "", "var Module = {};"},
        {"/app.wasm", "gzip, deflate, br", "application/wasm", "gzip", "packed wasm"},
        {"/app.wasm", "", "application/wasm", "", std::string("\0asm\1\0\0\0", 8)},
        {"/app.data", "gzip", "application/octet-stream", "", "data bytes"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.path + " accepting \"" + c.acceptEncoding + "\"");
        const std::string reply = Ask(
            Get(c.path,
                c.acceptEncoding.empty() ? "" : "Accept-Encoding: " + c.acceptEncoding + "\r\n"));
        ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
        EXPECT_EQ(Header(reply, "Content-Type"), c.type);
        EXPECT_EQ(Header(reply, "Content-Encoding"), c.encoding);
        EXPECT_EQ(Body(reply), c.body);
    }
}

TEST_F(HttpServerFilesTest, NothingOutsideTheFolderIsServedAndTheEndpointsStillAnswer) {
    // "%2e%2e" is ".." in percent escapes, so both spellings of the climb are tried.
    for (const std::string path : {"/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"}) {
        const std::string reply = Ask(Get(path));
        // Searches for the file's text as well as the status, so leaked contents fail the test
        // whatever the status line says.
        EXPECT_EQ(reply.find("outside the page"), std::string::npos) << reply;
        EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << path << ": " << reply;
    }
    const std::string countries = Ask(BackendTesting::Post(
        "/app/getCountries.aspx", "tokenID=n&token=" + BackendTesting::Md5Token("n")));
    EXPECT_EQ(countries.rfind("HTTP/1.1 200", 0), 0u) << countries;
}

TEST(HttpServerFilesConfigTest, AFolderThatIsNotThereIsRefused) {
    BackendTesting::HandlerContext handlers;
    // No Bind or Run is needed: the missing folder is reported by ServeFiles itself.
    HttpServer server(handlers.Context(), {});
    EXPECT_FALSE(server.ServeFiles("/nonexistent/korvan-page"));
}

}  // namespace
