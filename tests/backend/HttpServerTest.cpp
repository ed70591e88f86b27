// The HTTP side in this process on a loopback port, talked to over raw sockets, so slow and
// malformed clients can be played byte by byte.

#include "backend/HttpServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BackendTestSupport.h"
#include "RawConnection.h"
#include "support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using BackendTesting::Post;
using BackendTesting::RawConnection;
using KorvanServer::ConnectionLimits;
using KorvanServer::HttpServer;

// The token is made from the same "n" that goes out as tokenID, so the two have to change
// together.
const std::string countriesBody = "tokenID=n&token=" + BackendTesting::Md5Token("n");

// Runs one server per test on a thread of its own. Nothing starts by itself: a test calls Start
// first, with the limits it wants to try, and the port is valid only after that.
class HttpServerTest : public ::testing::Test {
protected:
    // With run false the port is bound but no thread accepts, which leaves room for a test to fill
    // the listen queue or to add settings before calling Run.
    void Start(ConnectionLimits limits = {}, bool run = true) {
        KorvanServer::EndpointTableResult endpoints = KorvanServer::EndpointTable::FormEndpoints(
            "http://127.0.0.1/app/getDynamicVariables.aspx");
        ASSERT_TRUE(endpoints) << endpoints.error;
        server = std::make_unique<HttpServer>(handlers.Context(), std::move(endpoints.endpoints),
                                              HttpServer::defaultMaximumBodyBytes, limits);
        // Asking for port 0 gets a free port from the system, so tests running side by side don't
        // collide.
        const KorvanServer::BindResult bound = server->Bind("127.0.0.1", 0);
        ASSERT_TRUE(bound) << bound.error;
        port = bound.port;
        if (run) {
            Run();
        }
    }
    void Run() {
        // The flag goes up only after Run has returned, and TearDown waits for it.
        runner = std::thread([this] {
            server->Run();
            stopped = true;
        });
    }
    void TearDown() override {
        // A test that never called Run has no thread to stop, so the whole block is skipped.
        if (runner.joinable()) {
            while (!stopped) {
                // Called again every 10 ms until Run is seen to have ended, so a call that comes
                // before the thread has got going does not decide the outcome.
                server->Stop();
                std::this_thread::sleep_for(10ms);
            }
            runner.join();
        }
    }
    // A fresh connection's answer to a small signed request, and how long it took.
    std::chrono::milliseconds TimeOneRequest() const {
        // The clock starts before the connection is made, so time spent waiting to be accepted
        // counts too.
        const auto begin = Clock::now();
        RawConnection client(port);
        client.Send(Post("/app/getCountries.aspx", countriesBody));
        const std::string reply = client.ReadReply(5000ms);
        EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin);
    }

    BackendTesting::HandlerContext handlers;
    std::unique_ptr<HttpServer> server;
    std::thread runner;
    std::atomic<bool> stopped{false};
    int port = 0;
};

// A hundred clients send the same request one byte at a time, 200 ms apart, so none of them
// completes while the five quick requests are timed. A server that gave each unfinished request a
// thread from a small pool would have none left for these.
TEST_F(HttpServerTest, TricklingClientsDoNotShutOutOthers) {
    Start();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(slow.back()->Connected());
    }
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        const std::string request = Post("/app/getCountries.aspx", countriesBody);
        for (std::size_t at = 0; trickling && at < request.size(); ++at) {
            for (const auto& connection : slow) {
                connection->Send(request.substr(at, 1));
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    // Lets the slow connections get their first bytes in before the timing begins.
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(TimeOneRequest(), 1000ms) << "request " << i;
    }
    // Cleared before the join, which would otherwise wait until the whole request had trickled
    // out.
    trickling = false;
    trickler.join();
}

