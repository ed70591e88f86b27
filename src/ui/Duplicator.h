#pragma once
// Two buttons beside the selected product that place a copy of it, with everything resting on
// it, directly beside it on the same surface when the space there is free.

#include <vector>

#include <glm/vec3.hpp>

#include "furniture/SerializedProduct.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fwd.h"

namespace Furniture {
class KorvanProduct;
}  // namespace Furniture

namespace Ui {

class Duplicator : public Engine::Component {
    KORVAN_OBJECT(Duplicator, Engine::Component)
public:
    // Left places the copy toward the surface's +x, Right toward its -x.
    enum class Side { Left = 0, Right = 1 };

    // The duplicator created last that still exists, or none.
    static Engine::Ref<Duplicator> instance;

    // Children of the duplicator's object; their local positions are set here.
    Engine::Ref<Engine::Button> buttonLeft;
    Engine::Ref<Engine::Button> buttonRight;
    // The product and its world position when the buttons were last updated.
    Engine::Ref<Furniture::KorvanProduct> lastProduct;
    glm::vec3 lastPos{0, 0, 0};

    // enabled, buttonLeft, buttonRight.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Shows each button whose side of the product is free, beside the product's footprint.
    void UpdateShownState(Furniture::KorvanProduct* product);
    // Places a copy of lastProduct and what rests on it one footprint width to that side, and
    // selects the copy. Recorded for undo as one step.
    void Spawn(Side side);
    // lastProduct followed by everything resting on it, as records relative to that list.
    [[nodiscard]] std::vector<Furniture::SerializedProduct> SerializeHierarchy();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    // Whether a copy may be placed beside the product at all.
    [[nodiscard]] static bool CanDuplicate(Furniture::KorvanProduct* product);
    // The space a copy on that side needs, less 0.01 in width and height so that a neighbour
    // just touching it does not count.
    [[nodiscard]] static Engine::Rect TestRect(const Engine::Rect& footprint, Side side);
    // The copy's space is on the product's surface and nothing stands in it.
    [[nodiscard]] static bool IsSideFree(Furniture::KorvanProduct& product, Side side);
    void ShowButton(const Engine::Ref<Engine::Button>& button, bool shown, float localX);
    void BindButton(const Engine::Ref<Engine::Button>& button, Side side, int& listener);

    // The footprint's centre in the room, where the buttons stand.
    glm::vec3 anchor{0, 0, 0};
    int leftListener = 0;
    int rightListener = 0;
};

}  // namespace Ui
