/*
 * Picks the platform kind at compile time and keeps it in one static value that Set can override
 * and Reset restores; both queries read that value, so an override reaches them alike.
 */
#include "ui/RuntimePlatform.h"

#include "platform/scene/ProcessState.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Ui {

namespace {

// Back to the start of a run: the platform a test set.
const bool processStateRegistered = Engine::ProcessState::Register(&RuntimePlatform::Reset);

}  // namespace

RuntimePlatform::Kind RuntimePlatform::current = RuntimePlatform::Built();

RuntimePlatform::Kind RuntimePlatform::Built() {
#if defined(__EMSCRIPTEN__)
    return Kind::Web;
#elif defined(__ANDROID__)
    return Kind::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    // TARGET_OS_IPHONE is 0 on macOS, so a Mac build falls through to Desktop.
    return Kind::IOS;
#else
    return Kind::Desktop;
#endif
}

RuntimePlatform::Kind RuntimePlatform::Current() {
    return current;
}

bool RuntimePlatform::IsMobile() {
    return current == Kind::Android || current == Kind::IOS;
}

void RuntimePlatform::Set(Kind kind) {
    current = kind;
}

void RuntimePlatform::Reset() {
    current = Built();
}

}  // namespace Ui
