/*
 * Turns the JSON text of a robot script into a RobotScript and checks all of it before a caller
 * gets a single step. Control goes down by nesting, from document to step to action to single
 * value, and the readers pass along the path that names a value in messages. The first bad value
 * throws a ScriptError, which ParseRobotScript catches and turns into one line of text, so a
 * caller gets either a full script or an error. One table of actions serves both to find a step's
 * action and to refuse members that do not belong to it.
 */
#include "RobotScript.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "AppOptions.h"
#include "platform/input/Utf8.h"
#include "platform/json/JsonKind.h"

namespace {

using Json = nlohmann::json;

// The limits are inclusive: ReadWhole accepts the bound itself, so a step of 1'000'000 frames
// passes and one of 1'000'001 is refused.
constexpr int kMaxFramesPerStep = 1'000'000;
constexpr int kMaxPictureSide = 8192;
constexpr int kMaxCountryId = 1'000'000;
constexpr int kMaxFittings = 999;

// Ends reading with a message about the value at `path`.
struct ScriptError {
    // Path from the top of the document, such as "steps[3].pointer". It is empty when the document
    // itself is at fault, and ParseRobotScript then leaves out the path and its colon.
    std::string path;
    std::string message;
};

// One row ties an action's JSON name to its kind. A new action needs a row here, a case in
// ReadAction for its value and a case in ScriptRunner::RunStep. An option listed here but not read
// in ReadAction would be accepted and then ignored.
struct ActionSpec {
    const char* name;
    RobotStepKind kind;
    // Members a step of this action may carry besides the action itself.
    std::initializer_list<const char*> options;
};

// "frames" is an action of its own and also an option of "move" and "drag". ReadStep settles that
// clash by comparing with this exact name, so renaming it here means changing it there too.
const ActionSpec kActions[] = {
    {"frames", RobotStepKind::Frames, {}},
    {"wait", RobotStepKind::Wait, {}},
    {"pointer", RobotStepKind::Pointer, {}},
    {"press", RobotStepKind::Press, {}},
    {"release", RobotStepKind::Release, {}},
    {"click", RobotStepKind::Click, {}},
    {"move", RobotStepKind::Move, {"frames"}},
    {"drag", RobotStepKind::Drag, {"frames", "button"}},
    {"wheel", RobotStepKind::Wheel, {}},
    {"key", RobotStepKind::Key, {"with"}},
    {"keyDown", RobotStepKind::KeyDown, {}},
    {"keyUp", RobotStepKind::KeyUp, {}},
    {"type", RobotStepKind::Type, {}},
    {"spawn", RobotStepKind::Spawn, {}},
    {"screenshot", RobotStepKind::Screenshot, {"size", "quality", "ui"}},
    {"waitFor", RobotStepKind::WaitFor, {"timeout"}},
    {"order", RobotStepKind::Order, {}},
    {"label", RobotStepKind::Label, {}},
    {"quit", RobotStepKind::Quit, {}},
};

[[nodiscard]] std::string ActionList() {
    std::string list;
    for (const ActionSpec& action : kActions) {
        // An empty list means this is the first name, so separators stand between names only:
        // "frames, wait, pointer".
        list += list.empty() ? "" : ", ";
        list += action.name;
    }
    return list;
}

[[nodiscard]] std::string Member(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// Streamed because std::to_string would print six decimals: 0.001 stays "0.001" and 3600 stays
// "3600".
[[nodiscard]] std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

double ReadNumber(const Json& value, const std::string& path, double min, double max) {
    if (!value.is_number())
        throw ScriptError{path, "expected a number, got " + Engine::JsonKind(value)};
    const double number = value.get<double>();
    // Both bounds are allowed. The test is written as a negation so that a NaN, which compares
    // false with everything, would be refused too.
    if (!(number >= min && number <= max))
        throw ScriptError{path, "expected a number from " + Number(min) + " to " + Number(max) +
                                    ", got " + Number(number)};
    return number;
}

int ReadWhole(const Json& value, const std::string& path, int min, int max) {
    const std::string expected =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!value.is_number())
        throw ScriptError{path, expected + ", got " + Engine::JsonKind(value)};
    const double number = value.get<double>();
    // 2.0 counts as whole, since its floor is 2.0, while 2.5 is refused. The range is tested on
    // the double before the cast because a value such as 1e12 does not fit an int and casting it
    // would be undefined.
    if (std::floor(number) != number || number < min || number > max)
        throw ScriptError{path, expected + ", got " + Number(number)};
    return static_cast<int>(number);
}

glm::vec2 ReadPoint(const Json& value, const std::string& path) {
    // The size is tested before the elements are indexed, so a shorter array ends in the message.
    // No range is checked: a point may be negative, which lets "wheel" scroll in both directions.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw ScriptError{
            path, "expected an array of two numbers, got " +
                      (value.is_array() ? "an array of " + std::to_string(value.size()) + " values"
                                        : Engine::JsonKind(value))};
    return {value[0].get<float>(), value[1].get<float>()};
}

