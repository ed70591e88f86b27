/*
 * Stands between a client and an upstream HTTP server on the loopback address and spoils chosen
 * replies. The constructor binds a port, Listen() starts an accept thread, and that thread starts
 * one thread per connection, which reads a single request, asks TakeFault() whether to spoil it,
 * replies and closes. The counters and the healed and stopping flags are atomic because these
 * threads share them with the test's thread; the list of connection threads has its own lock.
 */
#include "support/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

namespace Testing {
namespace {

constexpr std::string_view headerEnd = "\r\n\r\n";
// Neither JSON nor text: what a broken proxy or a wrong file might send.
constexpr std::string_view garbageBody = "\x89PNG\r\n\x1a\n<html><b>}{\"success\":tru\x01\xff";

std::string Lower(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be, hence the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Repeats because send() may take only part of the bytes. An error ends it quietly, and
// MSG_NOSIGNAL keeps a peer that has closed from killing the test process with SIGPIPE.
void SendAll(int socket, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// One request as it arrived: the head up to its blank line, and the body its Content-Length
// announces.
struct Request {
    std::string path;
    std::vector<std::string> headerLines;
    std::string requestLine;
    std::string body;
};

// Gives nothing when the peer closes, fails or reaches the receive timeout before the head and the
// announced body are complete.
std::optional<Request> ReadRequest(int socket) {
    std::string bytes;
    char buffer[16384];
    std::size_t end = std::string::npos;
    // Searches all bytes so far each time, since the blank line may be split between two reads.
    while ((end = bytes.find(headerEnd)) == std::string::npos) {
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    Request request;
    std::size_t length = 0;
    std::size_t start = 0;
    // Stops after the last header line. For "GET / HTTP/1.1", "Host: x" and the blank line, end is
    // 23: the line breaks at 14 and 23 are taken, the next one at 25 is past end.
    for (std::size_t next; (next = bytes.find("\r\n", start)) <= end; start = next + 2) {
        const std::string line = bytes.substr(start, next - start);
        if (start == 0) {
            request.requestLine = line;
            continue;
        }
        // Header names are case-insensitive, so only the name is lowered for comparing; the stored
        // line keeps its spelling.
        const std::string name = Lower(line.substr(0, line.find(':')));
        if (name == "content-length") {
            length = std::stoul(line.substr(line.find(':') + 1));
        }
        // The forwarded request asks for one reply per connection.
        if (name != "connection" && name != "keep-alive") {
            request.headerLines.push_back(line);
        }
    }
    // The text between the first two spaces: in "GET /a HTTP/1.1" it starts at 4 and the next
    // space is at 6, which gives "/a".
    const std::size_t pathStart = request.requestLine.find(' ') + 1;
    request.path =
        request.requestLine.substr(pathStart, request.requestLine.find(' ', pathStart) - pathStart);
    // The reads for the head may already have brought some of the body, so the loop below fetches
    // only the remainder.
    request.body = bytes.substr(end + headerEnd.size());
    while (request.body.size() < length) {
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

// The upstream server's whole reply to `request`, or an empty text when it cannot be reached.
std::string Forward(const Request& request, int upstreamPort) {
    const int upstream = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(upstreamPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string head = request.requestLine + "\r\n";
        for (const std::string& line : request.headerLines) {
            head += line + "\r\n";
        }
        // Asking the upstream to close after its reply lets the loop below read up to the end of
        // the connection without parsing the reply's length.
        SendAll(upstream, head + "Connection: close\r\n\r\n" + request.body);
        char buffer[16384];
        for (ssize_t got; (got = recv(upstream, buffer, sizeof buffer, 0)) > 0;) {
            reply.append(buffer, static_cast<std::size_t>(got));
        }
    }
    close(upstream);
    return reply;
}

std::string Reply(std::string_view status, std::string_view contentType, std::string_view body) {
    return "HTTP/1.1 " + std::string(status) + "\r\nContent-Type: " + std::string(contentType) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(body);
}

}  // namespace

FaultServer::FaultServer(FaultServerOptions options_) : options(std::move(options_)) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The address asks for port 0, so the system picks a free one and getsockname() reports which.
    // On failure port stays 0, and Listen() then does nothing.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        error = std::string("cannot take a loopback port: ") + std::strerror(errno);
        return;
    }
    port = ntohs(address.sin_port);
    // Bound and not listening, the port refuses connections as a stopped server's does, and
    // stays ours until it listens.
    if (options.fault != Fault::Stopped) {
        Listen();
    }
}

// The accept thread is joined first, so no connection can be added while the others are joined. It
// was never started if the server did not listen, hence the joinable() check.
FaultServer::~FaultServer() {
    stopping = true;
    if (acceptor.joinable()) {
        acceptor.join();
    }
    {
        const std::lock_guard lock(connectionsLock);
        for (std::thread& connection : connections) {
            connection.join();
        }
    }
    close(listener);
}

std::string FaultServer::BaseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void FaultServer::Heal() {
    healed = true;
    Listen();
}

// May be called again, as Heal() does on a server that already listens: the flag under the lock
// keeps a second accept thread from being assigned over a running one, which would end the
// process.
void FaultServer::Listen() {
    const std::lock_guard lock(listening);
    if (isListening || port == 0) {
        return;
    }
    if (listen(listener, 64) != 0) {
        error = std::string("cannot listen: ") + std::strerror(errno);
        return;
    }
    isListening = true;
    acceptor = std::thread([this] { Accept(); });
}

void FaultServer::Accept() {
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        // Waits at most 50 ms at a time so that the loop notices stopping soon; a plain accept()
        // could block the destructor's join for ever.
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        // A client that connects and sends nothing must not hold the server's end for ever.
        const timeval patience{10, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        const std::lock_guard lock(connectionsLock);
        connections.emplace_back([this, connection] {
            Serve(connection);
            close(connection);
        });
    }
}

// A healed server and a path without faultyPath never get the fault; an empty faultyPath matches
// every path, and a faultyReplies of 0 sets no limit.
bool FaultServer::TakeFault(const std::string& path) {
    if (healed ||
        (!options.faultyPath.empty() && path.find(options.faultyPath) == std::string::npos)) {
        return false;
    }
    int taken = faulty.load();
    // A failed exchange reloads taken, so the limit is checked again. With faultyReplies at 1, two
    // requests may both read 0; one raises it to 1, the other then sees 1 and is forwarded.
    do {
        if (options.faultyReplies > 0 && taken >= options.faultyReplies) {
            return false;
        }
    } while (!faulty.compare_exchange_weak(taken, taken + 1));
    return true;
}

void FaultServer::Serve(int connection) {
    const std::optional<Request> request = ReadRequest(connection);
    if (!request) {
        return;
    }
    ++requests;
    if (!TakeFault(request->path)) {
        SendAll(connection, Forward(*request, options.upstreamPort));
        return;
    }
    switch (options.fault) {
        case Fault::Stopped:
            // Refused before it got here; a connection made after Heal() is served.
            SendAll(connection, Forward(*request, options.upstreamPort));
            break;
        case Fault::Slow: {
            const auto until = std::chrono::steady_clock::now() + options.delay;
            // Sleeps in short steps so that Heal() or the destructor ends the wait early instead
            // of after the whole delay.
            while (!stopping && !healed && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            SendAll(connection, Forward(*request, options.upstreamPort));
            break;
        }
        case Fault::Truncated: {
            const std::string reply = Forward(*request, options.upstreamPort);
            // Only the body is cut, so the client still gets a complete head with the full length.
            // A reply of 300 bytes with a 100-byte body is sent as 250 bytes; one without a blank
            // line is sent whole.
            const std::size_t body = reply.find(headerEnd);
            const std::size_t bodySize =
                body == std::string::npos ? 0 : reply.size() - body - headerEnd.size();
            SendAll(connection, std::string_view(reply).substr(0, reply.size() - bodySize / 2));
            break;
        }
        case Fault::Garbage:
            SendAll(connection, Reply("200 OK", "application/json", garbageBody));
            break;
        case Fault::ServerError:
            SendAll(connection, Reply("500 Internal Server Error", "text/html",
                                      "<html><body>Internal Server Error</body></html>"));
            break;
    }
}

}  // namespace Testing
