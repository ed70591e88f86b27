#pragma once
// Starts programs with posix_spawnp in a session of their own (the browser outlives the
// application and its terminal's Ctrl+C) and never waits for them: Reap, called every frame,
// collects the ones that ended so that none stays behind as a zombie.

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/host/ProcessLauncher.h"

namespace Engine {

class PosixProcessLauncher final : public ProcessLauncher {
public:
    // The one the desktop's hosting page uses; the hosting-page service reaps it every frame.
    [[nodiscard]] static PosixProcessLauncher& Shared();

    [[nodiscard]] std::string Launch(const std::vector<std::string>& argv) override;
    // Collects the started programs that ended, without waiting for the others.
    void Reap();
    // Started and not yet collected.
    [[nodiscard]] std::size_t GetRunningCount() const { return running.size(); }

private:
    std::vector<pid_t> running;
};

}  // namespace Engine
