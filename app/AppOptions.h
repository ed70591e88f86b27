#pragma once
// The command line of korvan-configurator: windowed by default, or headless for a fixed number
// of frames or a robot script, with the settings file and the authored data folder to use.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the application names itself in front of its messages.
inline constexpr const char* kAppName = "korvan-configurator";

struct AppOptions {
    bool headless = false;
    // A robot script to replay; in a window the user takes over when it has run.
    std::string scriptPath;
    // Where screenshots of the script go.
    std::string outFolder = "out";
    // Headless without a script: how many frames to run.
    int frames = 0;
    // None: the file named by KORVAN_SETTINGS_FILE, else config/korvan.settings.json.
    std::optional<std::string> settingsFile;
    // The authored data: its catalogue/, room/ and ui/ folders.
    std::string assetsFolder = "assets";
    // The dealer whose catalogue to show, as a hosting page's address names it ("dealer=ID");
    // empty: the country's dealer.
    std::string dealerId;
    // The stored scene to open, as a hosting page's address names it ("id=ID"); empty: none.
    std::string sceneId;
    bool help = false;
};

struct AppOptionsResult {
    AppOptions options;
    // Set when the command line cannot be used; the usage text follows it on the terminal.
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

[[nodiscard]] AppOptionsResult ParseAppOptions(const std::vector<std::string_view>& arguments);
[[nodiscard]] std::string AppUsage();
