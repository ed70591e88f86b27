/*
 * Checks how JSON robot scripts are parsed and how a parsed script drives text entry in a running
 * app world. Parsing is covered from text alone: one script that must be accepted, a table of
 * scripts that must be refused with exact messages, and input that cannot be read or is not JSON.
 * The last test goes end to end: parsed steps go to a ScriptRunner, which shares a ScriptedInput
 * with the world, and the text field's final state is compared. A result has to be tested for
 * success before its script is dereferenced, and the message is in its error member.
 */
#include "RobotScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

namespace {

// One script exercises many step forms together, so the checks below depend on position: inserting
// a step shifts the indexes after it, the count of 17 and the expected path "steps[9]".
TEST(RobotScriptTest, ReadsEveryActionWithItsOptionsAndDefaults) {
    const RobotScriptResult read = ParseRobotScript(R"({
        "frameRate": 30, "screen": [800, 600], "dpi": 120,
        "steps": [
            { "frames": 4 },
            { "wait": 0.5 },
            { "pointer": [10, 20.5] },
            { "drag": [300, 200], "frames": 8, "button": 1 },
            { "move": [5, 6] },
            { "key": "z", "with": ["LeftControl", "LeftShift"] },
            { "type": "dealer@example.com, Købmagergade 5 €" },
            { "spawn": "nordvik_cabinet_80" },
            { "screenshot": "a/b.jpg", "size": [640, 360], "quality": 80 },
            { "screenshot": "c.png" },
            { "order": { "country": 2, "drivers": 3, "faders": 1 } },
            { "order": { "country": 1 } },
            { "waitFor": "UI/start/country/panel", "timeout": 2.5 },
            { "waitFor": "UI/series_menu/panel" },
            { "screenshot": "screen.png", "ui": true },
            { "label": "UI/tools/measurer/top/label" },
            { "quit": true } ] })",
                                                    "ok.json");
    // ASSERT rather than EXPECT, because the next line dereferences the script, which a refused
    // parse would not provide.
    ASSERT_TRUE(read) << read.error;
    const RobotScript& script = *read.script;
    // The script gives a rate but FrameTime is its inverse in seconds: 30 frames per second
    // becomes about 0.0333.
    EXPECT_DOUBLE_EQ(script.FrameTime(), 1.0 / 30.0);
    EXPECT_EQ(script.screenWidth, 800);
    EXPECT_EQ(script.screenHeight, 600);
    EXPECT_FLOAT_EQ(script.dpi, 120);
    // Stops the test here on a wrong count, since the indexing below would otherwise run past the
    // end of the vector.
    ASSERT_EQ(script.steps.size(), 17u);

    EXPECT_EQ(script.steps[0].frames, 4);
    EXPECT_DOUBLE_EQ(script.steps[1].seconds, 0.5);
    // Coordinates may be fractional. 20.5 has an exact binary form, so plain equality is reliable
    // here.
    EXPECT_EQ(script.steps[2].point, glm::vec2(10, 20.5f));
    const RobotStep& drag = script.steps[3];
    EXPECT_EQ(drag.kind, RobotStepKind::Drag);
    EXPECT_EQ(drag.point, glm::vec2(300, 200));
    // The same field holds the count of a "frames" step and the "frames" option of a drag, so
    // steps[0] and steps[3] are both read through it.
    EXPECT_EQ(drag.frames, 8);
    EXPECT_EQ(drag.button, 1);
    EXPECT_EQ(script.steps[4].frames, 1) << "a glide without frames takes one";
    const RobotStep& key = script.steps[5];
    EXPECT_EQ(key.key, Engine::Key::Z) << "key names ignore case";
    // Compares as a vector, so the modifiers must keep the order in which the script lists them.
    EXPECT_EQ(key.with,
              (std::vector<Engine::Key>{Engine::Key::LeftControl, Engine::Key::LeftShift}));
    EXPECT_EQ(script.steps[6].kind, RobotStepKind::Type);
    // The ø and € take several bytes in UTF-8; the comparison is byte for byte, so the parser must
    // pass them through unchanged.
    EXPECT_EQ(script.steps[6].text, "dealer@example.com, Købmagergade 5 €");
    EXPECT_EQ(script.steps[7].text, "nordvik_cabinet_80");
    const RobotStep& jpg = script.steps[8];
    // The step's main string is kept in text whatever the action: typed characters, a spawn id, a
    // screenshot file or an object path.
    EXPECT_EQ(jpg.text, "a/b.jpg");
    EXPECT_EQ(jpg.width, 640);
    EXPECT_EQ(jpg.height, 360);
    EXPECT_EQ(jpg.quality, 80);
    const RobotStep& png = script.steps[9];
    // Without "size" a screenshot falls back to 1280 by 720, not to the script's own 800 by 600
    // screen.
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    // The path is the step's zero-based place in the JSON, in the same form that the error
    // messages use.
    EXPECT_EQ(png.path, "steps[9]");
    const RobotStep& order = script.steps[10];
    EXPECT_EQ(order.kind, RobotStepKind::Order);
    EXPECT_EQ(order.country, 2);
    EXPECT_EQ(order.drivers, 3);
    EXPECT_EQ(order.faders, 1);
    // -1 can stand for "not given" because a script cannot supply it: the parser refuses counts
    // below 0, as the table of bad scripts shows.
    EXPECT_EQ(script.steps[11].drivers, -1) << "counts not given are left as they are";
    EXPECT_EQ(script.steps[11].faders, -1);
    const RobotStep& waitFor = script.steps[12];
    EXPECT_EQ(waitFor.kind, RobotStepKind::WaitFor);
    EXPECT_EQ(waitFor.text, "UI/start/country/panel");
    // A waitFor keeps its timeout in seconds, the field that a plain "wait" uses for its duration.
    EXPECT_DOUBLE_EQ(waitFor.seconds, 2.5);
    EXPECT_DOUBLE_EQ(script.steps[13].seconds, kDefaultWaitForSeconds);
    EXPECT_TRUE(script.steps[14].withUi);
    EXPECT_FALSE(png.withUi) << "a screenshot is the main camera's picture unless it says";
    EXPECT_EQ(script.steps[15].kind, RobotStepKind::Label);
    EXPECT_EQ(script.steps[15].text, "UI/tools/measurer/top/label");
    EXPECT_EQ(script.steps[16].kind, RobotStepKind::Quit);
}

