// The production set-up on loopback: Debian's nginx with the site file of deploy/ in front of a
// real korvan-server, each on a port of its own.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "BackendTestSupport.h"
#include "RawConnection.h"
#include "support/NginxProcess.h"
#include "support/ServerProcess.h"

namespace {

using namespace std::chrono_literals;
using BackendTesting::Post;
using BackendTesting::RawConnection;
using Clock = std::chrono::steady_clock;

// Also the text the slow clients send byte by byte, so its length sets how long they can go on.
const std::string countriesBody = "tokenID=n&token=" + BackendTesting::Md5Token("n");

class ReverseProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string binary = Testing::NginxBinary();
        if (binary.empty()) {
            // A skip in SetUp keeps the test body from running, so the null server and nginx
            // pointers are not used.
            GTEST_SKIP() << "nginx is not installed (scripts/deps.sh installs it); the "
                            "production set-up is not tested";
        }
        Testing::ServerProcessOptions options;
        options.binary = KORVAN_SERVER_BINARY;
        options.dataFolder = KORVAN_SERVER_DATA_DIR;
        options.requestSecret = BackendTesting::requestSecret;
        server = std::make_unique<Testing::ServerProcess>(options);
        ASSERT_TRUE(server->IsStarted()) << server->Error();
        // The server's port is known only once it has started, so the address in the site file is
        // replaced with the real one. The text to replace must match the line in the site file.
        nginx = std::make_unique<Testing::NginxProcess>(
            binary, folder.Path(),
            std::filesystem::path(KORVAN_SOURCE_DIR) / "deploy" / "korvan-server.nginx.conf",
            std::vector<std::pair<std::string, std::string>>{
                {"server 127.0.0.1:8090;",
                 "server 127.0.0.1:" + std::to_string(server->Port()) + ";"}});
        ASSERT_TRUE(nginx->Ready()) << nginx->ErrorLog();
    }

    [[nodiscard]] std::string Ask(const std::string& request) const {
        RawConnection client(nginx->Port());
        client.Send(request);
        return client.ReadReply(5000ms);
    }

    // Members are destroyed in reverse order: nginx goes first, then the server behind it, and
    // last the folder nginx was given.
    BackendTesting::TemporaryFolder folder;
    std::unique_ptr<Testing::ServerProcess> server;
    std::unique_ptr<Testing::NginxProcess> nginx;
};

TEST_F(ReverseProxyTest, RequestsPassThroughAndSlowClientsStayWithNginx) {
    const std::string request = Post("/app/getCountries.aspx", countriesBody);
    const std::string reply = Ask(request);
    ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply << nginx->ErrorLog();
    EXPECT_NE(reply.find("\"success\":true"), std::string::npos) << reply;

    // Slow clients of both kinds: headers a byte at a time, and a body a byte at a time.
    const std::string headers = request.substr(0, request.find("\r\n\r\n") + 4);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawConnection>(nginx->Port()));
        ASSERT_TRUE(slow.back()->Connected());
        // Odd clients send complete headers now and later only body bytes. Even ones have sent
        // nothing yet and will trickle their headers.
        if (i % 2 == 1) {
            slow.back()->Send(headers);
        }
    }
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        for (std::size_t at = 0; trickling && at < countriesBody.size(); ++at) {
            for (std::size_t i = 0; i < slow.size(); ++i) {
                // substr throws when its start lies past the end, so headers must be at least as
                // long as countriesBody, which bounds the loop.
                slow[i]->Send((i % 2 == 1 ? countriesBody : headers).substr(at, 1));
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    // Only EXPECT is used while the trickler runs. A failing ASSERT would return before the join,
    // and destroying a joinable thread ends the program.
    for (int i = 0; i < 5; ++i) {
        const auto begin = Clock::now();
        EXPECT_EQ(Ask(request).rfind("HTTP/1.1 200", 0), 0u);
        EXPECT_LT(Clock::now() - begin, 1000ms) << "request " << i;
    }
    // The flag is read before each round, so the join waits for little more than one 200 ms sleep.
    trickling = false;
    trickler.join();
}

TEST_F(ReverseProxyTest, AmbiguousFramingStopsAtNginx) {
    // The two lengths disagree: with 6 the body is "abcdef", with 5 the "f" would be left over as
    // the start of another request. The answer must be a 400, not a choice between them.
    const std::string reply =
        Ask("POST /app/getCountries.aspx HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
            "Content-Length: 6\r\n\r\nabcdef");
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
}

}  // namespace
