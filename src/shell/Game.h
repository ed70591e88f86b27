#pragma once
// The application's core component: decides once whether the run is the test deployment,
// raises the start event on its first frame and handles the desktop keyboard shortcuts:
// Ctrl/Cmd+Z undo, Ctrl/Cmd+Shift+Z redo, Ctrl/Cmd+Delete erase the inspected product. Z is the
// key that types it on the user's layout; Cmd exists on macOS only.

#include <string_view>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Shell {
class GameEvent;
}  // namespace Shell

namespace Shell {

class Game : public Engine::Component {
    KORVAN_OBJECT(Game, Engine::Component)
public:
    // True when the hosting page's address contains the test deployment address; set when a
    // Game is created.
    static bool IsTest;

    void VisitFields(Engine::FieldVisitor& visitor) override;

    // An empty test deployment address names no deployment, so it matches no page.
    [[nodiscard]] static bool IsTestDeployment(std::string_view pageAddress,
                                               std::string_view testDeploymentAddress);

    Engine::Ref<GameEvent> startEvent;
    // Raised by Ctrl/Cmd+Delete, after any undo of the same frame. The product inspector answers
    // it by erasing the product it shows, unless that product is locked to its parent.
    Engine::Event<> onEraseShortcut;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace Shell