// One row of the table: a script and the complete message it must produce.
struct BadScript {
    const char* text;
    // Compared in full, so rewording a parser message or adding an action to its list means
    // updating the rows that quote it.
    const char* error;
};

TEST(RobotScriptTest, ABadScriptIsRefusedNamingTheFileAndTheJsonPath) {
    // Apart from the first few rows, about the script as a whole, a row breaks one rule inside a
    // step. Note that "frames" is an action by itself but an option elsewhere: beside "press" it
    // is reported as a foreign member, while "press" with "release" counts as two actions. Ranges
    // are probed just outside their limits, such as button 3 where 0 to 2 is allowed. Some rules
    // span members: 2 faders with 1 driver is refused, and the message quotes the limit of 1. In
    // the raw strings, \n is a JSON escape that becomes a control character only once parsed.
    const BadScript cases[] = {
        {R"([1, 2])", R"(bad.json: expected an object with "steps", got an array)"},
        {R"({ "frameRate": 60 })", R"(bad.json: has no "steps")"},
        {R"({ "steps": {} })", "bad.json: steps: expected an array of steps, got an object"},
        {R"({ "speed": 2, "steps": [] })",
         "bad.json: speed: is not a member of a script (frameRate, screen, dpi, steps)"},
        {R"({ "screen": [1280, 0], "steps": [] })",
         "bad.json: screen[1]: expected a whole number from 1 to 8192, got 0"},
        {R"({ "steps": [ { "frames": 2 }, 7 ] })",
         "bad.json: steps[1]: expected an object with one action, got an integer"},
        {R"({ "steps": [ { "jump": 1 } ] })",
         "bad.json: steps[0]: has no action; expected one of frames, wait, pointer, press, "
         "release, click, move, drag, wheel, key, keyDown, keyUp, type, spawn, screenshot, "
         "waitFor, "
         "order, label, quit"},
        {R"({ "steps": [ { "press": 0, "release": 0 } ] })",
         R"(bad.json: steps[0]: has two actions, "press" and "release"; use one step each)"},
        {R"({ "steps": [ { "frames": 1.5 } ] })",
         "bad.json: steps[0].frames: expected a whole number from 1 to 1000000, got 1.5"},
        {R"({ "steps": [ { "pointer": "centre" } ] })",
         "bad.json: steps[0].pointer: expected an array of two numbers, got a string"},
        {R"({ "steps": [ { "move": [1, 2, 3] } ] })",
         "bad.json: steps[0].move: expected an array of two numbers, got an array of 3 values"},
        {R"({ "steps": [ { "press": 3 } ] })",
         "bad.json: steps[0].press: expected a whole number from 0 to 2, got 3"},
        {R"({ "steps": [ { "press": 0, "frames": 2 } ] })",
         R"(bad.json: steps[0].frames: is not a member of a "press" step)"},
        {R"({ "steps": [ { "key": "Z", "with": ["Ctrl"] } ] })",
         R"(bad.json: steps[0].with[0]: unknown key "Ctrl" (keys are named like "Z", "LeftControl", "Delete", "F5"))"},
        {R"({ "steps": [ { "type": 42 } ] })",
         "bad.json: steps[0].type: expected a non-empty string, got an integer"},
        {R"({ "steps": [ { "type": "" } ] })",
         "bad.json: steps[0].type: expected a non-empty string, got an empty one"},
        {R"({ "steps": [ { "type": "first line\nsecond" } ] })",
         R"(bad.json: steps[0].type: holds a control character; type text only and press keys such as Enter or Tab with a "key" step)"},
        {R"({ "steps": [ { "type": "a", "with": ["LeftShift"] } ] })",
         R"(bad.json: steps[0].with: is not a member of a "type" step)"},
        {R"({ "steps": [ { "spawn": "" } ] })",
         "bad.json: steps[0].spawn: expected a non-empty string, got an empty one"},
        {R"({ "steps": [ { "screenshot": "../room.png" } ] })",
         R"(bad.json: steps[0].screenshot: "../room.png" leaves the output folder; use a path inside it, without "..")"},
        {R"({ "steps": [ { "screenshot": "/tmp/room.png" } ] })",
         R"(bad.json: steps[0].screenshot: "/tmp/room.png" is absolute; use a path inside the output folder)"},
        {R"({ "steps": [ { "screenshot": "room.bmp" } ] })",
         R"(bad.json: steps[0].screenshot: "room.bmp" must end in .png, .jpg or .jpeg)"},
        {R"({ "steps": [ { "screenshot": "a.png", "quality": 0 } ] })",
         "bad.json: steps[0].quality: expected a whole number from 1 to 100, got 0"},
        {R"({ "steps": [ { "screenshot": "a.png", "ui": 1 } ] })",
         "bad.json: steps[0].ui: expected true or false, got an integer"},
        {R"({ "steps": [ { "screenshot": "a.png", "ui": true, "size": [640, 360] } ] })",
         R"(bad.json: steps[0].size: a screenshot with the screens ("ui": true) is of the script's screen; leave out "size")"},
        {R"({ "steps": [ { "waitFor": "" } ] })",
         "bad.json: steps[0].waitFor: expected a non-empty string, got an empty one"},
        {R"({ "steps": [ { "waitFor": "UI/start", "timeout": 0 } ] })",
         "bad.json: steps[0].timeout: expected a number from 0.001 to 600, got 0"},
        {R"({ "steps": [ { "quit": false } ] })",
         "bad.json: steps[0].quit: expected true, got a boolean"},
        {R"({ "steps": [ { "order": 1 } ] })",
         R"(bad.json: steps[0].order: expected an object like {"country": 1}, got an integer)"},
        {R"({ "steps": [ { "order": { "drivers": 1 } } ] })",
         R"(bad.json: steps[0].order: has no "country": say whose prices apply, like {"country": 1})"},
        {R"({ "steps": [ { "order": { "country": 0 } } ] })",
         "bad.json: steps[0].order.country: expected a whole number from 1 to 1000000, got 0"},
        {R"({ "steps": [ { "order": { "country": 1, "currency": "DKK" } } ] })",
         "bad.json: steps[0].order.currency: is not a member of an order (country, drivers, "
         "faders)"},
        {R"({ "steps": [ { "order": { "country": 1, "drivers": -1 } } ] })",
         "bad.json: steps[0].order.drivers: expected a whole number from 0 to 999, got -1"},
        {R"({ "steps": [ { "order": { "country": 1, "drivers": 1, "faders": 2 } } ] })",
         "bad.json: steps[0].order.faders: expected at most as many faders as drivers (1), got 2"},
    };
    for (const BadScript& c : cases) {
        // Adds the script text to a failure message, since the expectations below are the same
        // lines for every row.
        SCOPED_TRACE(c.text);
        const RobotScriptResult read = ParseRobotScript(c.text, "bad.json");
        // EXPECT lets the remaining rows run after a mismatch.
        EXPECT_FALSE(read);
        EXPECT_EQ(read.error, c.error);
    }
}