// Writes straight into the caller's fields. If the height is bad the width is already set, but the
// throw discards the object being built. The lower bound of 1 keeps empty pictures and screens
// out.
void ReadSize(const Json& value, const std::string& path, int& width, int& height) {
    if (!value.is_array() || value.size() != 2)
        throw ScriptError{path, "expected [width, height], got " + Engine::JsonKind(value)};
    width = ReadWhole(value[0], path + "[0]", 1, kMaxPictureSide);
    height = ReadWhole(value[1], path + "[1]", 1, kMaxPictureSide);
}

std::string ReadText(const Json& value, const std::string& path) {
    // The type is tested before the text is fetched: get on a value of another type throws the
    // library's own exception, and ParseRobotScript catches only ScriptError around the readers.
    if (!value.is_string() || value.get<std::string>().empty())
        throw ScriptError{path, "expected a non-empty string, got " +
                                    (value.is_string() ? "an empty one" : Engine::JsonKind(value))};
    return value.get<std::string>();
}

Engine::Key ReadKey(const Json& value, const std::string& path) {
    const std::string name = ReadText(value, path);
    const std::optional<Engine::Key> key = Engine::KeyFromName(name);
    if (!key)
        throw ScriptError{path, "unknown key \"" + name + "\" (keys are named like \"Z\", " +
                                    "\"LeftControl\", \"Delete\", \"F5\")"};
    return *key;
}

// What a keyboard types: line breaks, tabs and the like are keys ("key" steps), never text.
std::string ReadTypedText(const Json& value, const std::string& path) {
    const std::string text = ReadText(value, path);
    if (Engine::HoldsControlCharacter(text))
        throw ScriptError{path,
                          "holds a control character; type text only and press keys such "
                          "as Enter or Tab with a \"key\" step"};
    return text;
}

// Screenshots land inside the output folder, whatever the script says.
std::string ReadPicturePath(const Json& value, const std::string& path) {
    const std::string text = ReadText(value, path);
    const std::filesystem::path file(text);
    for (const std::filesystem::path& part : file) {
        // Compared part by part, so "a/../b.png" is refused while a name that merely contains two
        // dots, like "a..b.png", passes.
        if (part == "..")
            throw ScriptError{path, "\"" + text + "\" leaves the output folder; use a path " +
                                        "inside it, without \"..\""};
    }
    // ScriptRunner joins this path to the output folder with the / operator, and an absolute
    // right-hand side would replace the folder. The two root tests add Windows forms that are not
    // absolute: "C:a.png" has a root name and "/a.png" a root directory.
    if (file.is_absolute() || file.has_root_name() || file.has_root_directory())
        throw ScriptError{path,
                          "\"" + text + "\" is absolute; use a path inside the output " + "folder"};
    // The comparison is exact, so ".PNG" is refused. A file called just ".png" has no extension
    // for std::filesystem and fails too.
    const std::string extension = file.extension().string();
    if (extension != ".png" && extension != ".jpg" && extension != ".jpeg")
        throw ScriptError{path, "\"" + text + "\" must end in .png, .jpg or .jpeg"};
    return text;
}

void ReadOrder(const Json& value, const std::string& path, RobotStep& out) {
    if (!value.is_object())
        throw ScriptError{
            path, "expected an object like {\"country\": 1}, got " + Engine::JsonKind(value)};
    for (const auto& [name, member] : value.items()) {
        const std::string at = Member(path, name);
        if (name == "country")
            out.country = ReadWhole(member, at, 1, kMaxCountryId);
        else if (name == "drivers")
            out.drivers = ReadWhole(member, at, 0, kMaxFittings);
        else if (name == "faders")
            out.faders = ReadWhole(member, at, 0, kMaxFittings);
        else
            throw ScriptError{at, "is not a member of an order (country, drivers, faders)"};
    }
    // ReadWhole lets no country below 1 through, so the 0 that RobotStep starts with still means
    // "not given" here.
    if (out.country == 0)
        throw ScriptError{path,
                          "has no \"country\": say whose prices apply, like {\"country\": 1}"};
    // Compared only when the step gives a driver count, because with drivers at -1 the count in
    // force is not known here. {"drivers": 2, "faders": 3} is refused; {"drivers": 2} passes,
    // since faders stays -1.
    if (out.drivers >= 0 && out.faders > out.drivers)
        throw ScriptError{Member(path, "faders"), "expected at most as many faders as drivers (" +
                                                      std::to_string(out.drivers) + "), got " +
                                                      std::to_string(out.faders)};
}

