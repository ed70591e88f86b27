#include "backend/HttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "backend/HealthEndpoint.h"
#include "backend/PictureEndpoint.h"
#include "backend/RetailerEndpoint.h"
#include "backend/ServerLog.h"

namespace KorvanServer {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* anyPath = "[\\s\\S]*";

// The body is moved, not copied: a picture or price list is many kilobytes.
void Send(httplib::Response& response, Reply&& reply) {
    response.status = reply.httpStatus;
    response.body = std::move(reply.body);
    response.headers.erase("Content-Type");
    response.set_header("Content-Type", reply.contentType);
}

std::string StatusText(int status, std::size_t maximumBodyBytes) {
    switch (status) {
        case 400:
            return "Bad request";
        case 404:
            return "Unknown address";
        case 405:
            return "Method not allowed";
        case 413:
            return "Request body too large (the limit is " + std::to_string(maximumBodyBytes) +
                   " bytes)";
        default:
            return "HTTP error " + std::to_string(status);
    }
}

// One connection's socket as the HTTP library reads and writes it. Reads stop at the request's
// deadline, so a client that trickles a byte now and then cannot keep its thread for ever.
class DeadlineStream final : public httplib::Stream {
public:
    DeadlineStream(int socket, const ConnectionLimits& limits, std::function<bool()> stopped)
        : sock(socket), limits(limits), stopped(std::move(stopped)) {}

    // Waits for the first byte of the next request; false when the connection should close.
    bool WaitForRequest() {
        if (start < end) {
            return true;
        }
        // A busy client's next request is often here already; a poll would only cost a call.
        const ssize_t received = ReceiveNow();
        if (received >= 0) {
            return received > 0;
        }
        return (errno == EAGAIN || errno == EWOULDBLOCK) &&
               WaitUntil(POLLIN, Clock::now() + limits.keepAliveTimeout);
    }
    void StartHeaders() { deadline = Clock::now() + limits.headerDeadline; }
    void StartBody() { deadline = Clock::now() + limits.bodyDeadline; }
    void CloseAfterReply() { closeRequested = true; }
    [[nodiscard]] bool CloseRequested() const { return closeRequested; }

    bool is_readable() const override { return start < end || WaitUntil(POLLIN, deadline); }
    bool is_writable() const override {
        return WaitUntil(POLLOUT, Clock::now() + limits.writeTimeout);
    }

    ssize_t read(char* target, size_t size) override {
        // What was written so far may be what the client waits for ("100 Continue").
        if (!Flush()) {
            return -1;
        }
        if (start == end) {
            ssize_t received = ReceiveNow();
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!WaitUntil(POLLIN, deadline)) {
                    return -1;
                }
                received = ReceiveNow();
            }
            if (received <= 0) {
                return received;
            }
        }
        const std::size_t count = std::min(size, end - start);
        std::memcpy(target, buffer.data() + start, count);
        start += count;
        return static_cast<ssize_t>(count);
    }

    // The library writes a reply's head and body separately; both are kept until Flush, so the
    // reply leaves in one send, not two (each a wake-up of the client and a packet of its own).
    ssize_t write(const char* data, size_t size) override {
        unsent.append(data, size);
        return static_cast<ssize_t>(size);
    }

    // Sends what was written; false when the client does not take it within the write timeout.
    bool Flush() {
        std::size_t done = 0;
        while (done < unsent.size()) {
            // The socket buffer nearly always has room; the poll is for when it has none.
            ssize_t sent = 0;
            do {
                sent = ::send(sock, unsent.data() + done, unsent.size() - done,
                              MSG_NOSIGNAL | MSG_DONTWAIT);
            } while (sent < 0 && errno == EINTR);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && is_writable()) {
                continue;
            }
            if (sent < 0) {
                unsent.clear();
                return false;
            }
            done += static_cast<std::size_t>(sent);
        }
        unsent.clear();
        return true;
    }

    // Asked for every request; a connection's ends do not move, so they are looked up once.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        if (!remote) {
            remote.emplace();
            Address(::getpeername, remote->first, remote->second);
        }
        ip = remote->first;
        port = remote->second;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        if (!local) {
            local.emplace();
            Address(::getsockname, local->first, local->second);
        }
        ip = local->first;
        port = local->second;
    }
    socket_t socket() const override { return sock; }

