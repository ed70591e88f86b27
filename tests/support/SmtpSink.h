#pragma once
// A one-connection-at-a-time SMTP server on a loopback port for the mail relay tests: it accepts
// every mail and keeps its envelope and data, without TLS (so a client that insists on TLS
// gives up before it sends anything secret).

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

struct SunkMail {
    std::string from;  // the MAIL FROM argument
    std::vector<std::string> recipients;
    std::string data;  // without the final "."
};

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    [[nodiscard]] int Port() const { return port; }
    [[nodiscard]] std::vector<SunkMail> Mails() const;
    // Every command line a client sent, in order.
    [[nodiscard]] std::vector<std::string> Commands() const;

private:
    void Serve();
    void Talk(int connection);

    int listener = -1;
    int port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<SunkMail> mails;
    std::vector<std::string> commands;
};

}  // namespace Testing
