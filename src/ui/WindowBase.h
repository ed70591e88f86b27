#pragma once
// The base of every window: at most one window is open (current) at a time, opening one closes
// the previous one, and each window shows and hides through its animation player. Every window
// closes itself on its first frame, so a screen starts with nothing open.

#include "platform/reflect/Ref.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class WindowBase : public Engine::Component {
    KORVAN_OBJECT(WindowBase, Engine::Component)
public:
    using ChangeHandler = Engine::Event<WindowBase*>::Handler;

    // Played forward to show the window, in reverse to hide it; windows that show themselves
    // another way (a derived window fading its own panel) leave it empty.
    Engine::Ref<Engine::AnimationPlayer> tweener;
    // Raised at the end of every Open.
    Engine::AuthoredEvent<> onOpen;

    // enabled, tweener, onOpen.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The open window, or none.
    [[nodiscard]] static WindowBase* GetCurrent();
    // Handlers get the new current window (none when the last one closed). Returns an id for
    // RemoveOnChange.
    static int AddOnChange(ChangeHandler handler);
    static void RemoveOnChange(int id);

    // True exactly while this window is the current one.
    [[nodiscard]] bool IsOpen() const;

    virtual void Toggle();
    virtual void Open();
    virtual void Close();

protected:
    void OnFirstFrame() override;

private:
    // Raises onChange only when the window really changes.
    static void SetCurrent(WindowBase* window);
    void PlayTweener(bool forward);

    static Engine::Ref<WindowBase> current;
    static Engine::Event<WindowBase*> onChange;
};

}  // namespace Ui