private:
    // Fills the empty buffer with what has arrived, without waiting; -1 with EAGAIN when nothing
    // has.
    ssize_t ReceiveNow() {
        ssize_t received = 0;
        do {
            received = ::recv(sock, buffer.data(), buffer.size(), MSG_DONTWAIT);
        } while (received < 0 && errno == EINTR);
        if (received > 0) {
            start = 0;
            end = static_cast<std::size_t>(received);
        }
        return received;
    }

    // Polls in short slices so a stopping server does not wait for a slow client's deadline.
    bool WaitUntil(short events, Clock::time_point until) const {
        constexpr auto slice = std::chrono::milliseconds(100);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0 || stopped()) {
                return false;
            }
            pollfd entry{sock, events, 0};
            const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, slice).count()));
            if (ready > 0) {
                return true;
            }
            if (ready < 0 && errno != EINTR) {
                return false;
            }
        }
    }

    template <typename Query>
    void Address(Query query, std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (query(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    int sock;
    const ConnectionLimits& limits;
    std::function<bool()> stopped;
    Clock::time_point deadline = Clock::now();
    std::array<char, 16 * 1024> buffer{};
    std::size_t start = 0;
    std::size_t end = 0;
    bool closeRequested = false;
    std::string unsent;
    mutable std::optional<std::pair<std::string, int>> remote;
    mutable std::optional<std::pair<std::string, int>> local;
};

// The stream of the connection this thread serves, for the handlers that move its deadline.
thread_local DeadlineStream* currentStream = nullptr;

// One thread per connection, started when a connection finds no idle one, up to a maximum;
// the library's fixed pool of (cores - 1) threads let that many slow clients shut out everyone.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(std::size_t maximum) : maximum(std::max<std::size_t>(1, maximum)) {}

    void enqueue(std::function<void()> job) override {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(std::move(job));
        if (jobs.size() > idle && threads.size() < maximum) {
            threads.emplace_back([this] { Work(); });
        } else {
            wake.notify_one();
        }
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++idle;
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                --idle;
                if (jobs.empty()) {
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    const std::size_t maximum;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    std::size_t idle = 0;
    bool stopping = false;
};

bool IsDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Framing a proxy in front could read differently from this server is refused: a body length
// two ways, or one that is not a plain number (the library would read "12abc" as 12).
std::string FramingProblem(const httplib::Request& request) {
    const auto [first, last] = request.headers.equal_range("Content-Length");
    if (first != last && request.has_header("Transfer-Encoding")) {
        return "Content-Length together with Transfer-Encoding";
    }
    for (auto length = first; length != last; ++length) {
        if (!IsDigits(length->second)) {
            return "Content-Length is not a number";
        }
        if (length->second != first->second) {
            return "two different Content-Length headers";
        }
    }
    return {};
}

// The library's server with its connection loop replaced: TCP_NODELAY on every connection (a
// kept-alive client otherwise waits for the delayed ACK on each reply) and a deadline for each
// request instead of a timeout per read.
class ConnectionServer final : public httplib::Server {
public:
    explicit ConnectionServer(const ConnectionLimits& limits) : limits(limits) {
        new_task_queue = [this] { return new ConnectionThreads(this->limits.maximumConnections); };
    }

    [[nodiscard]] bool RaiseBacklog() { return ::listen(svr_sock_, limits.listenBacklog) == 0; }

private:
    bool process_and_close_socket(socket_t sock) override {
        const int on = 1;
        ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        DeadlineStream stream(sock, limits, [this] { return svr_sock_ == INVALID_SOCKET; });
        currentStream = &stream;
        bool served = false;
        for (std::size_t count = 0; count < limits.requestsPerConnection; ++count) {
            if (svr_sock_ == INVALID_SOCKET || !stream.WaitForRequest()) {
                break;
            }
            stream.StartHeaders();
            bool closed = false;
            const bool last = count + 1 == limits.requestsPerConnection;
            served = process_request(stream, last, closed, {}) && stream.Flush();
            if (!served || closed || stream.CloseRequested()) {
                break;
            }
        }
        currentStream = nullptr;
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return served;
    }

    const ConnectionLimits& limits;
};

void CloseAfterReply(httplib::Response& response) {
    response.set_header("Connection", "close");
    if (currentStream != nullptr) {
        currentStream->CloseAfterReply();
    }
}

// Collects the fields of a body as it streams in, refusing to grow past the limit.
class BodyReader {
public:
    BodyReader(std::size_t limit, std::atomic<std::size_t>& buffered, std::size_t budget)
        : limit(limit), buffered(buffered), budget(budget) {}
    ~BodyReader() { buffered -= total; }
    BodyReader(const BodyReader&) = delete;
    BodyReader& operator=(const BodyReader&) = delete;

    [[nodiscard]] bool Read(const httplib::Request& request, const httplib::ContentReader& reader) {
        // The reader fails on a request that announces no body at all.
        const bool chunked = request.get_header_value("Transfer-Encoding") == "chunked";
        if (!chunked) {
            const auto length = request.headers.find("Content-Length");
            if (length == request.headers.end() || length->second == "0") {
                return true;
            }
        }
        multipart = request.is_multipart_form_data();
        if (multipart) {
            return reader(
                [this](const httplib::MultipartFormData& part) {
                    parts.emplace_back(part.name, std::string());
                    return true;
                },
                [this](const char* data, std::size_t size) {
                    return !parts.empty() && Accept(parts.back().second, data, size);
                });
        }
        return reader(
            [this](const char* data, std::size_t size) { return Accept(body, data, size); });
    }

    [[nodiscard]] bool TooLarge() const { return tooLarge; }
    [[nodiscard]] bool OverBudget() const { return overBudget; }

    [[nodiscard]] FormParseResult Fields() {
        if (!multipart) {
            return FormEncoding::ParseUrlEncoded(body);
        }
        FormFields fields;
        for (auto& [name, value] : parts) {
            fields.Add(std::move(name), std::move(value));
        }
        return {std::move(fields), {}};
    }

private:
    bool Accept(std::string& target, const char* data, std::size_t size) {
        total += size;
        if (total > limit) {
            tooLarge = true;
            return false;
        }
        // Every request's body counts against one budget until its handler is done, so many
        // large saves at once cannot take the server's memory.
        if (buffered.fetch_add(size) + size > budget) {
            overBudget = true;
            return false;
        }
        target.append(data, size);
        return true;
    }

    std::size_t limit;
    std::atomic<std::size_t>& buffered;
    std::size_t budget;
    std::size_t total = 0;
    bool tooLarge = false;
    bool overBudget = false;
    bool multipart = false;
    std::string body;
    std::vector<std::pair<std::string, std::string>> parts;
};

}  // namespace

class HttpServer::Impl {
public:
    Impl(ServerContext& context, std::vector<Endpoint> endpoints, std::size_t maximumBodyBytes,
         ConnectionLimits limits)
        : context(context),
          endpoints(std::move(endpoints)),
          maximumBodyBytes(maximumBodyBytes),
          limits(limits),
          server(this->limits) {
        server.set_payload_max_length(maximumBodyBytes);
        // Only the "Keep-Alive" header reads these (the connection loop is this server's own);
        // it must promise what the loop keeps, or clients reconnect after the library's five.
        server.set_keep_alive_max_count(this->limits.requestsPerConnection);
        server.set_keep_alive_timeout(std::max<time_t>(
            1, std::chrono::duration_cast<std::chrono::seconds>(this->limits.keepAliveTimeout)
                   .count()));
        server.set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response& response) {
                if (const std::string problem = FramingProblem(request); !problem.empty()) {
                    // The body's end is unknown, so nothing after it can be read as a request.
                    CloseAfterReply(response);
                    Finish(request, response, Reply::Failure("Bad request: " + problem, 400));
                    return httplib::Server::HandlerResponse::Handled;
                }
                if (currentStream != nullptr) {
                    currentStream->StartBody();
                }
                return httplib::Server::HandlerResponse::Unhandled;
            });
        // Any path, line breaks included, reaches the handlers ("." stops at a line break).
        server.Post(anyPath, [this](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader) {
            HandlePost(request, response, reader);
        });
        server.Get(anyPath, [this](const httplib::Request& request, httplib::Response& response) {
            HandleGet(request, response);
        });
        server.set_error_handler([this](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                Send(response, Reply::Failure(StatusText(response.status, this->maximumBodyBytes),
                                              response.status));
            }
        });
    }

    void HandlePost(const httplib::Request& request, httplib::Response& response,
                    const httplib::ContentReader& reader) {
        BodyReader body(maximumBodyBytes, bufferedBodyBytes, limits.maximumBufferedBodyBytes);
        // The body is read even for unknown addresses, so the connection stays in step.
        if (!body.Read(request, reader)) {
            const bool tooLarge = body.TooLarge() || response.status == 413;
            // The rest of the body is still on the connection; it must not be read as a request.
            CloseAfterReply(response);
            Finish(request, response,
                   tooLarge ? Reply::Failure(StatusText(413, maximumBodyBytes), 413)
                   : body.OverBudget()
                       ? Reply::Failure("The server is busy; try again shortly", 503)
                       : Reply::Failure("The request body could not be read", 400));
            return;
        }
        const Endpoint* endpoint = EndpointTable::Find(endpoints, request.path);
        if (endpoint == nullptr) {
            Finish(request, response, Reply::Failure("Unknown address " + request.path, 404));
            return;
        }
        FormParseResult fields = body.Fields();
        if (!fields) {
            Finish(request, response, Reply::Failure("Malformed form body: " + fields.error));
            return;
        }
        Finish(request, response, endpoint->handler(*fields.fields, context));
    }

    void HandleGet(const httplib::Request& request, httplib::Response& response) {
        if (request.path.rfind(PictureEndpoint::pathPrefix, 0) == 0) {
            Finish(request, response, PictureEndpoint::GetPicture(request.path, context));
        } else if (request.path == HealthEndpoint::path) {
            Send(response, HealthEndpoint::Health(context));
        } else if (request.path == EndpointTable::basketCheckPath) {
            FormFields query;
            for (const auto& [key, value] : request.params) {
                query.Add(key, value);
            }
            Finish(request, response, RetailerEndpoint::ValidateBasket(query, context));
        } else if (EndpointTable::Find(endpoints, request.path) != nullptr) {
            Finish(request, response, Reply::Failure("Use POST for " + request.path, 405));
        } else {
            Finish(request, response, Reply::Failure("Unknown address " + request.path, 404));
        }
    }

    void Finish(const httplib::Request& request, httplib::Response& response, Reply&& reply) {
        if (!reply.success) {
            ServerLog::Warning(request.method + " " + request.path + ": " + reply.status);
        }
        Send(response, std::move(reply));
    }

    ServerContext& context;
    std::vector<Endpoint> endpoints;
    std::size_t maximumBodyBytes;
    ConnectionLimits limits;
    std::atomic<std::size_t> bufferedBodyBytes{0};
    ConnectionServer server;
};

