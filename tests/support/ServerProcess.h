#pragma once
// Starts a real korvan-server on a free loopback port with its own temporary database, outbox
// and settings file, for tests that talk to the server over HTTP; stops it and removes the
// folder on destruction.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

struct ServerProcessOptions {
    std::string binary;      // the korvan-server executable
    std::string dataFolder;  // the catalogue (assets/server)
    // Written into the temporary settings file; the child sees no KORVAN_* variables, so the
    // tests' own environment cannot change them.
    std::string requestSecret = "korvan-test-secret-1";
    std::string dynamicVariablePath = "/app/getDynamicVariables.aspx";
    std::string dynamicVariableSecret = "korvan-test-dynamic-variables";
    std::string dynamicVariableHashMethod = "MD5";  // or "Sha256", "Sha256Base64"
    // Further settings file entries (key, value), e.g. the mail relay.
    std::vector<std::pair<std::string, std::string>> extraSettings;
    // A SQLite file or a postgresql:// address; empty: korvan.sqlite in the server's folder.
    std::string database;
    std::vector<std::string> extraArguments;
    std::chrono::milliseconds startTimeout{10000};
};

class ServerProcess {
public:
    // Starts the server and waits for its "listening" line; see IsStarted().
    explicit ServerProcess(ServerProcessOptions options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    [[nodiscard]] bool IsStarted() const { return port > 0; }
    // Why the server did not start, with what it wrote to standard error.
    [[nodiscard]] const std::string& Error() const { return error; }
    [[nodiscard]] int Port() const { return port; }
    // "http://127.0.0.1:<port>/".
    [[nodiscard]] std::string BaseAddress() const;
    [[nodiscard]] const ServerProcessOptions& Options() const { return options; }
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder; }
    // What the server was started with: options.database, else korvan.sqlite in Folder().
    [[nodiscard]] std::string Database() const {
        return options.database.empty() ? (folder / "korvan.sqlite").string() : options.database;
    }
    [[nodiscard]] std::filesystem::path OutboxFolder() const { return folder / "outbox"; }
    // What the server has logged so far.
    [[nodiscard]] std::string StandardError() const;
    [[nodiscard]] bool IsRunning();

    // SIGTERM, then waits (SIGKILL after 5 seconds). Answers the exit code, or 128 + the
    // signal that ended the process, or -1 when it never ran.
    int Stop();
    // SIGKILL, as a crash: the server gets no chance to finish anything.
    void Kill();

private:
    void Start();
    void WriteSettings() const;
    [[nodiscard]] std::vector<std::string> Arguments() const;
    void ReadPort();

    ServerProcessOptions options;
    std::filesystem::path folder;
    pid_t pid = -1;
    int outputPipe = -1;
    int port = 0;
    int exitCode = -1;
    std::string error;
};

}  // namespace Testing
