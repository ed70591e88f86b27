/*
 * Checks how a list entry works as a template: it hides itself, finds its own widgets and makes
 * shown copies under a chosen parent or its own. The layout is opened before each test, so the
 * entry has already hidden itself and resolved its references when a test begins. Copying is
 * refused for an entry that belongs to the stored layout and not to an opened scene.
 */
#include "ui/MaterialButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Sprite.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

using ::testing::ElementsAre;

// The entries layout: a template entry (sprite, button, a caption label and a picture below
// it) at (10, -20) with scale 2 under "list", and an empty root "other".
class MaterialButtonTest : public ::testing::Test, public Testing::UiScene {
protected:
    MaterialButtonTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("entries"); }

    [[nodiscard]] MaterialButton& Template() { return Get<MaterialButton>("list/entry"); }
};

TEST_F(MaterialButtonTest, ATemplateHidesItselfAndFindsItsWidgets) {
    EXPECT_FALSE(At("list/entry").IsActiveSelf());
    EXPECT_EQ(Template().button.Get(), &Get<Engine::Button>("list/entry"));
    EXPECT_EQ(Template().sprite.Get(), &Get<Engine::Sprite>("list/entry"));
    EXPECT_EQ(Template().label.Get(), &Get<Engine::Label>("list/entry/caption"));
    EXPECT_EQ(Template().texture.Get(), &Get<Engine::Picture>("list/entry/picture"));
}

TEST_F(MaterialButtonTest, CopiesAreShownEntriesWithTheirOwnWidgets) {
    MaterialButton* copy = Template().CreateCopy(&At("other"));
    ASSERT_NE(copy, nullptr);
    Engine::SceneObject& object = copy->GetObject();
    EXPECT_EQ(object.GetParent(), &At("other"));
    EXPECT_TRUE(object.IsActiveInHierarchy());
    EXPECT_FALSE(copy->isTemplate);
    // The parent changes but the local position and scale are kept, so the copy sits in "other"
    // just as the template does in "list".
    EXPECT_EQ(object.transform.localPosition, glm::vec3(10, -20, 0));
    EXPECT_EQ(object.transform.localScale, glm::vec3(2, 2, 1));
    // The references must lead to the copy's own children; if they still pointed at the template,
    // changing a copy would alter the hidden entry.
    EXPECT_EQ(copy->label.Get(), object.Find("caption")->GetComponent<Engine::Label>());
    EXPECT_EQ(copy->button.Get(), object.GetComponent<Engine::Button>());

    // Without a parent the copy becomes a sibling of the entry it was made from.
    MaterialButton* sibling = Template().CreateCopy();
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(sibling->GetObject().GetParent(), &At("list"));
    EXPECT_TRUE(sibling->GetObject().IsActiveSelf());
    EXPECT_FALSE(At("list/entry").IsActiveSelf()) << "the template stays hidden";

    // A shown copy can be copied again and stays shown.
    MaterialButton* second = copy->CreateCopy();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->GetObject().IsActiveInHierarchy());
}

TEST_F(MaterialButtonTest, AnEntryOfATemplateCannotBeCopied) {
    // Taken from the assets, not from the opened scene: the same entry, but in the layout that
    // scenes are instantiated from.
    const Engine::SceneObject* layout = assets.FindTemplate("entries");
    ASSERT_NE(layout, nullptr);
    auto* entry = layout->Find("list/entry")->GetComponent<MaterialButton>();
    Testing::LogCapture log;
    // Refusal means a null result and one logged error, so callers have to check the pointer.
    EXPECT_EQ(entry->CreateCopy(), nullptr);
    EXPECT_THAT(log.Errors(),
                ElementsAre("MaterialButton::CreateCopy(): entry is part of a template, not of a "
                            "scene; copy an entry of an instantiated layout"));
}

}  // namespace
