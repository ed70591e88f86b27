#include "platform/host/NativeHostPage.h"
#include "platform/host/PosixProcessLauncher.h"
#include "platform/host/detail/PlatformHostPage.h"

// The desktop has no hosting page.
namespace Engine::detail {

HostPage& PlatformHostPage(HostPageService&) {
    static NativeHostPage native;
    return native;
}

void PlatformHostPageFrame(HostPageService&) {
    // The browsers the desktop page started are collected once they end, never waited for.
    PosixProcessLauncher::Shared().Reap();
}

}  // namespace Engine::detail
