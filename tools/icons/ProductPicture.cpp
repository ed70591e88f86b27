#include "ProductPicture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "ThreeQuarterView.h"
#include "core/Surface.h"
#include "furniture/KorvanProduct.h"
#include "persistence/ProductRecords.h"
#include "persistence/ScreenShotter.h"
#include "platform/math/Bounds.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldRendering.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

using namespace Furniture;
using namespace Persistence;

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
// Finishes are applied in a product's first frame, and start products get theirs one frame
// after they are made.
constexpr int kSettlingFrames = 3;
// A narrow lens: little distortion, and the ground fills the picture up to its top edge.
constexpr float kFieldOfView = 22.0f;
// Every product is shown as if this large (m, its largest side): the contact shadow reaches a
// fixed distance in metres, so at their own sizes a hook would sit in a wide blot and a
// bookcase on a thin line.
constexpr float kShownSize = 2.0f;
// How high above the ground (m, at the shown size) a part may begin and still cast a shadow:
// a cabinet's body on its legs does.
constexpr float kCastingHeight = 0.4f;
// How far (m, at the shown size) past a caster's footprint its shadow still shows, and how
// much further per metre the caster stands above the ground.
constexpr float kShadowReach = 0.2f;
constexpr float kShadowSpread = 0.5f;
constexpr float kGroundSize = 400.0f;
// A light neutral grey that white furniture still stands out from.
constexpr Engine::Color kGroundColor{0.84f, 0.84f, 0.85f, 1.0f};
// From the front left and above, like the view, so the front is the brightest side facing it.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.3f, -0.75f, 0.6f));
constexpr Engine::Color kLightColor{1.0f, 0.97f, 0.93f, 1.0f};

// The room gives sets their surfaces and nothing else: no walls or floor in the picture, no
// light of its own, no camera.
void KeepOnlySurfaces(Engine::SceneObject& room) {
    room.ForEachInTree([](Engine::SceneObject& node) {
        for (std::size_t i = 0; i < node.GetComponentCount(); ++i) {
            Engine::Component& component = node.GetComponentAt(i);
            if (dynamic_cast<StandardConfigurator::Surface*>(&component) == nullptr)
                component.SetEnabled(false);
        }
    });
}

// Empty, or why not all of the template's products could be made.
std::string Create(Engine::World& world, KorvanProduct& productTemplate) {
    if (!productTemplate.spawnInstead.empty()) {
        const std::vector<StandardConfigurator::Product*> made =
            ProductRecords::DeserializeSpawnSet(productTemplate, world)
                .value_or(std::vector<StandardConfigurator::Product*>{});
        const auto missing = std::count(made.begin(), made.end(), nullptr);
        if (missing == 0)
            return {};
        return std::to_string(missing) + " of the " + std::to_string(made.size()) +
               " products of its set could not be placed";
    }
    Engine::SceneObject& copy = world.Instantiate(productTemplate.GetObject());
    if (auto* product = copy.GetComponent<KorvanProduct>())
        product->sourceTemplate = &productTemplate;
    return {};
}

// Every vertex the product's renderers draw, in world space.
std::vector<glm::vec3> DrawnPoints(const std::vector<Engine::MeshRenderer*>& renderers) {
    std::vector<glm::vec3> points;
    for (const Engine::MeshRenderer* renderer : renderers) {
        const Engine::Mesh* mesh = renderer->GetMesh();
        if (mesh == nullptr)
            continue;
        const glm::mat4 model = renderer->GetTransform().GetLocalToWorldMatrix();
        for (const glm::vec3& local : mesh->GetPositions())
            points.push_back(glm::vec3(model * glm::vec4(local, 1.0f)));
    }
    return points;
}

// Scales the product's trees about the middle of its base to the shown size; the points
// follow. Returns the height of the base.
float ScaleToShownSize(const std::vector<Engine::MeshRenderer*>& renderers,
                       std::vector<glm::vec3>& points) {
    Engine::Bounds bounds = Engine::Bounds::Empty();
    for (const glm::vec3& point : points)
        bounds.Encapsulate(point);
    const glm::vec3 size = bounds.Size();
    const float largest = std::max({size.x, size.y, size.z});
    const glm::vec3 base(bounds.center.x, bounds.Min().y, bounds.center.z);
    if (largest <= 0.0f)
        return base.y;
    const float scale = kShownSize / largest;
    std::set<Engine::SceneObject*> roots;
    for (Engine::MeshRenderer* renderer : renderers)
        roots.insert(&renderer->GetObject().GetRoot());
    for (Engine::SceneObject* root : roots) {
        Engine::Transform& transform = root->transform;
        transform.SetLocalPosition(base + (transform.localPosition - base) * scale);
        transform.SetLocalScale(transform.localScale * scale);
    }
    for (glm::vec3& point : points)
        point = base + (point - base) * scale;
    return base.y;
}

