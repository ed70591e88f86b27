#pragma once
// The entry button every list of the screen copies: a template stays hidden in the layout and
// lists fill themselves with copies of it, each with its button, sprite, label and picture.

#include <vector>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Ui {

class MaterialButton : public Engine::Component {
    KORVAN_OBJECT(MaterialButton, Engine::Component)
public:
    // None when created: the first one on this object or among its children.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Sprite> sprite;
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::Picture> texture;
    // A template hides its own object when created and only serves to be copied.
    // Authored as "template".
    bool isTemplate = true;

    // enabled, button, sprite, label, texture, template.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // A shown copy of this entry under `parent` (none: a root of the world), at this entry's
    // local position and scale. Returns the copy's MaterialButton; none, with an error, when
    // this entry is not in a world.
    MaterialButton* CreateCopy(Engine::SceneObject* parent);
    // A copy under this entry's own parent.
    MaterialButton* CreateCopy();
    // Takes a list's earlier copies away: hidden at once (a click may be on its way to one),
    // destroyed at the end of the frame. Empties `copies`.
    static void RemoveCopies(std::vector<Engine::Ref<MaterialButton>>& copies);

    // Fills the widget fields left unset. The created hook does it; a copy under a hidden
    // window is filled before that hook has run.
    void TakeDefaultWidgets();

protected:
    void OnCreate() override;
};

}  // namespace Ui
