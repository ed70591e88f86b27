/*
 * Takes an address, checks it, and posts the room's picture, scene and order body to the server in
 * one form. Send leads to SendMail, whose request ends in OnSuccess or OnFail; both relabel the
 * button and start a delayed CloseAndFree. The busy flag ties these steps together: it blocks a
 * second Send and an early Close from the start of SendMail until CloseAndFree clears it, so it
 * outlasts the answer. Open puts the labels, the warning and the flag back to their starting
 * state.
 */
#include "ui/EmailInterface.h"

#include <utility>

#include "core/ResourceLookup.h"
#include "dvar/DVar.h"
#include "dvar/DVarContainer.h"
#include "furniture/KorvanProduct.h"
#include "persistence/EmailBuilder.h"
#include "persistence/ScreenShotter.h"
#include "persistence/SerializedScene.h"
#include "platform/codec/Base64.h"
#include "platform/codec/EmailAddress.h"
#include "platform/log/Log.h"
#include "platform/net/HttpFormEncoding.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "pricing/KorvanProductOverview.h"
#include "pricing/OrderQuote.h"
#include "pricing/Pricelist.h"
#include "server/Dealer.h"
#include "server/Extensions.h"
#include "server/RequestEnvelope.h"
#include "server/ServerSession.h"
#include "ui/FieldPlaceholder.h"

using namespace Furniture;

namespace Ui {

namespace {

using Ostrum::ServerUtilities::Extensions;
using Ostrum::ServerUtilities::ServerSession;
using Ostrum::ServerUtilities::WWWFormPlus;

// The reply of the save endpoint: the id the scene is stored under.
struct SaveReply {
    std::string sceneID;

