// The custom wall: the typed size and the chosen colour give the wall panel at the back of the
// room; it starts hidden and goes again with Clear.

#include <gtest/gtest.h>

#include "platform/render/MaterialProperties.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInput.h"
#include "support/TestWorld.h"
#include "ui/MyWall.h"
#include "ui/NumberInput.h"

using namespace Ui;

namespace {

class MyWallTest : public ::testing::Test, public Testing::TestWorld {
protected:
    MyWallTest() {
        Engine::SceneObject& panel = world.CreateObject("wall");
        renderer = &panel.AddComponent<Engine::MeshRenderer>();
        Engine::SceneObject& object = world.CreateObject("MyWall");
        // Kept inactive while its fields are filled in, so that the window first becomes active
        // with both inputs and the wall in place.
        object.SetActive(false);
        window = &object.AddComponent<MyWall>();
        window->width = &Number("width");
        window->height = &Number("height");
        window->wall = renderer;
        object.SetActive(true);
        Frame();
    }
    NumberInput& Number(const char* name) {
        Engine::SceneObject& object = world.CreateObject(name);
        auto& field = object.AddComponent<Engine::TextInput>();
        auto& number = object.AddComponent<NumberInput>();
        number.inputField = &field;
        return number;
    }
    // Sets the text directly on the field, so the window has to read it when it needs the size.
    void Type(NumberInput& number, const char* text) { number.inputField->value = text; }

    Engine::MeshRenderer* renderer = nullptr;
    MyWall* window = nullptr;
};

TEST_F(MyWallTest, AWallOfTheTypedSizeStandsOnTheFloorAtTheBack) {
    EXPECT_FALSE(renderer->GetObject().IsActiveSelf()) << "hidden from the first frame";
    Type(*window->width, "300");
    Type(*window->height, "250");
    window->Open();
    window->Setup();
    // Setup closes the window as well as building the wall.
    EXPECT_FALSE(window->IsOpen());
    const Engine::SceneObject& wall = renderer->GetObject();
    ASSERT_TRUE(wall.IsActiveSelf());
    // The typed size is in centimetres and the scene in metres: 250 becomes 2.5 high, and the
    // centre at half of that, 1.25, puts the lower edge on the floor.
    EXPECT_EQ(wall.transform.GetPosition(), glm::vec3(0, 1.25f, MyWall::kWallZ));
    EXPECT_EQ(wall.transform.localScale, glm::vec3(3, 2.5f, 1));
    // The texture repeats once per metre, so its pattern keeps its size on a wall of any width.
    EXPECT_EQ(renderer->GetPropertyBlock().GetTextureScale(Engine::ShaderProperty::kMainTexture),
              glm::vec2(3, 2.5f));

    // A room whose back wall stands elsewhere says where.
    window->wallZ = 3.4725f;
    // The new depth takes effect with the next Setup; position across and height stay the same.
    window->Setup();
    EXPECT_EQ(wall.transform.GetPosition(), glm::vec3(0, 1.25f, 3.4725f));
}

TEST_F(MyWallTest, AColourButtonTintsTheWallAndClearTakesItAway) {
    Type(*window->width, "100");
    Type(*window->height, "200");
    // Choosing a colour is enough to show the wall: neither Open nor Setup is called in this test.
    window->SetColorByName("#D8D1C7FF");
    EXPECT_EQ(renderer->GetPropertyBlock().GetColor(Engine::ShaderProperty::kColor),
              Engine::Color::FromHex("#D8D1C7FF"));
    EXPECT_TRUE(renderer->GetObject().IsActiveSelf());
    window->Clear();
    EXPECT_FALSE(renderer->GetObject().IsActiveSelf());
}

TEST_F(MyWallTest, AWidthStepPastZeroGivesNoWallRatherThanOneInsideOut) {
    Type(*window->width, "0");
    Type(*window->height, "250");
    // The step would take 0 to -10 and the scale to -0.1, which would mirror the panel. The
    // expected width is 0, while the height is still applied.
    window->width->Add(-10);
    window->Setup();
    EXPECT_EQ(renderer->GetObject().transform.localScale, glm::vec3(0, 2.5f, 1));
}

}  // namespace
