/*
 * Plays a checked RobotScript against the app, one step after another. Steps that press, move or
 * type queue events on the scripted input, and a frame of the loop delivers them; steps that look
 * at the scene flush the queue first, so they see its effect. The pointer position, the frame time
 * and the menu entry for spawning carry over between steps. A step that cannot be done throws a
 * StepError, which ends the run and becomes the result's error, while errors written to the log
 * are only counted. Report turns the result into messages and an exit code.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "AppOptions.h"
#include "AppWorld.h"
#include "FrameLoop.h"
#include "OrderReport.h"
#include "camera/MOPZCamera.h"
#include "core/Draggable.h"
#include "core/ProductSpawner.h"
#include "core/ResourceLookup.h"
#include "furniture/KorvanProductSpawner.h"
#include "persistence/ScreenShotter.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/Pricelist.h"
#include "server/ServerSession.h"

using namespace Furniture;
using namespace Persistence;
using namespace Pricing;
using namespace StandardConfigurator;

// One price list is made here and shared by the "order" steps, each of which sets its country and
// downloads into it again.
ScriptRunner::ScriptRunner(AppWorld& app_, Engine::ScriptedInput& input_, FrameLoop& loop_,
                           std::filesystem::path outFolder_, std::ostream& output_)
    : app(app_),
      input(input_),
      loop(loop_),
      outFolder(std::move(outFolder_)),
      output(output_),
      pricelist(std::make_unique<Pricelist>()) {}

// Defined here, where Pricelist is a complete type, because the smart pointer needs that to delete
// it.
ScriptRunner::~ScriptRunner() = default;

ScriptRunner::Result ScriptRunner::Run(const RobotScript& script) {
    Result result;
    // The observer writes into the local result, so it has to be removed before Run returns; a
    // later log entry would otherwise write to an object that is gone.
    const int observer = Engine::Log::AddObserver([&result](const Engine::LogEntry& entry) {
        if (entry.level == Engine::LogLevel::Error)
            ++result.loggedErrors;
    });
    // Set before the first step, because Flush, Glide and the steps that run frames hand it to the
    // loop. At 60 frames a second it is about 0.0167 seconds.
    frameTime = script.FrameTime();
    SetScreen(script);
    try {
        for (const RobotStep& step : script.steps) {
            // stopRequest may be unset, hence the test before the call. It is asked between steps,
            // so this loop does not cut a step short. Leaving here still reaches the Flush below.
            if (step.kind == RobotStepKind::Quit || (stopRequest && stopRequest())) {
                result.quit = true;
                break;
            }
            RunStep(step, result);
        }
        // Gives input queued by the last steps its frame: a script that ends in { "release": 0 }
        // would otherwise stop with the button still down.
        Flush();
    } catch (const StepError& error) {
        result.error = script.source + ": " + error.message;
    }
    // Reached after a StepError too, since the handler above does not return.
    Engine::Log::RemoveObserver(observer);
    return result;
}

void ScriptRunner::SetScreen(const RobotScript& script) {
    screenWidth = script.screenWidth;
    screenHeight = script.screenHeight;
    input.SetScreenSize(script.screenWidth, script.screenHeight);
    input.SetDpi(script.dpi);
    for (Engine::Camera* camera : app.GetWorld().FindAll<Engine::Camera>(true)) {
        // A camera that draws into a texture keeps its own size; the others take the script's
        // screen.
        if (!camera->targetTexture)
            camera->SetPixelSize(script.screenWidth, script.screenHeight);
    }
}

// With nothing queued no frame runs, so calling this before a step that reads the scene does not
// advance it needlessly.
void ScriptRunner::Flush() {
    if (input.GetPendingCount() > 0)
        loop.RunFrame(frameTime);
}

void ScriptRunner::Glide(glm::vec2 target, int frames) {
    // Copied because the loop overwrites pointer. Each position is worked out from this start, so
    // rounding does not add up. From (100, 0) to (500, 200) in 4 frames the stops are (200, 50),
    // (300, 100), (400, 150) and (500, 200).
    const glm::vec2 start = pointer;
    for (int i = 1; i <= frames; ++i) {
        pointer = start + (target - start) * (static_cast<float>(i) / static_cast<float>(frames));
        input.MoveTo(pointer.x, pointer.y);
        loop.RunFrame(frameTime);
    }
}

void ScriptRunner::RunStep(const RobotStep& step, Result& result) {
    switch (step.kind) {
        case RobotStepKind::Frames:
            loop.RunFrames(step.frames, frameTime);
            break;
        case RobotStepKind::Wait:
            // Scripted time, not real time: 2 seconds at 60 frames a second are 120 frames. A wait
            // of 0.001 seconds rounds to 0 frames, and the max makes it 1.
            loop.RunFrames(std::max(1, static_cast<int>(std::lround(step.seconds / frameTime))),
                           frameTime);
            break;
        case RobotStepKind::Pointer:
            // Remembered as the start of the next glide, besides being sent to the input.
            pointer = step.point;
            input.MoveTo(pointer.x, pointer.y);
            break;
        case RobotStepKind::Press:
            input.Press(step.button);
            break;
        case RobotStepKind::Release:
            input.Release(step.button);
            break;
        case RobotStepKind::Click:
            // Both are queued with no frame between them, so the press and the release are due in
            // the same frame.
            input.Press(step.button);
            input.Release(step.button);
            break;
        case RobotStepKind::Move:
            Glide(step.point, step.frames);
            break;
        case RobotStepKind::Drag:
            input.Press(step.button);
            // Delivers the press while the pointer is still at its old place, so the drag takes
            // hold of what lies there. With the frame that delivers the release, a drag of 12
            // frames runs 14.
            loop.RunFrame(frameTime);
            Glide(step.point, step.frames);
            input.Release(step.button);
            loop.RunFrame(frameTime);
            break;
        case RobotStepKind::Wheel:
            input.Wheel(step.point.x, step.point.y);
            break;
        case RobotStepKind::Key:
            for (Engine::Key held : step.with)
                input.KeyDown(held);
            input.KeyDown(step.key);
            // This frame sees the key and the held keys down together. The releases below stay
            // queued until a later step or Flush runs a frame.
            loop.RunFrame(frameTime);
            input.KeyUp(step.key);
            for (Engine::Key held : step.with)
                input.KeyUp(held);
            break;
        case RobotStepKind::KeyDown:
            input.KeyDown(step.key);
            break;
        case RobotStepKind::KeyUp:
            input.KeyUp(step.key);
            break;
        case RobotStepKind::Type:
            input.Type(step.text);
            break;
        case RobotStepKind::Spawn:
            Spawn(step);
            break;
        case RobotStepKind::Screenshot:
            Screenshot(step, result);
            break;
        case RobotStepKind::Order:
            Order(step);
            break;
        case RobotStepKind::WaitFor:
            WaitFor(step);
            break;
        case RobotStepKind::Label:
            PrintLabel(step);
            break;
        case RobotStepKind::Quit:
            // Ends the run before it gets here.
            break;
    }
}

void ScriptRunner::Spawn(const RobotStep& step) {
    const std::string at = step.path + ".spawn: ";
    // A template name wins over a resource key with the same text; the key is tried only when no
    // template is found.
    const Engine::SceneObject* source = app.GetAssets().FindTemplate(step.text);
    if (source == nullptr) {
        Engine::Component* found = nullptr;
        if (ResourceLookup::TryGetReference(step.text, found))
            source = &found->GetObject();
    }
    if (source == nullptr)
        throw StepError{at + "no template or resource key \"" + step.text + "\""};
    auto* draggable = source->GetComponent<StandardConfigurator::Draggable>();
    // Checked before the flush, so a wrong name or an unsuitable object fails before this step
    // runs a frame.
    if (draggable == nullptr)
        throw StepError{at + "\"" + step.text + "\" has no draggable, so it cannot be placed"};

    // A menu entry hands its press to the new product: the pointer must be down already.
    Flush();
    // Asked after the flush, so a { "press": 0 } in the step just before is enough. Other buttons
    // do not count.
    if (!Engine::Input::StateOf(app.GetWorld()).GetMouseButton(0))
        throw StepError{at +
                        "the pointer button 0 is not held; \"press\" it first, then move "
                        "the pointer to drag the new product into place"};
    // Created at the first spawn and kept; later spawns reuse the same entry and change only its
    // draggable.
    if (spawner == nullptr) {
        spawner =
            &app.GetWorld().CreateObject("Robot menu entry").AddComponent<KorvanProductSpawner>();
    }
    spawner->draggable = draggable;
    // A real menu press is over the UI, and the pointer router locks the orbit camera for such
    // presses until the release; this stand-in press is over the room, so lock it the same way.
    if (StandardConfigurator::MOPZCamera* camera = StandardConfigurator::MOPZCamera::instance.Get())
        camera->lockControls = true;
    if (spawner->Spawn() == nullptr)
        throw StepError{at + "\"" + step.text + "\" was not spawned (see the log)"};
}

namespace {

// Prints 10 as "10" and 0.5 as "0.5", where std::to_string would add zeros up to six decimals.
std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Active, and faded in where it is a widget: what a person can see and press.
bool IsShown(const Engine::SceneObject& object) {
    if (!object.IsActiveInHierarchy()) {
        return false;
    }
    const auto* widget = object.GetComponent<Engine::Widget>();
    // An object without a widget counts as shown once it is active. The 0.99 accepts an alpha that
    // ends just below 1, while a widget at 0.5 in mid-fade is not shown yet.
    return widget == nullptr || (widget->IsVisible() && widget->GetFinalAlpha() >= 0.99f);
}

// No window is still fading in or out: one fading out still takes the pointer.
bool IsSettled(const Engine::World& world) {
    // Looks through the world and not just at the awaited object, so an animation playing
    // elsewhere also holds up a "waitFor".
    for (const Engine::AnimationPlayer* player : world.FindAll<Engine::AnimationPlayer>()) {
        if (player->IsPlaying())
            return false;
    }
    return true;
}

}  // namespace

void ScriptRunner::WaitFor(const RobotStep& step) {
    // Input from the steps before has to act first, or the check could pass on a state that a
    // queued click is about to change.
    Flush();
    Engine::World& world = app.GetWorld();
    // Counted on the steady clock, so neither the script's frame time nor a change of the system
    // time moves the deadline. 0.5 seconds become 500 milliseconds.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(step.seconds * 1000));
    for (;;) {
        // Looked up again on each pass, because a frame may create or remove the object.
        const Engine::SceneObject* object = world.Find(step.text);
        if (object != nullptr && IsShown(*object) && IsSettled(world))
            return;
        // Tested after the object, so there is at least one look however short the timeout, and an
        // object that appeared in the last frame still passes.
        if (std::chrono::steady_clock::now() >= deadline) {
            // "was not shown" also covers an object that is visible but held up by an animation
            // that is still playing.
            throw StepError{step.path + ".waitFor: \"" + step.text + "\" " +
                            (object == nullptr ? "does not exist" : "was not shown") + " within " +
                            FormatSeconds(step.seconds) + " seconds"};
        }
        loop.RunFrame(frameTime);
        // Replies arrive in real time; a headless frame takes almost none.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ScriptRunner::PrintLabel(const RobotStep& step) {
    Flush();
    const Engine::SceneObject* object = app.GetWorld().Find(step.text);
    if (object == nullptr)
        throw StepError{step.path + ".label: \"" + step.text + "\" does not exist"};
    const auto* label = object->GetComponent<Engine::Label>();
    if (label == nullptr)
        throw StepError{step.path + ".label: \"" + step.text + "\" has no label"};
    output << "label " << step.text << ": " << label->GetText() << "\n";
}

void ScriptRunner::Screenshot(const RobotStep& step, Result& result) {
    Flush();
    // ReadPicturePath has refused absolute paths and "..", so the join keeps outFolder in front.
    const std::filesystem::path file = outFolder / step.text;
    std::error_code failure;
    // The overload with an error code is needed because Run catches only StepError and a
    // filesystem exception would pass it by. A folder that already exists is no failure.
    std::filesystem::create_directories(file.parent_path(), failure);
    if (failure)
        throw StepError{step.path + ".screenshot: cannot create the folder " +
                        file.parent_path().string() + ": " + failure.message()};
    const std::string extension = file.extension().string();
    // withUi decides first, whatever the extension, and uses the screen's size; the step's width
    // and height count only for the other two. ".jpg" and ".jpeg" both go to SnapJpg.
    const ScreenShotter::SavedPicture saved =
        step.withUi ? ScreenShotter::SnapScreen(app.GetWorld(), screenWidth, screenHeight,
                                                file.string(), step.quality)
        : extension == ".png"
            ? ScreenShotter::SnapPng(app.GetWorld(), step.width, step.height, file.string())
            : ScreenShotter::SnapJpg(app.GetWorld(), step.width, step.height, file.string(),
                                     step.quality);
    if (!saved)
        throw StepError{step.path + ".screenshot: " + saved.error};
    // No error and no bytes means that there is no picture, which would otherwise count as a
    // success.
    if (saved.bytes.empty())
        throw StepError{step.path + ".screenshot: no picture of the main camera (see the log)"};
    // Added after both checks, so Report does not name a picture that failed.
    result.screenshots.push_back(file);
}

void ScriptRunner::Order(const RobotStep& step) {
    Flush();
    // Comes before the counts are set, so a failed download leaves them as they were.
    DownloadPricelist(step);
    // -1 means the step did not give a count. 0 is a real count and is passed on.
    if (step.drivers >= 0)
        KorvanProductOverview::SetDriverCountOffset(step.drivers);
    if (step.faders >= 0)
        KorvanProductOverview::SetFaderCountOffset(step.faders);
    // Without the driver and fader templates the overview says so and lists the rest.
    KorvanProduct* driver = nullptr;
    KorvanProduct* fader = nullptr;
    (void)ResourceLookup::TryGetReference("korvan_led_driver", driver);
    (void)ResourceLookup::TryGetReference("korvan_fader", fader);
    const KorvanProductOverview overview =
        KorvanProductOverview::OfScene(pricelist.get(), driver, fader, nullptr);
    WriteOrderReport(output, overview, *pricelist, step.country);
}

void ScriptRunner::DownloadPricelist(const RobotStep& step) {
    const std::string at = step.path + ".order: ";
    Engine::World& world = app.GetWorld();
    const auto& session = Ostrum::ServerUtilities::ServerSession::Of(world);
    if (session.settings.serverBaseAddress.empty())
        throw StepError{at + "no configurator server address in the settings " +
                        "(serverBaseAddress, or KORVAN_SERVER_BASE_ADDRESS)"};
    // Set before Download, so that the list is not left on the country of an earlier order.
    pricelist->countryId = step.country;
    // Both callbacks set this flag. The failure text tells them apart, since the success callback
    // leaves it empty.
    bool finished = false;
    std::string failure;
    pricelist->Download(
        world,
        [&](const std::string& error) {
            failure = error;
            finished = true;
        },
        [&] { finished = true; });
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(static_cast<long>(kPricelistTimeoutSeconds * 1000));
    // The reply arrives during a frame; the scene is left as it is meanwhile.
    while (!finished && std::chrono::steady_clock::now() < deadline) {
        loop.RunFrame(frameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string source =
        " of country " + std::to_string(step.country) + " from " + pricelist->Url(session);
    // Tested before the failure text, which is also empty when no reply came; a timeout would
    // otherwise pass for a success.
    if (!finished)
        throw StepError{at + "no reply within " +
                        std::to_string(static_cast<int>(kPricelistTimeoutSeconds)) +
                        " seconds to the request for the price list" + source};
    if (!failure.empty())
        throw StepError{at + "cannot get the price list" + source + ": " + failure +
                        " (is korvan-server running there? scripts/demo.sh starts one)"};
}

// Returns 0 only when the result holds no failure and no error was logged. A run ended by "quit"
// is judged like one that reached its last step.
int ScriptRunner::Report(const Result& result, const std::string& scriptPath,
                         const FrameLoop& loop) {
    // Listed before the failure test, so pictures taken ahead of a failing step are named too.
    for (const std::filesystem::path& picture : result.screenshots)
        std::cout << kAppName << ": wrote " << picture.string() << "\n";
    if (!result) {
        std::cerr << kAppName << ": " << result.error << "\n";
        return 1;
    }
    // A script can get through its steps and still fail here, because the app logged an error
    // meanwhile. The count is not printed when a step failed, as that case has already returned.
    if (result.loggedErrors > 0) {
        std::cerr << kAppName << ": " << scriptPath << ": " << result.loggedErrors
                  << " errors were logged while the script ran (see above)\n";
        return 1;
    }
    std::cout << kAppName << ": " << scriptPath << " ran " << loop.GetFrameCount()
              << " frames, maxFrameMs " << loop.GetLongestFrameMs() << ", firstFrameMs "
              << loop.GetFirstFrameMs() << "\n";
    return 0;
}
