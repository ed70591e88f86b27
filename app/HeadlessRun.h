#pragma once
// The application without a display: the GL ES renderer through EGL's surfaceless platform,
// scripted input, and either a robot script or a fixed number of frames.

struct AppOptions;

// The process exit code: 0 when everything ran, 1 when the script or the world failed.
[[nodiscard]] int RunHeadless(const AppOptions& options);
