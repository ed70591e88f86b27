#pragma once
// The dealer login window: the dealer types an identity (a dealer id or an e-mail address) and
// the loading screen downloads that dealer's catalogue. A dealer the server does not know brings
// the window back with its error message.

#include "dvar/DVarString.h"
#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "ui/WindowBase.h"

namespace Engine {
class Button;
class Label;
class TextInput;
}  // namespace Engine

namespace Ui {
class LoadingScreen;
}  // namespace Ui

namespace Ui {

class DealerLogin : public WindowBase {
    KORVAN_OBJECT(DealerLogin, WindowBase)
public:
    Engine::Ref<LoadingScreen> loadingScreen;
    // Shown only after a failed login.
    Engine::Ref<Engine::Label> errorMessage;
    // The dealer identity.
    Engine::Ref<Engine::TextInput> user;
    Engine::Ref<Engine::Button> loginBtn;
    // What the empty field shows, in the texts' language, and in a quieter colour than typed
    // text, so it never reads as something already typed.
    Dvar::DVarString placeholder{"DEALER_LOGIN_FIELD", "Dealer id or e-mail"};
    Engine::Color placeholderColor{0.54f, 0.51f, 0.49f, 1.0f};

    // The window's fields, then loadingScreen, errorMessage, user, loginBtn, placeholder,
    // placeholderColor.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The base Open, with the error message hidden and the field's placeholder in the current
    // language.
    void Open() override;
    // Only while the window is open: the typed identity becomes the dealer's, the loading
    // screen downloads the dealer set and the window closes.
    void Login();
    // What a failed dealer download shows: the window again, with its error message.
    void ShowLoginError();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ColourField();

    int submitListener = 0;
    int changeListener = 0;
    // The field label's own colour, for typed text.
    Engine::Color textColor = Engine::Color::White();
};

}  // namespace Ui