// Only what stands on the ground or close above it casts: the shadow stays a contact shadow
// under the product, inside the picture, instead of a wide haze from parts held high (a
// hook's peg, a table's top). A board right above another one's footprint (a cabinet's top
// over its bottom, the shelves inside) adds nothing: the ground darkens once, not once a board.
// The corners of the ground each shadow darkens go to `shadowPoints`, for the framing.
void ChooseShadowCasters(const std::vector<Engine::MeshRenderer*>& renderers, float floor,
                         std::vector<glm::vec3>& shadowPoints) {
    constexpr float kSlack = 1e-3f;
    std::vector<Engine::Bounds> bounds;
    for (const Engine::MeshRenderer* renderer : renderers)
        bounds.push_back(renderer->GetBounds());
    const auto covers = [&bounds](std::size_t below, std::size_t above) {
        const glm::vec3 lowMin = bounds[below].Min() - kSlack;
        const glm::vec3 lowMax = bounds[below].Max() + kSlack;
        const glm::vec3 highMin = bounds[above].Min();
        const glm::vec3 highMax = bounds[above].Max();
        return lowMin.x <= highMin.x && lowMin.z <= highMin.z && highMax.x <= lowMax.x &&
               highMax.z <= lowMax.z && bounds[below].Min().y <= highMin.y;
    };
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const float height = std::max(bounds[i].Min().y - floor, 0.0f);
        bool casts = height <= kCastingHeight;
        for (std::size_t j = 0; casts && j < renderers.size(); ++j) {
            // Of two that cover each other (the same board twice), the first casts.
            if (j != i && covers(j, i) && (j < i || !covers(i, j)))
                casts = false;
        }
        renderers[i]->castShadows = casts;
        if (!casts)
            continue;
        const float reach = kShadowReach + kShadowSpread * height;
        const glm::vec3 low = bounds[i].Min();
        const glm::vec3 high = bounds[i].Max();
        for (const float x : {low.x - reach, high.x + reach}) {
            for (const float z : {low.z - reach, high.z + reach})
                shadowPoints.push_back({x, floor, z});
        }
    }
}

// The ground at `floor`, the light, and the camera that frames `points`.
const Engine::Camera& AddStage(Engine::World& world, Engine::Material& ground, float floor,
                               const std::vector<glm::vec3>& points) {
    Engine::SceneObject& groundObject = world.CreateObject("Picture ground");
    groundObject.transform.SetLocalPosition({0.0f, floor, 0.0f});
    auto& groundRenderer = groundObject.AddComponent<Engine::MeshRenderer>();
    groundRenderer.mesh = Engine::MeshShape::Plane(kGroundSize, kGroundSize);
    groundRenderer.sharedMaterials = {&ground};
    groundRenderer.castShadows = false;

    Engine::SceneObject& lightObject = world.CreateObject("Picture light");
    lightObject.transform.SetLocalRotation(Engine::Rotation::LookRotation(kLightDirection));
    lightObject.AddComponent<Engine::Light>().color = kLightColor;

    Engine::SceneObject& cameraObject = world.CreateObject("Picture camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.fieldOfView = kFieldOfView;
    camera.clearFlags = Engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = kGroundColor;
    const ThreeQuarterView view =
        ThreeQuarterView::Frame(points, kFieldOfView, 1.0f - 2 * ProductPicture::kMargin);
    cameraObject.transform.SetPositionAndRotation(view.position, view.rotation);

    return camera;
}

}  // namespace

ProductPicture::Result ProductPicture::Render(Engine::Renderer& renderer,
                                              KorvanProduct& productTemplate,
                                              const Engine::SceneObject* room, int size) {
    Result result;
    // Outlives the world, whose ground draws with it.
    Engine::Material ground;
    ground.name = "Picture ground";
    ground.color = kGroundColor;
    // A matt ground: no highlight travelling across the picture.
    ground.SetFloat("_Glossiness", 0.0f);

    Engine::World world;
    Engine::WorldRendering::Of(world).SetRenderer(&renderer);
    if (room != nullptr)
        KeepOnlySurfaces(world.Instantiate(*room));
    if (const std::string problem = Create(world, productTemplate); !problem.empty()) {
        result.error = problem;
        return result;
    }
    for (int frame = 0; frame < kSettlingFrames; ++frame)
        world.RunFrame(kFrameTime);

    const std::vector<Engine::MeshRenderer*> renderers = world.FindAll<Engine::MeshRenderer>();
    std::vector<glm::vec3> points = DrawnPoints(renderers);
    if (points.empty()) {
        result.error = "it shows nothing: no mesh of it is drawn";
        return result;
    }
    const float floor = ScaleToShownSize(renderers, points);
    ChooseShadowCasters(renderers, floor, points);

    const Engine::Camera& camera = AddStage(world, ground, floor, points);
    result.picture = ScreenShotter::Snap(world, size, size, &camera);
    if (result.picture.IsEmpty())
        result.error = "the renderer gave no picture";
    return result;
}
