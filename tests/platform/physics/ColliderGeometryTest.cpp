/*
 * Checks how box and capsule colliders turn their authored fields and their object's transform
 * into world shapes, and that queries, type registration, field visiting and copying agree with
 * those fields. Place builds an object under a scaled parent, a collider is added to it, and its
 * world box or capsule is compared with numbers worked out by hand. The last test builds a
 * template outside the world and then instantiates it, so the physics world must see the copy's
 * colliders and not the template's.
 */
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/reflect/FieldVisitor.h"
#include "platform/reflect/TypeRegistry.h"
#include "support/LogCapture.h"

namespace {

using Engine::SceneObject;
using Testing::Degrees;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kTolerance = 1e-5f;

// Compares axis by axis so that a failure names the axis; failures are not fatal, so the rest of
// the case is still checked.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual[axis], expected[axis], kTolerance) << what << " axis " << axis;
    }
}

// The defaults leave an object where and as it is, so a case may stop after the fields it needs:
// {{1, 2, 3}} gives a position alone.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    glm::vec3 parentScale{1.0f};
};

class ColliderGeometryTest : public Testing::PhysicsTest {
protected:
    // An object under a parent at the origin, so both scales take part.
    SceneObject& Place(const Pose& pose) {
        // The parent is neither moved nor turned, so the object's world position is its local
        // position times parentScale.
        SceneObject& parent = world.CreateObject("parent");
        parent.transform.SetLocalScale(pose.parentScale);
        SceneObject& object = world.CreateObject("object", &parent);
        object.transform.SetLocalPosition(pose.position);
        object.transform.SetLocalRotation(pose.rotation);
        object.transform.SetLocalScale(pose.scale);
        return object;
    }
};

