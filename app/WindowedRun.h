#pragma once
// The application in a desktop window: the window's renderer and input drive the world (after a
// robot script, when one is given, has furnished the room), frames follow the display's
// refresh, and closing the window ends the run.

struct AppOptions;

// The process exit code: 0 after the window was closed, 1 when no window could be opened or
// the robot script run first failed.
[[nodiscard]] int RunWindowed(const AppOptions& options);
