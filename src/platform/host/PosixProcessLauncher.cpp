/*
 * Turns an argument list into a child process and remembers its id until the child has ended.
 * Launch adds to `running` only after a successful spawn; Reap polls those ids and drops the
 * finished ones, so the list shrinks only there.
 */
#include "platform/host/PosixProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace Engine {

PosixProcessLauncher& PosixProcessLauncher::Shared() {
    static PosixProcessLauncher shared;
    return shared;
}

std::string PosixProcessLauncher::Launch(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return "no program to run";
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        // Borrows from argv, which outlives the spawn call; the cast only satisfies the char*
        // signature.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
#ifdef POSIX_SPAWN_SETSID
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#endif
    pid_t child = 0;
    // The error number is the return value itself, not errno.
    const int failed =
        posix_spawnp(&child, arguments[0], nullptr, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        return std::strerror(failed);
    }
    running.push_back(child);
    return {};
}

void PosixProcessLauncher::Reap() {
    for (auto it = running.begin(); it != running.end();) {
        int status = 0;
        // With WNOHANG a child that still runs gives 0, so its id is kept.
        const pid_t result = waitpid(*it, &status, WNOHANG);
        // -1: someone else collected it already; there is nothing left to wait for.
        if (result == *it || (result < 0 && errno != EINTR)) {
            it = running.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