void ReadAction(const ActionSpec& action, const Json& step, RobotStep& out) {
    const std::string at = Member(out.path, action.name);
    const Json& value = step.at(action.name);
    switch (action.kind) {
        case RobotStepKind::Frames:
            out.frames = ReadWhole(value, at, 1, kMaxFramesPerStep);
            break;
        case RobotStepKind::Wait:
            out.seconds = ReadNumber(value, at, 0.001, 3600);
            break;
        case RobotStepKind::Pointer:
        case RobotStepKind::Move:
        case RobotStepKind::Drag:
        case RobotStepKind::Wheel:
            out.point = ReadPoint(value, at);
            break;
        case RobotStepKind::Press:
        case RobotStepKind::Release:
        case RobotStepKind::Click:
            out.button = ReadWhole(value, at, 0, 2);
            break;
        case RobotStepKind::Key:
        case RobotStepKind::KeyDown:
        case RobotStepKind::KeyUp:
            out.key = ReadKey(value, at);
            break;
        case RobotStepKind::Type:
            out.text = ReadTypedText(value, at);
            break;
        case RobotStepKind::Spawn:
        case RobotStepKind::Label:
            out.text = ReadText(value, at);
            break;
        case RobotStepKind::Screenshot:
            out.text = ReadPicturePath(value, at);
            break;
        case RobotStepKind::WaitFor:
            out.text = ReadText(value, at);
            // RobotStep starts seconds at 0, which would let the runner give up after its first
            // look, so the default is set before the optional timeout replaces it.
            out.seconds = kDefaultWaitForSeconds;
            if (step.contains("timeout"))
                out.seconds = ReadNumber(step["timeout"], Member(out.path, "timeout"), 0.001, 600);
            break;
        case RobotStepKind::Order:
            ReadOrder(value, at, out);
            break;
        case RobotStepKind::Quit:
            // False is refused along with other types, so a quit step that reaches the runner
            // carries no condition to test.
            if (!value.is_boolean() || !value.get<bool>())
                throw ScriptError{at, "expected true, got " + Engine::JsonKind(value)};
            break;
    }
    // In a "frames" step this member is the action's value and was read above. A "move" or "drag"
    // without it keeps the 1 of RobotStep and reaches its target in a single frame.
    if (step.contains("frames") && action.kind != RobotStepKind::Frames)
        out.frames = ReadWhole(step["frames"], Member(out.path, "frames"), 1, kMaxFramesPerStep);
    if (step.contains("button"))
        out.button = ReadWhole(step["button"], Member(out.path, "button"), 0, 2);
    if (step.contains("size"))
        ReadSize(step["size"], Member(out.path, "size"), out.width, out.height);
    if (step.contains("quality"))
        out.quality = ReadWhole(step["quality"], Member(out.path, "quality"), 1, 100);
    if (step.contains("ui")) {
        const Json& ui = step["ui"];
        if (!ui.is_boolean())
            throw ScriptError{Member(out.path, "ui"),
                              "expected true or false, got " + Engine::JsonKind(ui)};
        out.withUi = ui.get<bool>();
        // Such a picture takes its size from the script's "screen", so a size given here would
        // have no effect. "ui": false together with a size is accepted.
        if (out.withUi && step.contains("size"))
            throw ScriptError{Member(out.path, "size"),
                              "a screenshot with the screens (\"ui\": true) is of the script's "
                              "screen; leave out \"size\""};
    }
    if (step.contains("with")) {
        const Json& held = step["with"];
        const std::string withPath = Member(out.path, "with");
        // An empty array is accepted and holds no extra key. Messages name a key by its index,
        // such as "steps[4].with[1]".
        if (!held.is_array())
            throw ScriptError{withPath,
                              "expected an array of key names, got " + Engine::JsonKind(held)};
        for (std::size_t i = 0; i < held.size(); ++i)
            out.with.push_back(ReadKey(held[i], withPath + "[" + std::to_string(i) + "]"));
    }
}

