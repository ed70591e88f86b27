#pragma once
// The HTTP side of korvan-server: reads each request body within the size limit, turns
// URL-encoded and multipart bodies into form fields, passes them to the endpoint table and
// writes the reply. The handlers themselves never see HTTP.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/EndpointTable.h"
#include "backend/ServerContext.h"

namespace KorvanServer {

struct BindResult {
    int port = 0;
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

// How long one connection may hold a thread. A client must send a request's headers within
// headerDeadline and then its body within bodyDeadline, however it spreads the bytes; an idle
// kept-alive connection is closed after keepAliveTimeout.
struct ConnectionLimits {
    std::chrono::milliseconds headerDeadline{10000};
    std::chrono::milliseconds bodyDeadline{60000};
    std::chrono::milliseconds keepAliveTimeout{5000};
    std::chrono::milliseconds writeTimeout{10000};
    std::size_t requestsPerConnection = 1000;
    // Connections served at once, one thread each; more wait in the listen queue.
    std::size_t maximumConnections = 512;
    int listenBacklog = 1024;
    // Request bodies held in memory at once, over all connections; beyond it a request is
    // answered 503.
    std::size_t maximumBufferedBodyBytes = 512 * 1024 * 1024;
};

class HttpServer {
public:
    static constexpr std::size_t defaultMaximumBodyBytes = 16 * 1024 * 1024;

    HttpServer(ServerContext& context, std::vector<Endpoint> endpoints,
               std::size_t maximumBodyBytes = defaultMaximumBodyBytes,
               ConnectionLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // GET requests for the files of `folder` are answered with them (a request that takes
    // gzip gets a file's ".gz" sibling where there is one); other addresses reach the
    // endpoints as before. False when `folder` is not a folder.
    bool ServeFiles(const std::filesystem::path& folder);
    // Port 0 takes a free port; the result says which.
    [[nodiscard]] BindResult Bind(const std::string& host, int port);
    // Serves until Stop(); false when the server could not serve at all.
    bool Run();
    // Safe from any thread. A Stop() that comes before Run() has started listening is lost,
    // so a caller that must stop the server repeats it until Run() has returned.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace KorvanServer
