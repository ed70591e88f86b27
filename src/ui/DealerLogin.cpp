/*
 * Takes the typed dealer identity, hands it to the loading screen's dealer and starts the
 * download. Submitting the field ends in Login, and change events recolour the field between
 * placeholder and typed text. After a failed download ShowLoginError brings the window back
 * through Open.
 */
#include "ui/DealerLogin.h"

#include <string>

#include "dvar/DVarString.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "server/Dealer.h"
#include "server/ServerDataDownloader.h"
#include "ui/FieldPlaceholder.h"
#include "ui/LoadingScreen.h"

using namespace Dvar;

namespace Ui {

void DealerLogin::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("loadingScreen", loadingScreen);
    visitor("errorMessage", errorMessage);
    visitor("user", user);
    visitor("loginBtn", loginBtn);
    visitor("placeholder", placeholder);
    visitor("placeholderColor", placeholderColor);
}

void DealerLogin::OnCreate() {
    if (user) {
        // Enter in the field logs in, as the button does.
        const Engine::Ref<DealerLogin> self(this);
        // The number returned is kept, as OnDestroy needs it to remove the listener.
        submitListener = user->onSubmit.AddListener([self](const std::string&) {
            if (self) {
                self->Login();
            }
        });
        changeListener = user->onChange.AddListener([self](const std::string&) {
            if (self) {
                self->ColourField();
            }
        });
        if (user->label) {
            textColor = user->label->color;
        }
    }
}

void DealerLogin::ColourField() {
    if (user) {
        FieldPlaceholder::Colour(*user, placeholderColor, textColor);
    }
}

void DealerLogin::OnDestroy() {
    if (user) {
        user->onSubmit.RemoveListener(submitListener);
        user->onChange.RemoveListener(changeListener);
    }
}

void DealerLogin::Open() {
    WindowBase::Open();
    if (errorMessage) {
        errorMessage->SetEnabled(false);
    }
    if (user) {
        FieldPlaceholder::Show(*user, placeholder, placeholderColor, textColor);
    }
}

void DealerLogin::ShowLoginError() {
    Open();
    // Must follow Open, which hides the message.
    if (errorMessage) {
        errorMessage->SetEnabled(true);
    }
}

void DealerLogin::Login() {
    // A submit that arrives while the window is closed must not start a download.
    if (!IsOpen() || !loadingScreen) {
        return;
    }
    // Set before Download, so that the request goes out with the new identity. Without a user
    // field it is the empty text.
    if (loadingScreen->dealer) {
        loadingScreen->dealer->email = user ? user->GetValue() : std::string();
    }
    loadingScreen->SetStatus(DVarString{"LOADING_PRODUCTS", "Loading products"});
    if (loadingScreen->serverDataDownloaderDealer) {
        loadingScreen->serverDataDownloaderDealer->Download();
    }
    Close();
}

}  // namespace Ui