// The deadlines cover the whole of the headers or the body, not the pause between bytes: a byte
// arrives every 100 ms, so a 500 ms idle timeout would never fire here.
TEST_F(HttpServerTest, ARequestMustArriveWithinItsDeadlines) {
    ConnectionLimits limits;
    limits.headerDeadline = 500ms;
    limits.bodyDeadline = 500ms;
    Start(limits);
    // These headers are 78 bytes, about 7.8 seconds of trickling, and the body of 100 takes about
    // 10. A close within 3 seconds therefore comes from the deadline and not from a request that
    // was completed.
    const std::string headers =
        "POST /app/getCountries.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n";
    const struct {
        const char* name;
        std::string complete;  // sent at once
        std::string trickled;  // then a byte every 100 ms
    } cases[] = {
        {"headers", "", headers},
        {"body", headers, std::string(100, 'a')},
    };
    for (const auto& slowClient : cases) {
        RawConnection client(port);
        client.Send(slowClient.complete);
        const auto begin = Clock::now();
        std::atomic<bool> open{true};
        // Sends from a second thread while this one waits for the close. It refers to the client,
        // the flag and the case, so it must be joined before the loop turn ends.
        std::thread trickler([&] {
            for (std::size_t at = 0; open && at < slowClient.trickled.size(); ++at) {
                client.Send(slowClient.trickled.substr(at, 1));
                std::this_thread::sleep_for(100ms);
            }
        });
        EXPECT_TRUE(client.ClosedWithin(5000ms)) << slowClient.name;
        EXPECT_LT(Clock::now() - begin, 3000ms) << slowClient.name;
        open = false;
        trickler.join();
    }
    // Once the slow clients have been cut off, an ordinary request must still be quick.
    EXPECT_LT(TimeOneRequest(), 1000ms);
}

// Without TCP_NODELAY a reply's second segment waits for the client's delayed ACK (about
// 40 ms) on every request after the first on a kept-alive connection.
TEST_F(HttpServerTest, LaterRequestsOnAKeptAliveConnectionAreNotDelayed) {
    Start();
    // Starts at a value no attempt can reach, so the first measurement replaces it. The best of up
    // to three attempts counts, so one pause on a busy machine doesn't fail the test, and the loop
    // ends as soon as one is under 20 ms.
    std::chrono::nanoseconds best = 1h;
    for (int attempt = 0; attempt < 3 && best >= 20ms; ++attempt) {
        RawConnection client(port);
        std::chrono::nanoseconds fourth{};
        for (int request = 1; request <= 4; ++request) {
            const auto begin = Clock::now();
            ASSERT_TRUE(client.Send(Post("/app/getCountries.aspx", countriesBody)));
            const std::string reply = client.ReadReply();
            ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
            // Overwritten on each turn, so the fourth request's time is what remains. The limit of
            // 20 ms is half the delay described above.
            fourth = Clock::now() - begin;
        }
        best = std::min(best, fourth);
    }
    EXPECT_LT(best, 20ms);
}

TEST_F(HttpServerTest, AKeptAliveConnectionServesWhatItsHeaderPromisesEvenPipelined) {
    // Three requests are allowed and three are sent, so the last reply is the one that must
    // announce the close.
    ConnectionLimits limits;
    limits.requestsPerConnection = 3;
    limits.keepAliveTimeout = 2000ms;
    Start(limits);
    RawConnection client(port);
    const std::string request = Post("/app/getCountries.aspx", countriesBody);
    // All three in one send: the later ones are already buffered when the first is answered.
    ASSERT_TRUE(client.Send(request + request + request));
    const std::string first = client.ReadReply();
    EXPECT_EQ(first.rfind("HTTP/1.1 200", 0), 0u) << first;
    // The 2000 ms timeout is written in seconds, and max is the full limit: the first reply says
    // 3, without taking off the request it answers.
    EXPECT_NE(first.find("Keep-Alive: timeout=2, max=3\r\n"), std::string::npos) << first;
    EXPECT_EQ(client.ReadReply().rfind("HTTP/1.1 200", 0), 0u);
    const std::string last = client.ReadReply();
    EXPECT_EQ(last.rfind("HTTP/1.1 200", 0), 0u) << last;
    EXPECT_NE(last.find("Connection: close\r\n"), std::string::npos) << last;
    EXPECT_TRUE(client.ClosedWithin(2000ms));
}

