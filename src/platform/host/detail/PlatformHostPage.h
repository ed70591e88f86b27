#pragma once
// The page a run has when none is installed, and its share of each frame: the desktop's (no
// page; the link opener's ended processes collected) or the browser's (the page's calls that
// arrived between frames delivered to `service`).

namespace Engine {

class HostPage;
class HostPageService;

namespace detail {

[[nodiscard]] HostPage& PlatformHostPage(HostPageService& service);
void PlatformHostPageFrame(HostPageService& service);

}  // namespace detail
}  // namespace Engine
