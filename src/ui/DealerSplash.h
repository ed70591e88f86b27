#pragma once
// The dealer's welcome panel over the series menu: the dealer's logo, picture, heading, text and
// button, shown once the dealer's record has arrived when the dealer asks for it.

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"

namespace Engine {
class Label;
class Panel;
class Picture;
class Widget;
}  // namespace Engine

namespace Server {
class Dealer;
}  // namespace Server

namespace Ui {

class DealerSplash : public Engine::Component {
    KORVAN_OBJECT(DealerSplash, Engine::Component)
public:
    Engine::Ref<Server::Dealer> dealer;
    // Its alpha shows or hides the splash.
    Engine::Ref<Engine::Panel> panel;
    Engine::Ref<Engine::Picture> logo;
    Engine::Ref<Engine::Picture> texture;
    // The boxes the logo fits inside and the picture covers; none leaves their sizes alone.
    Engine::Ref<Engine::Widget> logoBox;
    Engine::Ref<Engine::Widget> textureBox;
    Engine::Ref<Engine::Label> header;
    Engine::Ref<Engine::Label> description;
    Engine::Ref<Engine::Label> buttonText;

    // enabled, dealer, panel, logo, texture, logoBox, textureBox, header, description,
    // buttonText.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Only for a dealer whose splash is enabled: its pictures (each shown only when it arrived)
    // and texts, then the panel alpha 1.
    void Open();
    void Close();
    void OnButton();

    [[nodiscard]] bool IsShown() const;

protected:
    // The pictures stay hidden until a dealer's splash gives them something to show.
    void OnCreate() override;
};

}  // namespace Ui
