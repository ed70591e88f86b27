#include "platform/scene/ProcessState.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {

// A function-local list, so registrations from other files' static initialisers find it built.
std::vector<ProcessState::ResetFunction>& Resets() {
    static std::vector<ProcessState::ResetFunction> resets;
    return resets;
}

}  // namespace

bool ProcessState::Register(ResetFunction reset) {
    std::vector<ResetFunction>& resets = Resets();
    if (reset != nullptr && std::find(resets.begin(), resets.end(), reset) == resets.end())
        resets.push_back(reset);
    return true;
}

void ProcessState::ResetAll() {
    for (ResetFunction reset : Resets())
        reset();
}

}  // namespace Engine