HttpServer::HttpServer(ServerContext& context, std::vector<Endpoint> endpoints,
                       std::size_t maximumBodyBytes, ConnectionLimits limits)
    : impl(std::make_unique<Impl>(context, std::move(endpoints), maximumBodyBytes, limits)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::ServeFiles(const std::filesystem::path& folder) {
    httplib::Server& server = impl->server;
    for (const auto& [extension, type] :
         {std::pair{"html", "text/html"}, std::pair{"js", "text/javascript"},
          std::pair{"wasm", "application/wasm"}, std::pair{"data", "application/octet-stream"}}) {
        server.set_file_extension_and_mimetype_mapping(extension, type);
    }
    // Text is compressed on the fly; the page's binary files come compressed beside them.
    server.set_file_request_handler([folder](const httplib::Request& request,
                                             httplib::Response& response) {
        const std::string encodings = request.get_header_value("Accept-Encoding");
        const std::filesystem::path packed = folder / (request.path.substr(1) + ".gz");
        std::error_code error;
        if (encodings.find("gzip") == std::string::npos ||
            !std::filesystem::is_regular_file(packed, error)) {
            return;
        }
        std::ifstream in(packed, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.bad()) {
            const std::string type = response.get_header_value("Content-Type");
            response.set_content(std::move(body), type);
            response.set_header("Content-Encoding", "gzip");
            response.set_header("Vary", "Accept-Encoding");
        }
    });
    return server.set_mount_point("/", folder.string());
}

BindResult HttpServer::Bind(const std::string& host, int port) {
    BindResult result;
    if (port == 0) {
        result.port = impl->server.bind_to_any_port(host.c_str());
    } else if (impl->server.bind_to_port(host.c_str(), port)) {
        result.port = port;
    } else {
        result.port = -1;
    }
    // The library listens with a backlog of 5, which overflows under a few hundred clients.
    if (result.port > 0 && !impl->server.RaiseBacklog()) {
        result.port = -1;
    }
    if (result.port <= 0) {
        result.error = "cannot listen on " + host + ":" + std::to_string(port) +
                       " (is the address right and the port free?)";
    }
    return result;
}

bool HttpServer::Run() {
    return impl->server.listen_after_bind();
}

void HttpServer::Stop() {
    impl->server.stop();
}

}  // namespace KorvanServer
