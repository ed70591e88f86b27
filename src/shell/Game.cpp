#include "shell/Game.h"

#include "platform/host/HostPageService.h"
#include "platform/input/Input.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/ProcessState.h"
#include "server/ServerSession.h"
#include "shell/GameEvent.h"
#include "undo/RuntimeUndo.h"

namespace Shell {

namespace {

// Back to the start of a run: the test-deployment flag.
const bool processStateRegistered = Engine::ProcessState::Register([] { Game::IsTest = false; });

}  // namespace

bool Game::IsTest = false;

void Game::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("startEvent", startEvent);
}

bool Game::IsTestDeployment(std::string_view pageAddress, std::string_view testDeploymentAddress) {
    return !testDeploymentAddress.empty() &&
           pageAddress.find(testDeploymentAddress) != std::string_view::npos;
}

void Game::OnCreate() {
    Engine::World& world = *GetWorld();
    const std::string address = Engine::HostPageService::Of(world).GetAddress();
    const auto& settings = Ostrum::ServerUtilities::ServerSession::Of(world).settings;
    IsTest = IsTestDeployment(address, settings.testDeploymentAddress);
}

void Game::OnFirstFrame() {
    if (GameEvent* event = startEvent.Get()) {
        event->Raise();
    }
}

void Game::OnFrame() {
    using Engine::Key;
    const Engine::InputState& input = Engine::Input::StateOf(*GetWorld());
    const bool command = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl) ||
                         input.GetKey(Key::LeftCommand) || input.GetKey(Key::RightCommand);
    if (!command) {
        return;
    }
    // Z by the character its key types, so the shortcut moves with the letter on AZERTY and
    // QWERTZ; the modifiers and Delete type no letter and are taken by their place.
    const bool z = input.GetLayoutKeyDown(Key::Z);
    if (input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift)) {
        if (z) {
            StandardConfigurator::RuntimeUndo::Redo();
        }
        return;
    }
    if (z) {
        StandardConfigurator::RuntimeUndo::Undo();
    }
    if (input.GetKeyDown(Key::Delete)) {
        onEraseShortcut.Invoke();
    }
}

}  // namespace Shell