TEST_F(ColliderGeometryTest, BoxTakesCentreThroughTheTransformAndScalesItsSize) {
    // Half extents are half the size times the absolute scale: a Z scale of -3 gives 1 * 3 / 2 =
    // 1.5, not a negative extent. The centre is scaled too, 0.5 * 2 = 1. Under a parent scaled by
    // 2 the position 1 becomes 2, and a Y scale of 0.5 gives 0.5 * 0.5 * 2 = 0.5.
    struct Case {
        const char* name;
        Pose pose;
        glm::vec3 center;
        glm::vec3 size;
        glm::vec3 worldCenter;
        glm::vec3 halfExtents;
    } const cases[] = {
        {"plain", {{1, 2, 3}}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {0.5f, 1, 1.5f}},
        // A quarter turn about Y takes local +X to world -Z.
        {"turned centre",
         {{0, 0, 0}, Degrees(90, {0, 1, 0})},
         {1, 0, 0},
         {1, 1, 1},
         {0, 0, -1},
         {0.5f, 0.5f, 0.5f}},
        {"scaled, mirrored on Z",
         {{0, 0, 0}, {1, 0, 0, 0}, {2, 1, -3}},
         {0.5f, 0, 0},
         {1, 1, 1},
         {1, 0, 0},
         {1, 0.5f, 1.5f}},
        {"parent scale",
         {{1, 0, 0}, {1, 0, 0, 0}, {1, 0.5f, 1}, glm::vec3(2)},
         {0, 0, 0},
         {1, 1, 1},
         {2, 0, 0},
         {1, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& box = Place(c.pose).AddComponent<Engine::BoxCollider>();
        box.center = c.center;
        box.size = c.size;
        const Engine::OrientedBox world = box.GetWorldBox();
        ExpectNear(world.center, c.worldCenter, "centre");
        ExpectNear(world.halfExtents, c.halfExtents, "half extents");
        // A dot product of 1 between unit quaternions means they are equal, so the mirroring scale
        // must not find its way into the box's rotation.
        EXPECT_NEAR(glm::dot(world.rotation, box.GetTransform().GetRotation()), 1.0f, kTolerance);
    }
}

TEST_F(ColliderGeometryTest, CapsuleScalesRadiusAcrossAndHeightAlongItsAxis) {
    // The world radius takes the larger scale of the two axes across; the end points lie at half
    // the scaled height less that radius, and not below 0. Stretched by (4, 1, 2) along X: radius
    // 0.5 * 2 = 1, half height 2 * 4 / 2 = 4, ends at 4 - 1 = 3 either way. Scaled by (1, 3, 2):
    // radius 1.5 exceeds the half height of 1, so both ends meet in the centre. Under a parent of
    // 2 the centre moves to y = 2, with ends 2 - 1 away from it.
    struct Case {
        const char* name;
        Pose pose;
        int direction;
        float radius;
        float height;
        glm::vec3 center;
        glm::vec3 point0;
        glm::vec3 point1;
        float worldRadius;
    } const cases[] = {
        {"upright", {{0, 1, 0}}, 1, 0.5f, 2, {0, 0, 0}, {0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f},
        {"along X, stretched",
         {{0, 0, 0}, {1, 0, 0, 0}, {4, 1, 2}},
         0,
         0.5f,
         2,
         {0, 0, 0},
         {-3, 0, 0},
         {3, 0, 0},
         1},
        {"along X, thick: a sphere",
         {{0, 0, 0}, {1, 0, 0, 0}, {1, 3, 2}},
         0,
         0.5f,
         2,
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         1.5f},
        {"along Z, turned to X",
         {{0, 0, 0}, Degrees(90, {0, 1, 0})},
         2,
         0.25f,
         1.5f,
         {0, 0, 0},
         {-0.5f, 0, 0},
         {0.5f, 0, 0},
         0.25f},
        {"centre under a scaled parent",
         {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, glm::vec3(2)},
         1,
         0.5f,
         2,
         {0, 1, 0},
         {0, 1, 0},
         {0, 3, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& capsule = Place(c.pose).AddComponent<Engine::CapsuleCollider>();
        // The fields are set after the collider was added, so the world shape has to come from
        // their present values and not from those at enabling.
        capsule.direction = c.direction;
        capsule.radius = c.radius;
        capsule.height = c.height;
        capsule.center = c.center;
        const Engine::Capsule world = capsule.GetWorldCapsule();
        ExpectNear(world.point0, c.point0, "point0");
        ExpectNear(world.point1, c.point1, "point1");
        EXPECT_NEAR(world.radius, c.worldRadius, kTolerance);
    }
}

TEST_F(ColliderGeometryTest, QueriesSeeScaledColliders) {
    Place({{0, 0, 0}, {1, 0, 0, 0}, {2, 1, 1}}).AddComponent<Engine::BoxCollider>();
    auto& capsule =
        Place({{0, 5, 0}, {1, 0, 0, 0}, {4, 1, 2}}).AddComponent<Engine::CapsuleCollider>();
    capsule.direction = 0;  // reaches x = 4 (radius 1 around -3..3)

    const glm::quat identity(1, 0, 0, 0);
    // The box reaches x = 1. A query of half size 0.5 begins at 0.9 when centred on 1.4 and at 1.1
    // when centred on 1.6, so the first meets it and the second does not.
    EXPECT_EQ(physics.OverlapBox({1.4f, 0, 0}, glm::vec3(0.5f), identity).size(), 1u);
    EXPECT_THAT(physics.OverlapBox({1.6f, 0, 0}, glm::vec3(0.5f), identity), IsEmpty());
    // The same pair around the capsule's tip at x = 4: the queries begin at 3.9 and at 4.1.
    EXPECT_EQ(physics.OverlapBox({4.4f, 5, 0}, glm::vec3(0.5f), identity).size(), 1u);
    EXPECT_THAT(physics.OverlapBox({4.6f, 5, 0}, glm::vec3(0.5f), identity), IsEmpty());
    // The ray runs along the capsule's axis from x = 10 to the tip at 4, a distance of 6.
    const auto hit = physics.Raycast({10, 5, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 6.0f, kTolerance);
}

TEST_F(ColliderGeometryTest, CapsuleWithAnUnknownDirectionIsReportedAndLiesAlongY) {
    Testing::LogCapture log;
    // Built by hand and added afterwards, because the check runs in OnEnable; a capsule made by
    // AddComponent itself would be enabled with its default direction before the 3 could be set.
    auto capsule = std::make_unique<Engine::CapsuleCollider>();
    capsule->direction = 3;
    auto& added = static_cast<Engine::CapsuleCollider&>(
        world.CreateObject("odd").AddComponent(std::move(capsule)));
    EXPECT_THAT(log.Errors(), ElementsAre("CapsuleCollider::OnEnable(): direction 3 is not 0 (X), "
                                          "1 (Y) or 2 (Z); the capsule lies along Y until it is "
                                          "fixed"));
    // With the default height of 2 and radius of 0.5 the upper end lies at 1 - 0.5 = 0.5 on Y,
    // which shows the fallback axis in use.
    ExpectNear(added.GetWorldCapsule().point1, {0, 0.5f, 0}, "point1");
}

// Collects the names a type declares, as data files write them.
class FieldNames final : public Engine::FieldVisitor {
public:
    // Filled in the order of the visitor calls. The overrides note the name and leave the value
    // alone, so visiting does not change the object.
    std::vector<std::string> names;
    void Field(const char* n, bool&) override { names.push_back(n); }
    void Field(const char* n, int&) override { names.push_back(n); }
    void Field(const char* n, float&) override { names.push_back(n); }
    void Field(const char* n, double&) override { names.push_back(n); }
    void Field(const char* n, std::string&) override { names.push_back(n); }
    void Field(const char* n, glm::vec2&) override { names.push_back(n); }
    void Field(const char* n, glm::vec3&) override { names.push_back(n); }
    void Field(const char* n, glm::vec4&) override { names.push_back(n); }
    void Field(const char* n, glm::quat&) override { names.push_back(n); }
    void Field(const char* n, Engine::Color&) override { names.push_back(n); }
    void Field(const char* n, Engine::Rect&) override { names.push_back(n); }
    void Enum(const char* n, int&, const Engine::EnumTable&) override { names.push_back(n); }
    void Reference(const char* n, Engine::RefBase&, const Engine::RefType&) override {
        names.push_back(n);
    }
    // Lists and records add just their own name; their contents are not visited.
    void List(const char* n, Engine::ListAccess&) override { names.push_back(n); }
    void Record(const char* n, Engine::RecordAccess&) override { names.push_back(n); }
};

// Returns the names in declaration order, which the test below compares exactly, so reordering the
// fields of a type breaks it.
std::vector<std::string> DeclaredFields(Engine::Object& object) {
    FieldNames visitor;
    object.VisitFields(visitor);
    return visitor.names;
}

TEST_F(ColliderGeometryTest, TypesAreRegisteredAndTheirFieldsAuthoredAndCopied) {
    // Registration comes first, because the lookups by name below depend on it.
    Engine::RegisterPhysicsTypes();
    const Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    for (const char* name :
         {"Collider", "BoxCollider", "CapsuleCollider", "Rigidbody", "PhysicsSettings"}) {
        EXPECT_NE(registry.Find(name), nullptr) << name;
    }
    EXPECT_TRUE(registry.Find("Collider")->IsAbstract());

    // Made directly and not through the world, so its colliders are configured without being
    // registered for queries.
    auto product = std::make_unique<SceneObject>("product");
    auto& body = product->AddComponent<Engine::Rigidbody>();
    body.isKinematic = true;
    auto& box = product->AddComponent<Engine::BoxCollider>();
    box.isTrigger = true;
    box.center = {0, 1, 0};
    box.size = {2, 3, 4};
    auto& capsule = product->AddComponent<Engine::CapsuleCollider>();
    capsule.radius = 0.2f;
    capsule.height = 0.9f;
    capsule.direction = 2;
    // "enabled" comes first for colliders and body alike, then what the two colliders share,
    // isTrigger and center, then the type's own fields.
    EXPECT_THAT(DeclaredFields(box), ElementsAre("enabled", "isTrigger", "center", "size"));
    EXPECT_THAT(DeclaredFields(capsule),
                ElementsAre("enabled", "isTrigger", "center", "radius", "height", "direction"));
    EXPECT_THAT(DeclaredFields(body), ElementsAre("enabled", "isKinematic"));
    // The template stays outside the physics world.
    EXPECT_THAT(physics.GetColliders(), IsEmpty());

    // The values set above differ from the defaults, so a field the copy missed would show. They
    // are compared exactly, since copying involves no arithmetic.
    SceneObject& copy = world.Instantiate(*product);
    const auto* copiedBox = copy.GetComponent<Engine::BoxCollider>();
    const auto* copiedCapsule = copy.GetComponent<Engine::CapsuleCollider>();
    EXPECT_TRUE(copy.GetComponent<Engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(copiedBox->isTrigger);
    EXPECT_EQ(copiedBox->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(copiedBox->size, glm::vec3(2, 3, 4));
    EXPECT_EQ(copiedCapsule->radius, 0.2f);
    EXPECT_EQ(copiedCapsule->height, 0.9f);
    EXPECT_EQ(copiedCapsule->direction, 2);
    // The box and the capsule of the copy are listed one by one under their object's name; the
    // Rigidbody is no collider and adds no entry.
    EXPECT_THAT(Names(physics.GetColliders()), ElementsAre("product", "product"));
}

}  // namespace
