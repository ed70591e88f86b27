#pragma once
// A small cpp-httplib server on a free loopback port, on its own thread, for tests that need
// replies a real configurator server would never send. Routes are added before Start().

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace Testing {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() = default;
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& Routes() { return server; }

    // False when no port could be bound.
    bool Start() {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            return false;
        }
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only takes effect once the server is accepting.
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Stop() {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }

    [[nodiscard]] int Port() const { return port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

}  // namespace Testing
