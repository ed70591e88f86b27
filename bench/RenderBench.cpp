// One rendered frame of a furnished room headless at 1280 x 720: floor, three walls and 50 box
// products in five finishes with their contact shadows, and over it a UI of a sliced toolbar,
// buttons, a price list of labels and a picture, through the GL ES renderer (software rendering
// on machines without a GPU). A frame runs the world's layout and render phases and is waited
// for by reading one pixel back.

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/codec/Image.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldRendering.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRoot.h"

namespace {

constexpr int kProductCount = 50;
constexpr int kButtonCount = 12;
constexpr int kPriceLines = 14;

// Materials, textures, atlas and font are declared before the world and so are destroyed after it.
// The components in the world point to them, which makes this member order part of the design.
struct RenderRoom {
    std::vector<std::unique_ptr<Engine::Material>> finishes;
    Engine::Texture white;
    Engine::Texture frame;
    Engine::Atlas atlas;
    Engine::Font font;
    Engine::World world;
    Engine::Camera* camera = nullptr;

    // The colours are addressed by index: 0 is for the walls, 1 for the floor and 2 to 4 for the
    // products. The materials must exist before the first Add call, which looks them up.
    RenderRoom() {
        const Engine::Color colors[] = {{0.88f, 0.86f, 0.80f, 1},
                                        {0.55f, 0.42f, 0.30f, 1},
                                        {0.25f, 0.45f, 0.65f, 1},
                                        {0.80f, 0.12f, 0.10f, 1},
                                        {0.30f, 0.30f, 0.32f, 1}};
        for (const Engine::Color& color : colors) {
            finishes.push_back(std::make_unique<Engine::Material>());
            finishes.back()->color = color;
        }
        Add(Engine::MeshShape::Plane(10, 10), 1, {0, 0, 0}, 0);
        // The walls are 3 m high with their centres at 1.5, so they stand on the floor. The side
        // towards the camera stays open.
        Add(Engine::MeshShape::Quad(10, 3), 0, {0, 1.5f, 5}, 0);
        Add(Engine::MeshShape::Quad(10, 3), 0, {-5, 1.5f, 0}, -90);
        Add(Engine::MeshShape::Quad(10, 3), 0, {5, 1.5f, 0}, 90);
        // A fixed seed keeps the room the same from run to run.
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> place(-4.0f, 4.0f);
        std::uniform_real_distribution<float> size(0.3f, 1.2f);
        for (int i = 0; i < kProductCount; ++i) {
            // Width and height lie between 0.3 and 1.2, the depth between 0.18 and 0.72.
            const glm::vec3 extent(size(random), size(random), size(random) * 0.6f);
            // Lifting the centre by half the height puts the base on the floor: a box 1.0 high is
            // centred at 0.5. Depth positions are moved 0.5 away from the camera, to between -3.5
            // and 4.5.
            Add(Engine::MeshShape::Box(extent), 2 + i % 3,
                {place(random), extent.y * 0.5f, place(random) + 0.5f}, 0);
        }
        Engine::SceneObject& eye = world.CreateObject("Camera");
        eye.transform.SetPositionAndRotation({0, 2.2f, -6.5f},
                                             Engine::Rotation::FromEuler({15, 0, 0}));
        camera = &eye.AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->SetPixelSize(1280, 720);
        BuildUi();
    }

    // Fills the textures, atlas and font first, as the widgets below refer to them by address.
    void BuildUi() {
        (void)white.SetPixels(1, 1, {255, 255, 255, 255});
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 16 * 16; ++i) {
            // Marks a rim three pixels wide as opaque and leaves the inner 10 x 10 pixels at alpha
            // 200. Pixel 50 is column 2, row 3 and belongs to the rim; pixel 51 is column 3, row 3
            // and doesn't.
            const bool edge = i % 16 < 3 || i % 16 > 12 || i / 16 < 3 || i / 16 > 12;
            rgba.insert(rgba.end(), {255, 255, 255, std::uint8_t(edge ? 255 : 200)});
        }
        (void)frame.SetPixels(16, 16, std::move(rgba));
        atlas.texture = &frame;
        // The borders of 3 match the rim drawn above, so slicing stretches only the inside. Change
        // both together.
        atlas.sprites.push_back({"frame", {0, 0, 16, 16}, {3, 3, 3, 3}});
        font.regular = "DejaVuSans.ttf";

        Engine::SceneObject& eye = world.CreateObject("UiCamera");
        auto& uiCamera = eye.AddComponent<Engine::Camera>();
        // Clears depth only, so the room's picture stays visible beneath the UI.
        uiCamera.clearFlags = Engine::CameraClearFlags::DepthOnly;
        // Bit 5 selects layer 5, the layer that the root and every widget are put on.
        uiCamera.cullingMask = 1 << 5;
        uiCamera.depth = 1;
        Engine::SceneObject& root = world.CreateObject("Ui");
        root.SetLayer(5);
        root.AddComponent<Engine::UiRoot>().camera = &uiCamera;

