// The server's HTTP side, multipart and URL-encoded bodies included: each input is sent as the
// raw bytes of one connection to a server running in this process on a loopback port.

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ServerFixture.h"
#include "backend/HttpServer.h"

namespace {

int serverPort = 0;

void StartServer() {
    KorvanServer::ServerContext& context = KorvanFuzz::ServerFixture::Instance().Context();
    KorvanServer::EndpointTableResult endpoints =
        KorvanServer::EndpointTable::FormEndpoints("http://127.0.0.1/app/getDynamicVariables.aspx");
    // Small, so the fuzzer reaches the limit too.
    static KorvanServer::HttpServer server(context, std::move(endpoints.endpoints), 64 * 1024);
    const KorvanServer::BindResult bound = server.Bind("127.0.0.1", 0);
    if (!bound) {
        std::fprintf(stderr, "korvan fuzz: %s\n", bound.error.c_str());
        std::abort();
    }
    serverPort = bound.port;
    std::thread([] { server.Run(); }).detach();
}

bool Connected(int connection) {
    pollfd wait{connection, POLLOUT, 0};
    while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(connection, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    signal(SIGPIPE, SIG_IGN);
    StartServer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    if (connection < 0) {
        std::abort();
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(serverPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket listens from Bind() on, so a refused connection is a fault of its own. The
    // fuzzer's timer may interrupt the call, which then completes in the background.
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        !(errno == EINTR && Connected(connection))) {
        std::perror("korvan fuzz: connect");
        std::abort();
    }
    std::size_t sent = 0;
    while (sent < size) {
        const ssize_t count = send(connection, data + sent, size - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;  // the server may close after a refused header, which is its right
        }
        sent += static_cast<std::size_t>(count);
    }
    shutdown(connection, SHUT_WR);
    char reply[4096];
    for (ssize_t count = 1; count > 0 || (count < 0 && errno == EINTR);) {
        count = recv(connection, reply, sizeof reply, 0);
    }
    close(connection);
    return 0;
}
