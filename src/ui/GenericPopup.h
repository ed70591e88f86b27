#pragma once
// The one confirmation popup of the screen: a title, a text, an OK button and an optional cancel
// button. Callers pass texts they read through the dynamic variables (a DVarString converts) and
// the action OK runs.
//
// On creation the popup binds the buttons that carry its OK and cancel labels (the label's own
// object or its parent) to OnOk and OnCancel, unless the layout already binds them there.

#include <functional>
#include <string>

#include "furniture/MessagePopup.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class GenericPopup : public Engine::Component, public Furniture::MessagePopup {
    KORVAN_OBJECT(GenericPopup, Engine::Component)
public:
    using Action = std::function<void()>;

    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> text;
    // Sits on the cancel button: the button is this label's parent object.
    Engine::Ref<Engine::Label> cancel;
    Engine::Ref<Engine::Label> ok;
    // Played forward to show the popup, in reverse to hide it.
    Engine::Ref<Engine::AnimationPlayer> tweener;

    // enabled, title, text, cancel, ok, tweener.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The popup created last that still exists, or none.
    [[nodiscard]] static GenericPopup* GetInstance();

    // Shows the popup with both buttons; `onOk` (may be empty) replaces the previous action.
    void ShowPopup(const std::string& titleText, const std::string& bodyText,
                   const std::string& cancelText, const std::string& okText, Action onOk);
    // Shows the popup with the OK button only; the cancel text is left as it was.
    void ShowPopup(const std::string& titleText, const std::string& bodyText,
                   const std::string& okText, Action onOk);

    // The furniture layer's message: OK only, no action.
    void ShowMessage(const std::string& titleText, const std::string& bodyText,
                     const std::string& okText) override {
        ShowPopup(titleText, bodyText, okText, nullptr);
    }

    void OnCancel();
    // Hides the popup, then runs the action of the latest ShowPopup (kept for the next press).
    void OnOk();

    [[nodiscard]] bool HasOkAction() const { return static_cast<bool>(okAction); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowTexts(const std::string& titleText, const std::string& bodyText,
                   const std::string& okText, Action onOk);
    [[nodiscard]] Engine::SceneObject* CancelButtonObject() const;
    // Binds the button carrying `label` to `handler` (registered for layouts as `method`) when
    // the layout does not; remembers it so the binding can be undone.
    void BindButton(const Engine::Ref<Engine::Label>& label, Engine::Ref<Engine::Button>& bound,
                    int& listener, const char* method, void (GenericPopup::*handler)());
    void Play(bool forward, const char* caller);

    static Engine::Ref<GenericPopup> instance;

    Action okAction;
    Engine::Ref<Engine::Button> okButton;
    Engine::Ref<Engine::Button> cancelButton;
    int okListener = 0;
    int cancelListener = 0;
};

}  // namespace Ui
