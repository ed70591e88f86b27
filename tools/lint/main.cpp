// korvan-lint: checks the authored catalogue and room against the server's seed data and lists
// every fault by file and JSON path; exit code 0 when clean, 1 on any error, 2 on a bad command
// line.

#include <iostream>
#include <string>
#include <vector>

#include "LintCommandLine.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
    // The findings are the output; the engine's own chatter while the rules run is not, but an
    // error of its own is still shown.
    Engine::Log::SetEchoToStandardError(false);
    const int observer = Engine::Log::AddObserver([](const Engine::LogEntry& entry) {
        if (entry.level == Engine::LogLevel::Error)
            std::cerr << "korvan-lint: error: " << entry.text << "\n";
    });
    const int status = RunLint({argv + 1, argv + argc}, std::cout, std::cerr);
    Engine::Log::RemoveObserver(observer);
    return status;
}