// When the length of a body is in doubt, so is the place where the next request starts. Leftover
// body bytes could be read as a request of their own, so a 400 is not enough and the connection
// must close as well.
TEST_F(HttpServerTest, AmbiguousBodyLengthsAreRefusedAndTheConnectionCloses) {
    Start();
    const std::string start =
        "POST /app/getCountries.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string body = countriesBody;
    const std::string length = std::to_string(body.size());
    const struct {
        const char* name;
        std::string request;
    } cases[] = {
        {"two lengths",
         start + "Content-Length: " + length + "\r\nContent-Length: 5\r\n\r\n" + body},
        {"not a number", start + "Content-Length: " + length + "abc\r\n\r\n" + body},
        {"length and chunked",
         start + "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n\r\n" + body},
    };
    for (const auto& bad : cases) {
        RawConnection client(port);
        ASSERT_TRUE(client.Send(bad.request));
        const std::string reply = client.ReadReply();
        EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << bad.name << ": " << reply;
        EXPECT_TRUE(client.ClosedWithin(2000ms)) << bad.name;
    }
    // Repeating the same length leaves no doubt about where the body ends, so this request is
    // answered.
    RawConnection good(port);
    good.Send(start + "Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n\r\n" +
              body);
    EXPECT_EQ(good.ReadReply().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HttpServerTest, BodiesInMemoryAtOnceHaveABudget) {
    ConnectionLimits limits;
    // Each body is a little over 2000 bytes: one fits into 3000, two at once do not.
    limits.maximumBufferedBodyBytes = 3000;
    Start(limits);
    const std::string body = countriesBody + "&pad=" + std::string(2000, 'a');
    const std::string request = Post("/app/getCountries.aspx", body);
    RawConnection first(port);
    // Everything but the last byte: the first body stays in memory, waiting.
    ASSERT_TRUE(first.Send(request.substr(0, request.size() - 1)));
    // Gives the server time to take in the first body, so that the second one finds the budget
    // already used.
    std::this_thread::sleep_for(200ms);
    RawConnection second(port);
    ASSERT_TRUE(second.Send(request));
    EXPECT_EQ(second.ReadReply().rfind("HTTP/1.1 503", 0), 0u);
    // The refusal of the second request must not have cost the first its place; its missing byte
    // still completes it.
    ASSERT_TRUE(first.Send(request.substr(request.size() - 1)));
    EXPECT_EQ(first.ReadReply().rfind("HTTP/1.1 200", 0), 0u);
    // Same size as the one refused before: it passes because the first body's share was given back
    // after its reply.
    RawConnection third(port);
    ASSERT_TRUE(third.Send(request));
    EXPECT_EQ(third.ReadReply().rfind("HTTP/1.1 200", 0), 0u);
}

// The accept loop is not running, so every connection must wait in the listen queue.
TEST_F(HttpServerTest, HundredsOfConnectionsFitInTheListenQueue) {
    Start({}, false);
    std::vector<std::unique_ptr<RawConnection>> waiting;
    // The false keeps the constructor from waiting for the connection, so all 400 attempts are
    // under way before the loop below waits for them one by one.
    for (int i = 0; i < 400; ++i) {
        waiting.push_back(std::make_unique<RawConnection>(port, false));
    }
    int connected = 0;
    for (const auto& connection : waiting) {
        connected += connection->WaitConnected(2000ms) ? 1 : 0;
    }
    // The system completes a connection while it is still queued, so no accept is needed. On Linux
    // the queue is also capped by net.core.somaxconn, so a low setting there makes this fail.
    EXPECT_EQ(connected, 400);
}

TEST_F(HttpServerTest, ClientBytesInTheLogCannotStartALine) {
    Start();
    // Begins after Start, so warnings from starting up would not be counted.
    Testing::LogCapture capture;
    RawConnection client(port);
    // The escapes decode to a carriage return, a line feed and an escape character. Written raw,
    // the date after them would begin a log line of its own; the expected text has them spelled
    // out as visible escapes.
    client.Send("GET /nothing%0d%0a2026-01-01%20forged%1b[2J HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(client.ReadReply().rfind("HTTP/1.1 404", 0), 0u);
    // A single warning is expected although the path occurs in it twice, once as the request and
    // once in the message.
    ASSERT_EQ(capture.Warnings().size(), 1u);
    EXPECT_EQ(capture.Warnings()[0],
              "GET /nothing\\r\\n2026-01-01 forged\\x1b[2J: Unknown address "
              "/nothing\\r\\n2026-01-01 forged\\x1b[2J");
}

// Opens, writes and closes in one statement, so the file is complete when the call returns.
void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Callers end each extra header with a line break; the blank line after them closes the request.
std::string Get(const std::string& path, const std::string& headers = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n";
}

// Matches names exactly as written, upper and lower case included, and returns an empty string for
// a missing header.
std::string Header(const std::string& reply, const std::string& name) {
    const std::size_t at = reply.find("\r\n" + name + ": ");
    if (at == std::string::npos) {
        return {};
    }
    // Skips the leading line break, the name, the colon and the space to reach the value.
    const std::size_t begin = at + name.size() + 4;
    return reply.substr(begin, reply.find("\r\n", begin) - begin);
}

// The first blank line parts headers from body; a reply without one counts as having no body.
std::string Body(const std::string& reply) {
    const std::size_t end = reply.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 4);
}

// korvan-server --web: the page's files answered beside the endpoints, with the types a browser
// needs and the compressed copies of the binary files.
class HttpServerFilesTest : public HttpServerTest {
protected:
    void SetUp() override {
        // Process number and test name together keep test processes that run at the same time out
        // of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("korvan-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder / "page");
        Write(folder / "page/index.html", "<!doctype html><title>page</title>");
        Write(folder / "page/app.js", "var Module = {};");
        Write(folder / "page/app.wasm", std::string("\0asm\1\0\0\0", 8));
        Write(folder / "page/app.wasm.gz", "packed wasm");
        Write(folder / "page/app.data", "data bytes");
        Write(folder / "secret.txt", "outside the page");
        // Started without its thread so that ServeFiles comes before the first request can be
        // accepted; Run then lets clients in.
        Start({}, false);
        ASSERT_TRUE(server->ServeFiles(folder / "page"));
        Run();
    }
    void TearDown() override {
        // The base class joins the server thread first, so nothing is being served from the folder
        // when it is removed.
        HttpServerTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Uses a new connection each time, so one request's outcome can't affect how the next one is
    // read.
    std::string Ask(const std::string& request) const {
        RawConnection client(port);
        client.Send(request);
        return client.ReadReply(5000ms);
    }

    std::filesystem::path folder;
};

struct FileCase {
    std::string path;
    std::string acceptEncoding;
    std::string type;
    std::string encoding;
    std::string body;
};

TEST_F(HttpServerFilesTest, ThePagesFilesComeWithTheirTypesAndTheBinaryOnesPacked) {
    // The wasm bytes are given with an explicit length of 8 because they begin with a zero byte,
    // at which a plain literal would end.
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
    // Sent over a raw socket, so no client library tidies the dots away before the server sees
    // them.
    for (const std::string path : {"/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"}) {
        const std::string reply = Ask(Get(path));
        EXPECT_EQ(reply.find("outside the page"), std::string::npos) << reply;
        EXPECT_EQ(reply.rfind("HTTP/1.1 404", 0), 0u) << path << ": " << reply;
    }
    // A signed post to an ordinary endpoint, showing that adding the folder did not displace the
    // table of endpoints.
    const std::string countries = Ask(BackendTesting::Post(
        "/app/getCountries.aspx", "tokenID=n&token=" + BackendTesting::Md5Token("n")));
    EXPECT_EQ(countries.rfind("HTTP/1.1 200", 0), 0u) << countries;
}

TEST(HttpServerFilesConfigTest, AFolderThatIsNotThereIsRefused) {
    BackendTesting::HandlerContext handlers;
    // Built with an empty table, as only the answer of ServeFiles matters here.
    HttpServer server(handlers.Context(), {});
    EXPECT_FALSE(server.ServeFiles("/nonexistent/korvan-page"));
}

}  // namespace
