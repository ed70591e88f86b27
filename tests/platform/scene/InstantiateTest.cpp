#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/HookRecorder.h"

namespace {

using Engine::Ref;
using Engine::SceneObject;
using Engine::World;
using ::testing::ElementsAre;
using Testing::HookRecorder;
using ::testing::IsEmpty;

// A template tree outside every world: root(recorder) -> door(recorder) -> hinge.
struct InstantiateTemplateTest : ::testing::Test {
    InstantiateTemplateTest() {
        root->transform.SetLocalPosition({1, 0, 0});
        rootRecorder = &root->AddComponent<HookRecorder>();
        rootRecorder->tag = "root";
        SceneObject& door = root->CreateChild("door");
        doorRecorder = &door.AddComponent<HookRecorder>();
        doorRecorder->tag = "door";
        hinge = &door.CreateChild("hinge");
        rootRecorder->target = hinge;       // inside the tree: remapped
        rootRecorder->peer = doorRecorder;  // inside the tree: remapped
        outside = &world.CreateObject("outside");
        doorRecorder->target = outside;  // outside the tree: kept
    }

    World world;
    std::unique_ptr<SceneObject> root = std::make_unique<SceneObject>("cabinet");
    HookRecorder* rootRecorder = nullptr;
    HookRecorder* doorRecorder = nullptr;
    SceneObject* hinge = nullptr;
    SceneObject* outside = nullptr;
};

TEST_F(InstantiateTemplateTest, TemplatesRunNoHooksAndCopiesRemapInnerReferencesAndKeepOuterOnes) {
    std::vector<std::string> journal;
    rootRecorder->journal = &journal;
    SceneObject& copy = world.Instantiate(*root);
    EXPECT_THAT(journal, IsEmpty());  // journal pointers are not authored fields

    auto* copyRoot = copy.GetComponent<HookRecorder>();
    SceneObject* copyDoor = copy.Find("door");
    ASSERT_NE(copyRoot, nullptr);
    ASSERT_NE(copyDoor, nullptr);
    EXPECT_EQ(copyRoot->tag, "root");
    EXPECT_EQ(copy.transform.localPosition.x, 1);
    EXPECT_EQ(copyRoot->target.Get(), copy.Find("door/hinge"));
    EXPECT_EQ(copyRoot->peer.Get(), copyDoor->GetComponent<HookRecorder>());
    EXPECT_EQ(copyDoor->GetComponent<HookRecorder>()->target.Get(), outside);
    // The template is untouched.
    EXPECT_EQ(rootRecorder->target.Get(), hinge);
    EXPECT_TRUE(copy.GetWorld() == &world && root->IsTemplate());
}

TEST_F(InstantiateTemplateTest, CreatedHooksRunInTreeOrderOnceTheWholeCopyExists) {
    std::vector<std::string> journal;
    HookRecorder::sharedJournal = &journal;
    world.Instantiate(*root);
    HookRecorder::sharedJournal = nullptr;
    EXPECT_THAT(journal, ElementsAre("root.Create", "root.CreateSeesPeerCopy", "root.Enable",
                                     "door.Create", "door.Enable"));
}

TEST_F(InstantiateTemplateTest, TemplatesCopiedTogetherReferToEachOthersCopies) {
    // A second layout whose component names the first layout's door, and is named by it.
    auto menu = std::make_unique<SceneObject>("menu");
    auto& menuRecorder = menu->AddComponent<HookRecorder>();
    menuRecorder.peer = doorRecorder;
    doorRecorder->target = menu.get();

    SceneObject& copy = world.InstantiateTogether({root.get(), menu.get()});
    SceneObject* copyMenu = copy.Find("menu");
    ASSERT_NE(copyMenu, nullptr) << "the later sources become children of the first";
    auto* copyDoor = copy.Find("door")->GetComponent<HookRecorder>();
    EXPECT_EQ(copyMenu->GetComponent<HookRecorder>()->peer.Get(), copyDoor);
    EXPECT_EQ(copyDoor->target.Get(), copyMenu);
    EXPECT_EQ(copy.GetChildCount(), 2u);
    // Each source on its own keeps the references into the other.
    EXPECT_EQ(world.Instantiate(*menu).GetComponent<HookRecorder>()->peer.Get(), doorRecorder);
}

TEST_F(InstantiateTemplateTest, InstantiatingAnInactiveTemplateOrUnderAnInactiveParentDefersHooks) {
    root->SetActive(false);
    SceneObject& copy = world.Instantiate(*root);
    auto* recorder = copy.GetComponent<HookRecorder>();
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    world.RunFrame(0.0);
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    copy.SetActive(true);
    EXPECT_TRUE(recorder->IsActiveAndEnabled());

    root->SetActive(true);
    SceneObject& parent = world.CreateObject("hidden");
    parent.SetActive(false);
    SceneObject& nested = world.Instantiate(*root, &parent);
    EXPECT_EQ(nested.GetParent(), &parent);
    EXPECT_FALSE(nested.GetComponent<HookRecorder>()->IsActiveAndEnabled());
    parent.SetActive(true);
    EXPECT_TRUE(nested.GetComponent<HookRecorder>()->IsActiveAndEnabled());
}

TEST_F(InstantiateTemplateTest, ReferencesToDestroyedTargetsReadAsEmpty) {
    SceneObject& copy = world.Instantiate(*root);
    auto* copyRoot = copy.GetComponent<HookRecorder>();
    Ref<HookRecorder> peer = copyRoot->peer;
    ASSERT_TRUE(peer);
    world.DestroyImmediate(*copy.Find("door"));
    EXPECT_FALSE(copyRoot->peer);
    EXPECT_FALSE(copyRoot->target);
    EXPECT_FALSE(peer);
    EXPECT_EQ(peer.Get(), nullptr);

    world.Destroy(*outside);
    world.RunFrame(0.0);
    EXPECT_FALSE(doorRecorder->target);  // a template's reference into the scene empties too
}

TEST(InstantiateTest, CopyOfASceneObjectIsIndependent) {
    World world;
    SceneObject& original = world.CreateObject("shelf");
    auto& recorder = original.AddComponent<HookRecorder>();
    recorder.tag = "shelf";
    recorder.target = original;
    SceneObject& copy = world.Instantiate(original);
    EXPECT_EQ(copy.GetComponent<HookRecorder>()->target.Get(), &copy);
    world.DestroyImmediate(original);
    EXPECT_EQ(copy.GetComponent<HookRecorder>()->tag, "shelf");
    EXPECT_EQ(world.GetRootCount(), 1u);
}

}  // namespace
