#pragma once
// Debian's nginx in the foreground on a loopback port with a site file of deploy/, its upstream
// servers moved to the tests' own ports, for the production set-ups the suites run for real.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// Empty when nginx is not installed.
[[nodiscard]] std::string NginxBinary();
[[nodiscard]] int FreePort();

class NginxProcess {
public:
    // `site` is a site file (deploy/); each (from, to) is replaced once in it (a missing text fails
    // the test), and its "listen 80;" becomes this process's loopback port.
    NginxProcess(const std::string& binary, const std::filesystem::path& folder,
                 const std::filesystem::path& site,
                 const std::vector<std::pair<std::string, std::string>>& replacements);
    ~NginxProcess();
    NginxProcess(const NginxProcess&) = delete;
    NginxProcess& operator=(const NginxProcess&) = delete;

    [[nodiscard]] bool Ready() const { return ready; }
    [[nodiscard]] int Port() const { return port; }
    [[nodiscard]] std::string ErrorLog() const;

private:
    std::filesystem::path folder;
    int port;
    pid_t pid = -1;
    bool ready = false;
};

}  // namespace Testing
