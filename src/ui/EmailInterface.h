#pragma once
// The e-mail window: the customer types an address, and the room's picture, the scene and the
// priced order go to the configurator server in one request, which stores the scene and mails
// the order. The send button's own label shows the progress; the window closes itself 1.5
// seconds after the answer, having shown the stored scene's id to quote and reopen.

#include <string>

#include "dvar/DVarString.h"
#include "platform/math/Color.h"
#include "platform/reflect/EnumTable.h"
#include "platform/reflect/Ref.h"
#include "ui/WindowBase.h"

namespace Engine {
class Label;
class SceneObject;
class TextInput;
}  // namespace Engine
namespace Pricing {
class Pricelist;
}  // namespace Pricing

namespace Ui {

class EmailInterface : public WindowBase {
    KORVAN_OBJECT(EmailInterface, WindowBase)
public:
    enum class MailType { Screenshot = 0, Pricelist = 1 };

    static constexpr const char* kEndpoint = "app/SaveAndSandScene.aspx";
    static constexpr double kCloseDelay = 1.5;

    Engine::Ref<Pricing::Pricelist> pricelist;
    // Resource keys of the templates of the order's extra lines (LED driver, fader, door stop);
    // the screens load before the catalogue is looked up, so they name them by key.
    std::string driver;
    std::string fader;
    std::string doorstop;
    Engine::Ref<Engine::TextInput> input;
    // Shown while the typed address is refused.
    Engine::Ref<Engine::SceneObject> emailWarning;
    // The send button's label: the send state.
    Engine::Ref<Engine::Label> sendBtn;
    // "Configuration id:" and the id below it once the server stored the scene; hidden before.
    Engine::Ref<Engine::Label> sceneIdLabel;
    Dvar::DVarString sceneIdText{"EMAIL_SCENE_ID", "Configuration id"};
    Dvar::DVarString placeholder{"EMAIL_FIELD", "Your e-mail address"};
    Engine::Color placeholderColor{0.54f, 0.51f, 0.49f, 1.0f};
    bool busy = false;
    MailType mailType = MailType::Screenshot;

    // The window's fields, then pricelist, driver, fader, doorstop, input, emailWarning,
    // sendBtn, sceneIdLabel, sceneIdText, placeholder, placeholderColor, busy, mailType.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Resets the label, the warning and the shown id.
    void Open() override;
    // Ignored while sending.
    void Close() override;
    // Bound to the send button and to Enter in the field.
    void Send();

    // The whole address, lower-cased, is one mailbox (the server checks the same way).
    [[nodiscard]] static bool ValidateEmail(const std::string& mail);

    void SendMail(const std::string& address);
    void OnFail(const std::string& msg);
    void OnSuccess(const std::string& sceneID);
    void CloseAndFree();

    // The id the server gave the last stored scene; empty before.
    [[nodiscard]] const std::string& LastSceneID() const { return lastSceneID; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetButtonLabel(const char* key);
    void ColourField();
    void CloseLater();

    std::string lastSceneID;
    int submitListener = 0;
    int changeListener = 0;
    Engine::Color textColor = Engine::Color::White();
};

KORVAN_ENUM_TABLE(EmailInterface::MailType, {"Screenshot", 0}, {"Pricelist", 1})

}  // namespace Ui
