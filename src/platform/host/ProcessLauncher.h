#pragma once
// Starts a helper program of the desktop (the link opener) and returns at once; tests put one
// in that records what would have run.

#include <string>
#include <vector>

namespace Engine {

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Runs argv[0], looked up on the PATH, with the rest as its arguments, each passed as it is
    // (no shell reads them). Empty when it started, else why it did not.
    [[nodiscard]] virtual std::string Launch(const std::vector<std::string>& argv) = 0;
};

}  // namespace Engine