        auto& toolbar = AddWidget<Engine::Sprite>(root, {640, 680}, {1200, 64});
        toolbar.atlas = &atlas;
        toolbar.spriteName = "frame";
        toolbar.type = Engine::SpriteType::Sliced;
        toolbar.color = {0.15f, 0.17f, 0.2f, 0.85f};
        for (int i = 0; i < kButtonCount; ++i) {
            // A step of 92 with a width of 84 leaves gaps of 8 between buttons; the twelfth is at
            // X 1102.
            auto& button = AddWidget<Engine::Sprite>(root, {90.0f + 92.0f * i, 680}, {84, 48});
            button.atlas = &atlas;
            button.spriteName = "frame";
            button.type = Engine::SpriteType::Sliced;
            // The caption is a sibling at the same position as its button, so moving a button
            // means changing both lines.
            auto& caption = AddWidget<Engine::Label>(root, {90.0f + 92.0f * i, 680}, {80, 20});
            caption.font = &font;
            caption.fontSize = 14;
            caption.color = {0.1f, 0.1f, 0.1f, 1};
            caption.SetText("Tool " + std::to_string(i + 1));
        }
        auto& list = AddWidget<Engine::Panel>(root, {1080, 330}, {360, 520});
        list.clipping = Engine::PanelClipping::Clip;
        // A child of the panel with the same size, so it fills the list's whole area.
        auto& background = AddWidget<Engine::Picture>(list.GetObject(), {0, 0}, {360, 520});
        background.texture = &white;
        background.color = {1, 1, 1, 0.8f};
        for (int i = 0; i < kPriceLines; ++i) {
            auto& line =
                AddWidget<Engine::Label>(list.GetObject(), {0, 240.0f - 36.0f * i}, {340, 24});
            // The lines step down by 36 from 240 to -228, within the panel's height of 520.
            line.font = &font;
            line.fontSize = 16;
            line.color = {0.1f, 0.1f, 0.12f, 1};
            line.SetText(i % 4 == 3 ? "[s]Shelf 80 x 36, oak[/s]  1.249,00"
                                    : "[b]Cabinet " + std::to_string(40 + i * 10) +
                                          "[/b] white ash  2.195,00");
        }
    }

    // Works for any component with width and height members. The layer is set here for each
    // object, so widgets below the panel are covered too.
    template <class T>
    T& AddWidget(Engine::SceneObject& parent, glm::vec2 position, glm::vec2 size) {
        Engine::SceneObject& object = world.CreateObject("Widget", &parent);
        object.SetLayer(5);
        object.transform.SetLocalPosition({position, 0});
        T& widget = object.AddComponent<T>();
        widget.width = size.x;
        widget.height = size.y;
        return widget;
    }

    // The finish is an index into finishes and must be from 0 to 4. The renderer gets a plain
    // pointer; ownership stays with the room.
    void Add(const Engine::MeshShape& shape, int finish, const glm::vec3& position, float yaw) {
        Engine::SceneObject& object = world.CreateObject("Part");
        object.transform.SetPositionAndRotation(position, Engine::Rotation::FromEuler({0, yaw, 0}));
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer.mesh = shape;
        renderer.sharedMaterials = {finishes[static_cast<std::size_t>(finish)].get()};
    }
};

void RenderedFrame(benchmark::State& state) {
    Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
    // Where no renderer can be created, the benchmark reports the reason and returns before its
    // loop.
    if (!created) {
        state.SkipWithError(created.error.c_str());
        return;
    }
    // Created after the renderer and so destroyed before it.
    RenderRoom room;
    Engine::WorldRendering::Of(room.world).SetRenderer(created.renderer.get());
    Engine::Image onePixel(1, 1, 3);
    for (auto _ : state) {
        room.world.RunFrame(1.0 / 60.0);
        // Without the read-back the loop could time little more than issuing the GL commands, as
        // drawing may finish later. The pixel is the centre of the 1280 x 720 frame.
        benchmark::DoNotOptimize(created.renderer->ReadPixels(nullptr, 640, 360, onePixel));
    }
    // Detaches the renderer while both still exist, so the world is torn down without a pointer to
    // it.
    Engine::WorldRendering::Of(room.world).SetRenderer(nullptr);
    state.SetLabel(created.renderer->GetDescription());
}
// Reports only the statistics over five repetitions, not the single runs.
BENCHMARK(RenderedFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
