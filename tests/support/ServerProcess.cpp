/*
 * Runs a server as a child process for a test. The constructor calls Start(), which makes a
 * private folder, writes the settings file there, spawns the binary with its standard output on a
 * pipe and its standard error in a file, and leaves it to ReadPort() to learn the port from the
 * first line printed. A failed step puts its reason in error and leaves port at 0, which is how
 * IsStarted() tells failure. A pid above 0 means a child that has not been reaped; Stop(), Kill()
 * and IsRunning() set it back to -1 once they have collected the exit status.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace Testing {
namespace {

// ReadPort() expects the output to begin with exactly this text and the port number to follow at
// once, so it has to change together with the server's message.
constexpr std::string_view readyText = "korvan-server listening on http://127.0.0.1:";

// Escapes quotes and backslashes only: a"b becomes "a\"b". Settings texts must therefore hold no
// line breaks or other control characters.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::filesystem::path MakeTemporaryFolder() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string, and
    // afterwards it holds the name of the folder made. An empty path tells Start() that this
    // failed.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvan-server-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// The child's environment: ours without KORVAN_* settings overrides.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // 7 is the length of "KORVAN_" with its underscore: KORVAN_X=1 is left out, KORVANX=1 is
        // passed on.
        if (std::strncmp(*entry, "KORVAN_", 7) != 0) {
            variables.emplace_back(*entry);
        }
    }
    return variables;
}

// Builds the null-terminated array that posix_spawn takes. The pointers lead into the strings of
// texts, so that vector must stay alive and unchanged while the array is in use.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// The parameter hides the member of the same name and has been moved from by the time the body
// runs. Start() reads the member, so it sees the full options.
ServerProcess::ServerProcess(ServerProcessOptions options) : options(std::move(options)) {
    // Writing to a server that has just gone must fail the write, not end the test binary.
    signal(SIGPIPE, SIG_IGN);
    Start();
}

ServerProcess::~ServerProcess() {
    // The child goes first, as it may still be writing to the pipe and the folder. After an
    // earlier Stop() or Kill() this call does nothing but answer the stored exit code.
    Stop();
    if (outputPipe >= 0) {
        close(outputPipe);
    }
    // Removal errors are dropped, since a destructor must not throw. The folder is empty when
    // Start() could not create it.
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string ServerProcess::BaseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

std::string ServerProcess::StandardError() const {
    std::ifstream stream(folder / "stderr.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

void ServerProcess::WriteSettings() const {
    std::ofstream settings(folder / "settings.json");
    // The first entry has no comma before it and each later one brings its own, so the JSON stays
    // valid with no extra settings at all. The stream closes as the method returns, so the file is
    // complete before the server starts.
    settings << "{\n  \"requestSecret\": " << JsonString(options.requestSecret)
             << ",\n  \"dynamicVariableAddress\": "
             << JsonString("http://127.0.0.1" + options.dynamicVariablePath)
             << ",\n  \"dynamicVariableSecret\": " << JsonString(options.dynamicVariableSecret)
             << ",\n  \"dynamicVariableHashMethod\": "
             << JsonString(options.dynamicVariableHashMethod);
    for (const auto& [key, value] : options.extraSettings) {
        settings << ",\n  " << JsonString(key) << ": " << JsonString(value);
    }
    settings << "\n}\n";
}

std::vector<std::string> ServerProcess::Arguments() const {
    // By convention the first argument is the program itself. Port 0 lets the system pick a free
    // port, so tests can run side by side; ReadPort() finds out which one it was.
    std::vector<std::string> arguments = {options.binary,
                                          "--data",
                                          options.dataFolder,
                                          "--db",
                                          Database(),
                                          "--outbox",
                                          OutboxFolder().string(),
                                          "--settings",
                                          (folder / "settings.json").string(),
                                          "--port",
                                          "0"};
    arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
    return arguments;
}

void ServerProcess::Start() {
    folder = MakeTemporaryFolder();
    if (folder.empty()) {
        error = "ServerProcess: cannot create a temporary folder";
        return;
    }
    WriteSettings();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = "ServerProcess: cannot create a pipe";
        return;
    }
    std::vector<std::string> arguments = Arguments();
    std::vector<std::string> environment = ChildEnvironment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child, in the order they are added: standard output becomes the
    // pipe's write end, the unused read end is closed, and standard error goes to the file that
    // StandardError() reads.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const std::string errorFile = (folder / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid, options.binary.c_str(), &actions, nullptr,
                                    Pointers(arguments).data(), Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go, or read() in ReadPort() would never report the end of
    // output when the server dies early.
    close(pipeEnds[1]);
    outputPipe = pipeEnds[0];
    // posix_spawn returns the error number instead of setting errno. The value of pid is
    // unspecified after a failure, so it is set back to -1 to keep Stop() from signalling some
    // other process.
    if (spawned != 0) {
        pid = -1;
        error = "ServerProcess: cannot start " + options.binary + ": " + std::strerror(spawned);
        return;
    }
    ReadPort();
}

void ServerProcess::ReadPort() {
    const auto deadline = std::chrono::steady_clock::now() + options.startTimeout;
    std::string output;
    // The line may arrive in pieces, and stopping before its end could cut the port short: 49
    // instead of 49152.
    while (output.find('\n') == std::string::npos) {
        // The time left is worked out anew on each pass, so output that trickles in cannot stretch
        // the time-out: with 10000 ms allowed and 4000 gone, poll waits 6000 at most.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{outputPipe, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            error = "ServerProcess: no \"listening\" line within the start time-out";
            break;
        }
        char buffer[256];
        const ssize_t size = read(outputPipe, buffer, sizeof buffer);
        if (size <= 0) {
            error = "ServerProcess: the server ended before it was listening";
            break;
        }
        output.append(buffer, static_cast<std::size_t>(size));
    }
    if (error.empty() && output.rfind(readyText, 0) == 0) {
        // atoi stops at the first character that is not a digit, so whatever follows the port on
        // the line does no harm.
        port = std::atoi(output.c_str() + readyText.size());
    }
    // Catches all failures at once: a time-out, an early end, a first line of another form and a
    // port that is no number. The server's own log is added because it usually holds the real
    // cause.
    if (port <= 0) {
        error = (error.empty() ? "ServerProcess: unexpected output: " + output : error) +
                "\nstandard error:\n" + StandardError();
    }
}

namespace {

int ExitCode(int status) {
    // A normal exit gives its own code; a signal gives 128 plus its number, so SIGKILL (9) becomes
    // 137 and SIGTERM (15) becomes 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

bool ServerProcess::IsRunning() {
    if (pid <= 0) {
        return false;
    }
    int status = 0;
    // WNOHANG makes waitpid return at once, with 0 while the child runs. Once it has ended, this
    // call reaps it, so the status must be kept here for a later Stop() to answer.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        exitCode = ExitCode(status);
        return false;
    }
    return true;
}

int ServerProcess::Stop() {
    // This guard matters: with a pid of -1, kill would signal every process we are allowed to
    // signal.
    if (pid <= 0) {
        return exitCode;
    }
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Polls every 10 ms so that the deadline can be checked between tries; the blocking wait comes
    // only after SIGKILL, which a process cannot ignore.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
    port = 0;
    exitCode = ExitCode(status);
    return exitCode;
}

void ServerProcess::Kill() {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    port = 0;
    exitCode = ExitCode(status);
}

}  // namespace Testing
