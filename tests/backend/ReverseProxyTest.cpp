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
#include "support/ServerProcess.h"

namespace {

using namespace std::chrono_literals;
using BackendTesting::Post;
using BackendTesting::RawConnection;
using Clock = std::chrono::steady_clock;

const std::string countriesBody = "tokenID=n&token=" + BackendTesting::Md5Token("n");

std::string NginxBinary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"}) {
        if (access(path, X_OK) == 0) {
            return path;
        }
    }
    return {};
}

int FreePort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(sock);
    return ntohs(address.sin_port);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the site file has no \"" << from << "\"";
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// nginx in the foreground with the deploy site file, its upstream and port moved to loopback.
class Nginx {
public:
    Nginx(const std::string& binary, const std::filesystem::path& folder, int upstreamPort)
        : folder(folder), port(FreePort()) {
        std::ifstream siteFile(std::string(KORVAN_SOURCE_DIR) + "/deploy/korvan-server.nginx.conf");
        std::string site(std::istreambuf_iterator<char>(siteFile), {});
        site = Replaced(site, "server 127.0.0.1:8090;",
                        "server 127.0.0.1:" + std::to_string(upstreamPort) + ";");
        site = Replaced(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
        std::ofstream(folder / "site.conf") << site;
        const std::string f = folder.string();
        std::ofstream(folder / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << f
            << "/nginx.pid;\nerror_log " << f << "/error.log warn;\n"
            << "events { worker_connections 1024; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << f << "/body;\n  proxy_temp_path " << f
            << "/proxy;\n  fastcgi_temp_path " << f << "/fastcgi;\n  uwsgi_temp_path " << f
            << "/uwsgi;\n  scgi_temp_path " << f << "/scgi;\n  include " << f << "/site.conf;\n}\n";
        pid = fork();
        if (pid == 0) {
            execl(binary.c_str(), binary.c_str(), "-p", f.c_str(), "-c",
                  (f + "/nginx.conf").c_str(), "-e", (f + "/error.log").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100 && !ready; ++i) {
            ready = RawConnection(port).Connected();
            std::this_thread::sleep_for(50ms);
        }
    }
    ~Nginx() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] int Port() const { return port; }
    [[nodiscard]] std::string ErrorLog() const {
        std::ifstream log(folder / "error.log");
        return std::string(std::istreambuf_iterator<char>(log), {});
    }

private:
    std::filesystem::path folder;
    int port;
    pid_t pid = -1;
    bool ready = false;
};

class ReverseProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string binary = NginxBinary();
        if (binary.empty()) {
            GTEST_SKIP() << "nginx is not installed (scripts/deps.sh installs it); the "
                            "production set-up is not tested";
        }
        Testing::ServerProcessOptions options;
        options.binary = KORVAN_SERVER_BINARY;
        options.dataFolder = KORVAN_SERVER_DATA_DIR;
        options.requestSecret = BackendTesting::requestSecret;
        server = std::make_unique<Testing::ServerProcess>(options);
        ASSERT_TRUE(server->IsStarted()) << server->Error();
        nginx = std::make_unique<Nginx>(binary, folder.Path(), server->Port());
        ASSERT_TRUE(nginx->Ready()) << nginx->ErrorLog();
    }

    [[nodiscard]] std::string Ask(const std::string& request) const {
        RawConnection client(nginx->Port());
        client.Send(request);
        return client.ReadReply(5000ms);
    }

    BackendTesting::TemporaryFolder folder;
    std::unique_ptr<Testing::ServerProcess> server;
    std::unique_ptr<Nginx> nginx;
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
        if (i % 2 == 1) {
            slow.back()->Send(headers);
        }
    }
    std::atomic<bool> trickling{true};
    std::thread trickler([&] {
        for (std::size_t at = 0; trickling && at < countriesBody.size(); ++at) {
            for (std::size_t i = 0; i < slow.size(); ++i) {
                slow[i]->Send((i % 2 == 1 ? countriesBody : headers).substr(at, 1));
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 5; ++i) {
        const auto begin = Clock::now();
        EXPECT_EQ(Ask(request).rfind("HTTP/1.1 200", 0), 0u);
        EXPECT_LT(Clock::now() - begin, 1000ms) << "request " << i;
    }
    trickling = false;
    trickler.join();
}

TEST_F(ReverseProxyTest, AmbiguousFramingStopsAtNginx) {
    const std::string reply =
        Ask("POST /app/getCountries.aspx HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
            "Content-Length: 6\r\n\r\nabcdef");
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
}

}  // namespace
