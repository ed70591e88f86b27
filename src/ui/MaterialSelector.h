#pragma once
// One block of finish buttons in the product inspector: the finishes of one material group of
// the inspected product (or one named part of it), three to a row, each a swatch of the finish's
// colour or picture with its name; a click gives the product that finish as one undo step.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"
#include "shell/Template.h"
#include "ui/ExpandableListBlock.h"
#include "ui/MaterialButton.h"

namespace Furniture {
class KorvanMaterial;
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class MaterialSelector : public Engine::Component, public ExpandableListBlock {
    KORVAN_OBJECT(MaterialSelector, Engine::Component)
public:
    static constexpr int kPerRow = 3;
    static constexpr float kRowHeight = 150;
    static constexpr float kMargin = 50;
    static constexpr float kTitleHeight = 40;
    // A child of each finish button with this name shows while it is the product's finish.
    static constexpr const char* kSelectedMark = "selected";

    Engine::Ref<Engine::Grid> grid;
    // Pooled finish buttons. The prototype is authored with "template": false, so that its
    // copies are not taken for templates themselves.
    Shell::Template<MaterialButton> buttons;
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Furniture::KorvanProduct> product;
    int group = 0;
    glm::vec3 tableOriginalPosition{0, 0, 0};

    // enabled, grid, buttons, label.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    void Setup(Furniture::KorvanProduct& target, int materialGroup,
               const std::vector<Furniture::KorvanMaterial*>& materials, const std::string& title);
    // The room the title takes above the buttons.
    [[nodiscard]] float GetOffset() const;
    [[nodiscard]] float GetHeight() const override;
    void RepositionGrid() override;
    // Recorded before the finish is applied: the command notes what every product the change
    // reaches has now.
    void OnSelectMaterial(Furniture::KorvanMaterial& material);
    // The finish each button stands for, in button order.
    [[nodiscard]] const std::vector<Engine::Ref<Furniture::KorvanMaterial>>& GetShownMaterials()
        const {
        return shown;
    }

protected:
    void OnCreate() override;
    // Puts the grid back and marks the product's current finish (undo may have changed it).
    void OnFrame() override;

private:
    void ShowFinish(MaterialButton& entry, Furniture::KorvanMaterial& finish);
    void UpdateMarks();

    std::vector<Engine::Ref<Furniture::KorvanMaterial>> shown;
};

}  // namespace Ui
