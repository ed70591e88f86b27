/*
 * Runs a real nginx process on a site file adapted for a test. The constructor picks a port,
 * rewrites the site text, writes it with a main configuration into the given folder, starts the
 * binary and polls the port until it accepts a connection. The destructor ends the process, and
 * the error log is read from the same folder.
 */
#include "support/NginxProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace Testing {
namespace {

bool Accepts(int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(sock);
    return connected;
}

// Changes the first occurrence only. A missing text is reported as a test failure and the text
// goes on unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the site file has no \"" << from << "\"";
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

std::string NginxBinary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"}) {
        if (access(path, X_OK) == 0) {
            return path;
        }
    }
    return {};
}

// Binding with port 0 lets the system choose; the socket is closed again so that another process
// can bind the number.
int FreePort() {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(sock);
    return ntohs(address.sin_port);
}

NginxProcess::NginxProcess(const std::string& binary, const std::filesystem::path& folder,
                           const std::filesystem::path& site,
                           const std::vector<std::pair<std::string, std::string>>& replacements)
    : folder(folder), port(FreePort()) {
    std::ifstream siteFile(site);
    EXPECT_TRUE(siteFile) << "cannot read " << site;
    std::string text(std::istreambuf_iterator<char>(siteFile), {});
    // Applied in order, each to the result of the one before, so a later pair can match text that
    // an earlier one put in.
    for (const auto& [from, to] : replacements) {
        text = Replaced(text, from, to);
    }
    text = Replaced(text, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // nginx starts.
    std::ofstream(folder / "site.conf") << text;
    const std::string f = folder.string();
    // Without daemon and master modes the forked process is the server itself, so the stored pid
    // is the one to signal and wait for.
    std::ofstream(folder / "nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << f
        << "/nginx.pid;\nerror_log " << f << "/error.log warn;\n"
        << "events { worker_connections 1024; }\nhttp {\n  access_log off;\n"
        << "  client_body_temp_path " << f << "/body;\n  proxy_temp_path " << f
        << "/proxy;\n  fastcgi_temp_path " << f << "/fastcgi;\n  uwsgi_temp_path " << f
        << "/uwsgi;\n  scgi_temp_path " << f << "/scgi;\n  include " << f << "/site.conf;\n}\n";
    pid = fork();
    if (pid == 0) {
        execl(binary.c_str(), binary.c_str(), "-p", f.c_str(), "-c", (f + "/nginx.conf").c_str(),
              "-e", (f + "/error.log").c_str(), static_cast<char*>(nullptr));
        // Reached only if execl() fails; _exit() ends the child without running the test program's
        // exit handlers.
        _exit(127);
    }
    // Up to 100 tries with 50 ms pauses, about 5 seconds; after that ready stays false.
    for (int i = 0; i < 100 && !ready; ++i) {
        ready = Accepts(port);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

NginxProcess::~NginxProcess() {
    // After a failed fork pid is -1, and kill() with -1 would signal every process it may.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

std::string NginxProcess::ErrorLog() const {
    std::ifstream log(folder / "error.log");
    return std::string(std::istreambuf_iterator<char>(log), {});
}

}  // namespace Testing
