#pragma once
// --print-markers: the printable sheet of every AR marker the room data defines, so a dealer can
// print the markers of the series they sell and try AR mode.

struct AppOptions;

// 0 when every sheet was written, 1 otherwise (the reason on standard error).
int PrintMarkers(const AppOptions& options);
