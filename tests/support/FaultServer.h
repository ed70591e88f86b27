#pragma once
// A loopback HTTP server in front of a real korvan-server that misbehaves as a broken network or
// server would (refused connections, slow, cut-off, garbage or HTTP 500 replies), then heals and
// forwards every request unchanged, so a test can see the client fail and then recover.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

enum class Fault {
    // Nothing listens on the port: connections are refused until Heal().
    Stopped,
    // Every reply is forwarded after `delay`, until Heal().
    Slow,
    // The reply's headers announce the whole body, half of it is sent, then the connection ends.
    Truncated,
    // HTTP 200 with a body that is no JSON at all.
    Garbage,
    // HTTP 500 Internal Server Error.
    ServerError,
};

struct FaultServerOptions {
    int upstreamPort = 0;  // the real server on 127.0.0.1
    Fault fault = Fault::Stopped;
    // Requests answered with the fault before the server heals by itself; 0: until Heal().
    // Refused connections reach no server, so a stopped server heals only through Heal().
    int faultyReplies = 1;
    // Only requests whose path contains this are faulty; the rest are forwarded.
    std::string faultyPath;
    std::chrono::milliseconds delay{5000};
};

class FaultServer {
public:
    // Takes a free loopback port at once; see Port().
    explicit FaultServer(FaultServerOptions options);
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    [[nodiscard]] int Port() const { return port; }
    // "http://127.0.0.1:<port>/".
    [[nodiscard]] std::string BaseAddress() const;
    // Why the port could not be taken; empty when it was.
    [[nodiscard]] const std::string& Error() const { return error; }

    // From now on every request is forwarded unchanged (a stopped server starts listening).
    void Heal();
    // Requests answered with the fault so far.
    [[nodiscard]] int FaultyCount() const { return faulty.load(); }
    // Requests received so far, faulty or forwarded.
    [[nodiscard]] int RequestCount() const { return requests.load(); }

private:
    void Listen();
    void Accept();
    void Serve(int connection);
    // Whether the request on `path` gets the fault; counts it when it does.
    bool TakeFault(const std::string& path);

    FaultServerOptions options;
    int listener = -1;
    int port = 0;
    std::string error;
    std::atomic<bool> healed{false};
    std::atomic<bool> stopping{false};
    std::atomic<int> faulty{0};
    std::atomic<int> requests{0};
    std::mutex listening;
    bool isListening = false;
    std::thread acceptor;
    std::mutex connectionsLock;
    std::vector<std::thread> connections;
};

}  // namespace Testing