RobotStep ReadStep(const Json& step, const std::string& path) {
    if (!step.is_object())
        throw ScriptError{path,
                          "expected an object with one action, got " + Engine::JsonKind(step)};
    const ActionSpec* found = nullptr;
    for (const ActionSpec& action : kActions) {
        if (!step.contains(action.name))
            continue;
        // "frames" is also an option of the gliding actions.
        if (found != nullptr && std::string_view(action.name) == "frames")
            continue;
        // A "frames" found earlier gives way to the next action: {"frames": 12, "move": [5, 5]}
        // first finds "frames" and then ends as a move. {"press": 0, "click": 0} stops here.
        if (found != nullptr && std::string_view(found->name) != "frames")
            throw ScriptError{path, "has two actions, \"" + std::string(found->name) + "\" and \"" +
                                        action.name + "\"; use one step each"};
        found = &action;
    }
    if (found == nullptr)
        throw ScriptError{path, "has no action; expected one of " + ActionList()};
    // Also settles what the search above let through: {"frames": 5, "click": 0} ends as a click,
    // "frames" is not among the options of a click, and so the message names that member.
    for (const auto& [name, value] : step.items()) {
        (void)value;
        bool known = name == found->name;
        for (const char* option : found->options)
            known = known || name == option;
        if (!known)
            throw ScriptError{Member(path, name),
                              "is not a member of a \"" + std::string(found->name) + "\" step"};
    }
    RobotStep out;
    out.kind = found->kind;
    // Has to be set before ReadAction, which builds the paths in its messages from it.
    out.path = path;
    ReadAction(*found, step, out);
    return out;
}

RobotScript ReadScript(const Json& document, const std::string& source) {
    if (!document.is_object())
        throw ScriptError{"",
                          "expected an object with \"steps\", got " + Engine::JsonKind(document)};
    RobotScript script;
    script.source = source;
    // Members left out keep the defaults of RobotScript. "steps" is let through here and read
    // after the loop, so a mistake in the settings is reported before one in the steps.
    for (const auto& [name, value] : document.items()) {
        if (name == "frameRate") {
            // The lower bound of 1 also keeps RobotScript::FrameTime from dividing by zero.
            script.frameRate = ReadNumber(value, name, 1, 1000);
        } else if (name == "screen") {
            ReadSize(value, name, script.screenWidth, script.screenHeight);
        } else if (name == "dpi") {
            script.dpi = static_cast<float>(ReadNumber(value, name, 1, 2000));
        } else if (name != "steps") {
            throw ScriptError{name, "is not a member of a script (frameRate, screen, dpi, steps)"};
        }
    }
    // On a const JSON object the lookup with [] requires the member to exist, so this test has to
    // come before it.
    if (!document.contains("steps"))
        throw ScriptError{"", "has no \"steps\""};
    const Json& steps = document["steps"];
    if (!steps.is_array())
        throw ScriptError{"steps", "expected an array of steps, got " + Engine::JsonKind(steps)};
    for (std::size_t i = 0; i < steps.size(); ++i)
        script.steps.push_back(ReadStep(steps[i], "steps[" + std::to_string(i) + "]"));
    return script;
}

}  // namespace

RobotScriptResult ParseRobotScript(const std::string& text, const std::string& source) {
    RobotScriptResult result;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        result.error = source + ": not valid JSON: " + error.what();
        return result;
    }
    try {
        // The script is assigned only after ReadScript has returned, so a throw halfway leaves it
        // empty and the result tests false.
        result.script = ReadScript(document, source);
    } catch (const ScriptError& error) {
        result.error =
            source + ": " + (error.path.empty() ? "" : error.path + ": ") + error.message;
    }
    return result;
}

RobotScriptResult ReadRobotScript(const std::string& path) {
    // Binary mode hands the parser the bytes as they are in the file, without changing line ends
    // on Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        RobotScriptResult result;
        result.error = path + ": cannot read the script file";
        return result;
    }
    std::ostringstream text;
    // An empty file gives an empty string, which the parser then reports as invalid JSON and not
    // as a file that cannot be read.
    text << file.rdbuf();
    return ParseRobotScript(text.str(), path);
}

bool ReadScriptOption(const std::string& path, RobotScriptResult& script) {
    if (path.empty())
        return true;
    script = ReadRobotScript(path);
    // On failure `script` keeps the error text that is printed here, and holds no script.
    if (!script) {
        std::cerr << kAppName << ": " << script.error << "\n";
        return false;
    }
    return true;
}
