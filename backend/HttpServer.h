#pragma once
// The HTTP side of korvan-server: reads each request body within the size limit, turns
// URL-encoded and multipart bodies into form fields, passes them to the endpoint table and
// writes the reply. The handlers themselves never see HTTP.

#include <cstddef>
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

class HttpServer {
public:
    static constexpr std::size_t defaultMaximumBodyBytes = 16 * 1024 * 1024;

    HttpServer(ServerContext& context, std::vector<Endpoint> endpoints,
               std::size_t maximumBodyBytes = defaultMaximumBodyBytes);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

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