// Failures before any step can be checked have no JSON path, so the message gives the file and,
// for broken JSON, the line.
TEST(RobotScriptTest, UnreadableFilesAndBrokenJsonSayWhereTheyFailed) {
    const RobotScriptResult missing = ReadRobotScript("/nonexistent/robot.json");
    EXPECT_EQ(missing.error, "/nonexistent/robot.json: cannot read the script file");

    const RobotScriptResult broken =
        ParseRobotScript("{\n  \"steps\": [\n    { \"frames\": 1 ,\n  ]\n}", "broken.json");
    EXPECT_FALSE(broken);
    // rfind with position 0 can only match at the start, which makes this a prefix test. The rest
    // of the message is left open apart from the line number.
    EXPECT_EQ(broken.error.rfind("broken.json: not valid JSON: ", 0), 0u) << broken.error;
    EXPECT_NE(broken.error.find("line 4"), std::string::npos) << broken.error;
}

// Runs the real runner against a bare text field, so that typed text and editing keys are checked
// by their combined effect on the field.
TEST(RobotScriptTest, TypeStepsTypeIntoTheSelectedFieldAsTheKeyboardWould) {
    AppOptions options;
    options.headless = true;
    options.assetsFolder = (std::filesystem::path(KORVAN_SOURCE_DIR) / "assets").string();
    options.settingsFile =
        (std::filesystem::path(KORVAN_SOURCE_DIR) / "config" / "korvan.settings.json").string();
    // Declared before the input, the loop and the runner, so it is destroyed after them; the world
    // reference below is valid only while it lives.
    AppWorld::CreateResult app = AppWorld::Create(options);
    ASSERT_TRUE(app) << app.error;
    Engine::World& world = app.app->GetWorld();
    // The start-up screens are not what this test is about: without a server they would only
    // log that they cannot download.
    Engine::SceneObject* screens = world.Find("UI");
    ASSERT_NE(screens, nullptr);
    screens->SetActive(false);
    // The world reads from this object and the runner is given the same one, which is how the
    // script's steps reach the field.
    Engine::ScriptedInput input;
    Engine::Input::Of(world).SetSource(&input);
    Engine::SceneObject& object = world.CreateObject("E-mail field");
    auto& field = object.AddComponent<Engine::TextInput>();
    field.label = &world.CreateObject("Text", &object).AddComponent<Engine::Label>();
    std::vector<std::string> submitted;
    // Collects each submitted value, so the final comparison also catches a missing or repeated
    // submit.
    field.onSubmit.AddListener(
        [&submitted](const std::string& value) { submitted.push_back(value); });
    // The script has no pointer steps, so the field must be selected before it runs for the typing
    // to land there.
    field.Select();

    // Two type steps join into a misspelt "exampel.dk". Four LeftArrow presses put the caret
    // between the last e and the l; Backspace removes the e, "le" is inserted to give
    // "examplel.dk", and Delete takes the l after the caret, leaving "example.dk". Enter then
    // submits. A caret that jumped to the end between steps would give a different text.
    const RobotScriptResult read = ParseRobotScript(R"({ "steps": [
        { "type": "dealer@" }, { "type": "exampel.dk" },
        { "key": "LeftArrow" }, { "key": "LeftArrow" }, { "key": "LeftArrow" },
        { "key": "LeftArrow" }, { "key": "Backspace" }, { "type": "le" }, { "key": "Delete" },
        { "key": "Enter" } ] })",
                                                    "type.json");
    ASSERT_TRUE(read) << read.error;
    FrameLoop loop(world);
    std::ostringstream output;
    ScriptRunner runner(*app.app, input, loop, std::filesystem::temp_directory_path(), output);
    const ScriptRunner::Result result = runner.Run(*read.script);
    // The input is a local that is destroyed before the app, so the world must stop pointing at it
    // first.
    Engine::Input::Of(world).SetSource(nullptr);

    EXPECT_TRUE(result) << result.error;
    // Checked apart from the result, because a run's success and its count of logged errors are
    // reported separately.
    EXPECT_EQ(result.loggedErrors, 0);
    // A vector with one element: Enter must submit exactly once, with the corrected text.
    EXPECT_EQ(submitted, std::vector<std::string>{"dealer@example.dk"});
    EXPECT_EQ(field.GetValue(), "dealer@example.dk");
}

}  // namespace
