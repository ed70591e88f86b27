#pragma once
// The button over the room that shows the current configuration in AR on its series' printed
// marker, and back. Entering AR centres the series markers under the furniture along x.

#include <functional>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

namespace Ar {

class ARButton : public Engine::Component {
    KORVAN_OBJECT(ARButton, Engine::Component)
public:
    static bool arOn;
    // Raised with the new state after every toggle.
    static Engine::Event<bool> onToggleAr;

    // The AR camera's object; the AR camera's (ArCamera) when not authored.
    Engine::Ref<Engine::SceneObject> arCamera;

    // enabled, arCamera.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Bound to the button: switches between the room and AR, closing an open window.
    void OnClick();
    // Moves every series marker to the middle of the products' x range; generic markers stay.
    static void CenterTrackers();
    // For switches made elsewhere (the series menu's AR entry, a series choice), so the button's
    // next press goes the other way; tells the listeners when the state changes.
    static void SetArOn(bool on);

    // How the open window is closed: the UI's windows set it, since they sit above this layer.
    static void SetWindowCloser(std::function<void()> closer);
};

}  // namespace Ar
