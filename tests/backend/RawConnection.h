#pragma once
// A raw client connection for the server tests, so slow and malformed clients can be played
// byte by byte.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace BackendTesting {

// A URL-encoded POST request, whole.
inline std::string Post(const std::string& path, const std::string& body) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One client connection, written to in one piece per call so the client's own Nagle never
// delays a request.
class RawConnection {
public:
    explicit RawConnection(int port, bool blocking = true) {
        sock = ::socket(AF_INET, SOCK_STREAM, 0);
        if (!blocking) {
            ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection() { ::close(sock); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    [[nodiscard]] bool Connected() const { return connected; }
    // For a non-blocking connect: true once the handshake has completed within `timeout`.
    [[nodiscard]] bool WaitConnected(std::chrono::milliseconds timeout) const {
        pollfd entry{sock, POLLOUT, 0};
        if (::poll(&entry, 1, static_cast<int>(timeout.count())) != 1) {
            return false;
        }
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &length);
        return error == 0;
    }
    bool Send(const std::string& bytes) const {
        return ::send(sock, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // One whole reply (headers and a Content-Length body), or empty when the server closed or
    // said nothing within `timeout`.
    std::string ReadReply(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (const std::size_t end = pending.find("\r\n\r\n"); end != std::string::npos) {
                const std::size_t at = pending.find("Content-Length: ");
                const std::size_t length =
                    at < end ? std::stoul(pending.substr(at + 16)) : std::size_t{0};
                if (pending.size() >= end + 4 + length) {
                    std::string reply = pending.substr(0, end + 4 + length);
                    pending.erase(0, end + 4 + length);
                    return reply;
                }
            }
            if (!Receive(until)) {
                return {};
            }
        }
    }
    // True when the server closes the connection within `timeout` (whatever it sent first).
    bool ClosedWithin(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (Receive(until)) {
        }
        return closedByPeer;
    }

private:
    bool Receive(std::chrono::steady_clock::time_point until) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd entry{sock, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) != 1) {
            return false;
        }
        char buffer[4096];
        const ssize_t received = ::recv(sock, buffer, sizeof buffer, 0);
        if (received <= 0) {
            closedByPeer = true;
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(received));
        return true;
    }

    int sock = -1;
    bool connected = false;
    bool closedByPeer = false;
    std::string pending;
};

}  // namespace BackendTesting
