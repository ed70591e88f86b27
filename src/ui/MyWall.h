#pragma once
// The custom-wall window: the user types a wall's width and height in centimetres and picks its
// colour; the wall then stands at the back of the room with its texture repeating once a metre.

#include "platform/math/Color.h"
#include "platform/reflect/Ref.h"
#include "ui/WindowBase.h"

namespace Engine {
class MeshRenderer;
}  // namespace Engine

namespace Ui {

class NumberInput;

class MyWall : public WindowBase {
    KORVAN_OBJECT(MyWall, WindowBase)
public:
    // The back wall's plane in a room whose back wall stands at z = -3.
    static constexpr float kWallZ = -2.9725f;

    Engine::Ref<NumberInput> width;
    Engine::Ref<NumberInput> height;
    Engine::Color tint = Engine::Color::White();
    // A 1 x 1 panel centred on its origin.
    Engine::Ref<Engine::MeshRenderer> wall;
    // Where the wall stands along z: just in front of the room's own back wall, which the room
    // decides (ours stands at z = 3.5, behind the products, facing the camera).
    float wallZ = kWallZ;

    // enabled, tweener, onOpen, width, height, tint, wall, wallZ.
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // The confirm button: shows the wall and closes the window.
    void Setup();
    void SetColor(const Engine::Color& color);
    // The colour buttons name their colour ("#D8D1C7"); a text that is no colour changes nothing.
    void SetColorByName(const std::string& hex);
    // Takes the wall away and closes the window.
    void Clear();
    void GenerateWall();

protected:
    void OnFirstFrame() override;
};

}  // namespace Ui