    void VisitFields(Engine::FieldVisitor& visitor) { visitor("sceneID", sceneID); }
};

constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;
constexpr int kShotQuality = 95;

// The window is held by reference and tested after the wait, since it may be destroyed in those
// seconds.
Engine::Task CloseAfter(Engine::Ref<EmailInterface> window, double seconds) {
    co_await Engine::Seconds(seconds);
    if (window)
        window->CloseAndFree();
}

}  // namespace

void EmailInterface::VisitFields(Engine::FieldVisitor& visitor) {
    WindowBase::VisitFields(visitor);
    visitor("pricelist", pricelist);
    visitor("driver", driver);
    visitor("fader", fader);
    visitor("doorstop", doorstop);
    visitor("input", input);
    visitor("emailWarning", emailWarning);
    visitor("sendBtn", sendBtn);
    visitor("sceneIdLabel", sceneIdLabel);
    visitor("sceneIdText", sceneIdText);
    visitor("placeholder", placeholder);
    visitor("placeholderColor", placeholderColor);
    visitor("busy", busy);
    visitor("mailType", mailType);
}

void EmailInterface::OnCreate() {
    if (!input)
        return;
    // The listeners hold a reference and test it, so a call that comes after the window is gone
    // does nothing.
    const Engine::Ref<EmailInterface> self(this);
    // Enter in the field sends, as the button does.
    submitListener = input->onSubmit.AddListener([self](const std::string&) {
        if (self && self->IsOpen())
            self->Send();
    });
    changeListener = input->onChange.AddListener([self](const std::string&) {
        if (self)
            self->ColourField();
    });
    // The authored text colour, remembered because the placeholder gives the field a colour of its
    // own.
    if (input->label)
        textColor = input->label->color;
}

void EmailInterface::OnDestroy() {
    if (input) {
        input->onSubmit.RemoveListener(submitListener);
        input->onChange.RemoveListener(changeListener);
    }
}

void EmailInterface::ColourField() {
    if (input)
        FieldPlaceholder::Colour(*input, placeholderColor, textColor);
}

void EmailInterface::Open() {
    WindowBase::Open();
    mailType = MailType::Screenshot;
    if (emailWarning)
        emailWarning->SetActive(false);
    if (sceneIdLabel)
        sceneIdLabel->SetEnabled(false);
    busy = false;
    SetButtonLabel("EMAIL_SENDBTN");
    if (input)
        FieldPlaceholder::Show(*input, placeholder, placeholderColor, textColor);
}

void EmailInterface::Close() {
    // Also holds during the delay after the answer, so the result on the button and the scene id
    // can't be dismissed early.
    if (busy)
        return;
    WindowBase::Close();
}

void EmailInterface::Send() {
    // Enter and the button both lead here; without this test a second press would send the order
    // twice.
    if (busy)
        return;
    const std::string address = input ? input->GetValue() : std::string();
    if (!ValidateEmail(address)) {
        if (emailWarning)
            emailWarning->SetActive(true);
        return;
    }
    if (emailWarning)
        emailWarning->SetActive(false);
    SendMail(address);
}

bool EmailInterface::ValidateEmail(const std::string& mail) {
    return Engine::EmailAddress::IsValid(mail);
}

void EmailInterface::SendMail(const std::string& address) {
    SetButtonLabel("EMAIL_SENDING");
    busy = true;
    Engine::World& world = *GetWorld();
    // Picture, scene, quote and body are all made within this one call, before the request starts,
    // so they describe the same state of the room.
    const std::string image = Engine::Base64::Encode(
        Persistence::ScreenShotter::SnapJpg(world, kShotWidth, kShotHeight, kShotQuality));
    Persistence::SerializedScene packed = Persistence::SerializedScene::PackFromScene();
    // The order as this mail quotes it, so that reopening the scene can say what changed since.
    packed.SetQuote(Pricing::OrderQuote::Of(
        Pricing::KorvanProductOverview::OfScene(pricelist.Get(),
                                                Furniture::KorvanProduct::TemplateByKey(driver),
                                                Furniture::KorvanProduct::TemplateByKey(fader),
                                                Furniture::KorvanProduct::TemplateByKey(doorstop)),
        pricelist.Get()));
    // Must follow SetQuote, or the stored scene would lack the quote.
    const std::string scene = packed.ToJson();
    // Takes the same pricelist and the same three templates as the quote above. Change both calls
    // together, or the mailed order and the stored quote would be built from different inputs.
    const std::string body = Persistence::EmailBuilder::GenerateBody(
        pricelist.Get(), Furniture::KorvanProduct::TemplateByKey(driver),
        Furniture::KorvanProduct::TemplateByKey(fader),
        Furniture::KorvanProduct::TemplateByKey(doorstop));

    const ServerSession& session = ServerSession::Of(world);
    const Dvar::DVarContainer* texts = Dvar::DVar::GetContainer();
    const Server::Dealer* dealer = Server::Dealer::GetInstance();
    const Server::DealerData::Series* series = Server::DealerData::Series::GetCurrent();
    WWWFormPlus form;
    // Signing is given the same address that is sent in the email field below.
    Ostrum::ServerUtilities::RequestEnvelope::Sign(form, address, session.settings.requestSecret);
    form.AddField("sceneData", scene);
    // The body is the one field escaped here; the others are handed over as they are.
    form.AddField("tekst", Engine::HttpFormEncoding::EscapeURL(body));
    form.AddField("image", image);
    form.AddField("email", address);
    // A missing text container, dealer or series does not stop the mail: the field is then sent as
    // 0 or as an empty text.
    form.AddField("languageID", texts != nullptr ? texts->languageID : 0);
    // Despite its name, this field carries the dealer's e-mail address.
    form.AddField("dealerID", dealer != nullptr ? dealer->email : std::string());
    form.AddField("seriesID", series != nullptr ? series->serieID : 0);

    const Engine::Ref<EmailInterface> self(this);
    (void)Extensions::DownloadJsonRequest<SaveReply>(
        world, std::move(form), session.EndpointUrl(kEndpoint),
        [self](const std::string& error) {
            if (self)
                self->OnFail(error);
        },
        [self](const SaveReply& reply) {
            if (self)
                self->OnSuccess(reply.sceneID);
        });
}

void EmailInterface::OnSuccess(const std::string& sceneID) {
    SetButtonLabel("EMAIL_DONE");
    // Open does not clear this, so the id can still be read after the window has closed or opened
    // again.
    lastSceneID = sceneID;
    // The robot's runs print the id from here.
    Engine::Log::Message("E-mail sent; scene stored as " + sceneID, this);
    // An empty id still counts as sent; the id label then just stays hidden. Otherwise it shows
    // the caption, a colon, and the id on the next line.
    if (sceneIdLabel && !sceneID.empty()) {
        sceneIdLabel->SetText(sceneIdText.Value() + ":\n" + sceneID);
        sceneIdLabel->SetEnabled(true);
    }
    CloseLater();
}

// The reason goes to the log alone; the user sees the button's error text until the window closes.
void EmailInterface::OnFail(const std::string& msg) {
    SetButtonLabel("EMAIL_ERROR");
    Engine::Log::Warning(msg, this);
    CloseLater();
}

void EmailInterface::CloseAndFree() {
    // Must be cleared first, since Close returns at once while busy is set.
    busy = false;
    Close();
}

void EmailInterface::CloseLater() {
    (void)Extensions::RunTask(*GetWorld(),
                              CloseAfter(Engine::Ref<EmailInterface>(this), kCloseDelay));
}

void EmailInterface::SetButtonLabel(const char* key) {
    if (sendBtn)
        sendBtn->SetText(Dvar::DVar::GetString(key, ""));
}

}  // namespace Ui
