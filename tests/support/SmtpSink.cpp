/*
 * Plays the server side of an SMTP conversation and remembers what it was told. The constructor
 * opens the listening socket and starts a thread in Serve(), which hands one connection after
 * another to Talk(). Talk() answers each command and adds to commands and mails under the mutex,
 * while the test's thread reads copies through Commands() and Mails(). The destructor shuts the
 * listener down to end the thread.
 */
#include "support/SmtpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Testing {
namespace {

void Send(int connection, const std::string& line) {
    const std::string text = line + "\r\n";
    // MSG_NOSIGNAL keeps a client that has hung up from raising SIGPIPE. The result can be
    // dropped, as the next ReadLine() notices that the client is gone.
    static_cast<void>(::send(connection, text.data(), text.size(), MSG_NOSIGNAL));
}

// Reads up to and including the next CRLF; false when the client went away.
bool ReadLine(int connection, std::string& buffer, std::string& line) {
    for (;;) {
        // One recv may bring several lines or half of one, so the rest stays in buffer for the
        // next call: "QUIT\r\nNO" gives the line "QUIT" and leaves "NO".
        if (const std::size_t end = buffer.find("\r\n"); end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        char chunk[4096];
        const ssize_t received = ::recv(connection, chunk, sizeof chunk, 0);
        if (received <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<std::size_t>(received));
    }
}

std::string Argument(const std::string& command) {
    // "MAIL FROM:<x>" gives "<x>": the brackets stay, and so does a space after the colon. Without
    // a colon the result is empty.
    const std::size_t colon = command.find(':');
    return colon == std::string::npos ? std::string() : command.substr(colon + 1);
}

}  // namespace

SmtpSink::SmtpSink() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port asked for is 0 and the system picks a free one; getsockname below tells
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Started last, because Serve() uses the listener at once.
    thread = std::thread([this] { Serve(); });
}

SmtpSink::~SmtpSink() {
    ::shutdown(listener, SHUT_RDWR);
    ::close(listener);
    // The shutdown above makes the accept() that Serve() waits in fail, which ends its loop.
    // Joining before that would wait for ever.
    thread.join();
}

void SmtpSink::Serve() {
    for (;;) {
        const int connection = ::accept(listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        Talk(connection);
        ::close(connection);
    }
}

void SmtpSink::Talk(int connection) {
    Send(connection, "220 sink.test ESMTP");
    std::string buffer;
    std::string line;
    SunkMail mail;
    while (ReadLine(connection, buffer, line)) {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            // Recorded before the reply goes out, so a client that has its answer can count on
            // finding the command here. The lock is released before anything is sent.
            commands.push_back(line);
        }
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO" || verb == "HELO") {
            // The dash after 250 says that more lines follow; the last line of a reply has a space
            // there.
            Send(connection, "250-sink.test");
            Send(connection, "250 8BITMIME");
        } else if (verb == "MAIL") {
            // A new MAIL starts a fresh envelope, so recipients and data of the mail before it do
            // not leak in.
            mail = SunkMail{Argument(line), {}, {}};
            Send(connection, "250 OK");
        } else if (verb == "RCPT") {
            mail.recipients.push_back(Argument(line));
            Send(connection, "250 OK");
        } else if (verb == "DATA") {
            Send(connection, "354 go ahead");
            std::string dataLine;
            // Reads from the same buffer as the commands, since the text may have arrived along
            // with them. Its lines do not go into commands, and a lone "." ends them.
            while (ReadLine(connection, buffer, dataLine) && dataLine != ".") {
                mail.data += dataLine + "\r\n";
            }
            {
                // Stored before "250 queued" is sent, so Mails() has the mail as soon as the
                // client knows it was accepted.
                const std::lock_guard<std::mutex> lock(mutex);
                mails.push_back(mail);
            }
            Send(connection, "250 queued");
        } else if (verb == "QUIT") {
            Send(connection, "221 bye");
            return;
        } else {
            // Also the answer to STARTTLS, and the conversation goes on after it.
            Send(connection, "502 not here");
        }
    }
}

std::vector<SunkMail> SmtpSink::Mails() const {
    // The copy is made under the lock, so the caller can go through it while the thread adds more.
    const std::lock_guard<std::mutex> lock(mutex);
    return mails;
}

std::vector<std::string> SmtpSink::Commands() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return commands;
}

}  // namespace Testing
