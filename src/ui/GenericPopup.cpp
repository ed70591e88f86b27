/*
 * Shows a confirmation popup by setting its label texts and playing an animation forward, and
 * hides it by playing the same one in reverse. OnCreate registers the popup and binds the buttons
 * found through their labels; OnDestroy undoes both. Both forms of ShowPopup end in ShowTexts,
 * which stores the OK action before the animation starts, and OnOk runs that action later.
 */
#include "ui/GenericPopup.h"

#include "platform/log/Log.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/SetLabelText.h"

using namespace Furniture;

namespace Ui {

// OnDestroy does not clear this; GetInstance relies on the Ref turning empty when the popup goes.
Engine::Ref<GenericPopup> GenericPopup::instance;

namespace {

// The button that carries a label: on the label's own object, else on its parent.
Engine::Button* ButtonOf(const Engine::Label& label) {
    const Engine::SceneObject& object = label.GetObject();
    if (auto* own = object.GetComponent<Engine::Button>()) {
        return own;
    }
    return object.GetParent() ? object.GetParent()->GetComponent<Engine::Button>() : nullptr;
}

// Whether the layout already binds the button to `method` of `popup`: wiring it again would run
// the handler twice per press.
bool CallsMethod(const Engine::Button& button, const GenericPopup& popup, const char* method) {
    for (const Engine::PersistentCall& call : button.onClick.calls) {
        // Target and method must both match: a call to another method of this popup, or to another
        // popup, does not count as bound.
        if (call.target.GetObject() == &popup && call.method == method) {
            return true;
        }
    }
    return false;
}

}  // namespace

void GenericPopup::VisitFields(Engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("title", title);
    visitor("text", text);
    visitor("cancel", cancel);
    visitor("ok", ok);
    visitor("tweener", tweener);
}

GenericPopup* GenericPopup::GetInstance() {
    return instance.Get();
}

void GenericPopup::OnCreate() {
    instance = this;
    MessagePopup::Register(this);
    BindButton(ok, okButton, okListener, "OnOk", &GenericPopup::OnOk);
    BindButton(cancel, cancelButton, cancelListener, "OnCancel", &GenericPopup::OnCancel);
}

void GenericPopup::OnDestroy() {
    MessagePopup::Unregister(this);
    if (okButton) {
        okButton->onClick.RemoveListener(okListener);
    }
    if (cancelButton) {
        cancelButton->onClick.RemoveListener(cancelListener);
    }
}

// When there is no button, or the layout has bound it already, `bound` stays empty, so OnDestroy
// removes only listeners that were added here.
void GenericPopup::BindButton(const Engine::Ref<Engine::Label>& label,
                              Engine::Ref<Engine::Button>& bound, int& listener, const char* method,
                              void (GenericPopup::*handler)()) {
    Engine::Button* button = label ? ButtonOf(*label) : nullptr;
    if (!button || CallsMethod(*button, *this, method)) {
        return;
    }
    bound = button;
    Engine::Ref<GenericPopup> self(this);
    listener = button->onClick.AddListener([self, handler] {
        if (self) {
            (self.Get()->*handler)();
        }
    });
}

void GenericPopup::ShowPopup(const std::string& titleText, const std::string& bodyText,
                             const std::string& cancelText, const std::string& okText,
                             Action onOk) {
    // An earlier popup with OK only may have hidden the button.
    if (Engine::SceneObject* button = CancelButtonObject()) {
        button->SetActive(true);
    }
    SetLabelText(cancel, cancelText);
    ShowTexts(titleText, bodyText, okText, std::move(onOk));
}

void GenericPopup::ShowPopup(const std::string& titleText, const std::string& bodyText,
                             const std::string& okText, Action onOk) {
    if (Engine::SceneObject* button = CancelButtonObject()) {
        button->SetActive(false);
    }
    ShowTexts(titleText, bodyText, okText, std::move(onOk));
}

void GenericPopup::ShowTexts(const std::string& titleText, const std::string& bodyText,
                             const std::string& okText, Action onOk) {
    SetLabelText(title, titleText);
    SetLabelText(text, bodyText);
    SetLabelText(ok, okText);
    // An empty action replaces the old one too, so OK on a plain message does not run the action
    // of an earlier popup.
    okAction = std::move(onOk);
    Play(true, "ShowPopup");
}

void GenericPopup::OnCancel() {
    Play(false, "OnCancel");
}

void GenericPopup::OnOk() {
    // Hiding comes before the action: if the action shows the popup again, its forward play is the
    // last one and the popup stays up.
    Play(false, "OnOk");
    if (okAction) {
        // A copy: the action may show the popup again with a new one.
        const Action action = okAction;
        action();
    }
}

// The parent is preferred so that the whole button disappears and not just its text; a label
// without a parent is switched by itself.
Engine::SceneObject* GenericPopup::CancelButtonObject() const {
    if (!cancel) {
        return nullptr;
    }
    Engine::SceneObject& object = cancel->GetObject();
    return object.GetParent() ? object.GetParent() : &object;
}

// `caller` serves only the warning. Without a tweener nothing moves, but the texts and the action
// are still set, and OnOk still runs the action.
void GenericPopup::Play(bool forward, const char* caller) {
    if (!tweener) {
        Engine::Log::Warning("GenericPopup::" + std::string(caller) + "(): " + GetObject().name +
                                 " has no tweener; set its tweener to the popup's animation "
                                 "player so the popup can show and hide",
                             this);
        return;
    }
    tweener->Play(forward);
}

}  // namespace Ui
