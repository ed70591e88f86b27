#pragma once
// A headless robot script: the screen it runs on and a list of steps, read from JSON and
// checked before anything runs. Input steps are queued for the next frame; "frames", "wait",
// "move" and "drag" run frames. Pointer positions are pixels from the bottom-left corner.
//
//     { "frameRate": 60, "screen": [1280, 720], "dpi": 96,
//       "steps": [
//         { "frames": 10 },
//         { "pointer": [640, 300] }, { "press": 0 }, { "frames": 1 },
//         { "spawn": "demo_sideboard" },
//         { "move": [500, 200], "frames": 12 }, { "release": 0 }, { "frames": 2 },
//         { "key": "Z", "with": ["LeftControl"] },
//         { "type": "dealer@example.com" },
//         { "screenshot": "room.png", "size": [1280, 720] },
//         { "order": { "country": 1, "drivers": 1, "faders": 1 } } ] }
//
// { "waitFor": "UI/start/country/panel", "timeout": 10 } runs frames until that object is shown
// (active, its widget faded in, and no window still fading), or fails after the timeout in real
// seconds: downloads take the time they take. { "screenshot": "start.png", "ui": true } takes the
// screen with the screens over the room. "order" prints the scene's order lines priced from the
// country's price list, downloaded from the configurator server; "drivers" and "faders" set the
// user's LED driver and fader counts first (left as they are when not given). "type" types its
// text into the selected text field as a keyboard's text input does (keys such as Enter are "key"
// steps). { "label": "UI/tools/measurer/top/label" } prints the text that label shows, as
// "label UI/tools/measurer/top/label: 80.00 cm". { "quit": true } ends the run there: a window
// closes instead of staying open for the user, and later steps are not run.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

enum class RobotStepKind {
    Frames,
    Wait,
    Pointer,
    Press,
    Release,
    Click,
    Move,
    Drag,
    Wheel,
    Key,
    KeyDown,
    KeyUp,
    Type,
    Spawn,
    Screenshot,
    Order,
    WaitFor,
    Label,
    Quit
};

// How long a "waitFor" step waits unless it says.
inline constexpr double kDefaultWaitForSeconds = 10;

struct RobotStep {
    RobotStepKind kind = RobotStepKind::Frames;
    // "steps[3]", for messages about this step while it runs.
    std::string path;
    // Frames, Move, Drag: frames to run.
    int frames = 1;
    // Wait: seconds; WaitFor: the real seconds it waits at most.
    double seconds = 0;
    // Pointer, Move, Drag: the target pixel; Wheel: the scroll amount.
    glm::vec2 point{0, 0};
    // Press, Release, Click, Drag.
    int button = 0;
    // Key, KeyDown, KeyUp: the key; Key: the keys held with it.
    Engine::Key key = Engine::Key::A;
    std::vector<Engine::Key> with;
    // Spawn: template name or resource key; Screenshot: file inside the output folder; Type: the
    // text; WaitFor, Label: the path of the object to wait for or to read
    // ("UI/start/country/panel").
    std::string text;
    // Screenshot.
    int width = 1280;
    int height = 720;
    int quality = 95;
    // Screenshot: the screen as the user sees it, the screens over the room, instead of the
    // main camera's picture.
    bool withUi = false;
    // Order: the country whose prices apply; the driver and fader counts, -1 to keep them.
    int country = 0;
    int drivers = -1;
    int faders = -1;
};

struct RobotScript {
    // The file it was read from, as given; messages start with it.
    std::string source;
    double frameRate = 60;
    int screenWidth = 1280;
    int screenHeight = 720;
    float dpi = 96;
    std::vector<RobotStep> steps;

    [[nodiscard]] double FrameTime() const { return 1.0 / frameRate; }
};

struct RobotScriptResult {
    std::optional<RobotScript> script;
    // "demo.json: steps[2].pointer: expected an array of two numbers, got a string".
    std::string error;

    explicit operator bool() const { return script.has_value(); }
};

// Reads and checks a script file; `source` names it in messages.
[[nodiscard]] RobotScriptResult ReadRobotScript(const std::string& path);
// The script a command line names, read before anything is built so that a typo costs no
// start-up: false, with the reason printed, when it cannot be used; none named leaves `script`
// empty.
[[nodiscard]] bool ReadScriptOption(const std::string& path, RobotScriptResult& script);
[[nodiscard]] RobotScriptResult ParseRobotScript(const std::string& text,
                                                 const std::string& source);
