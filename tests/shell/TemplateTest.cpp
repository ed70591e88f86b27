/*
 * Runs the pooled and unpooled life of template copies against a real scene world. The fixture
 * builds a parent with a prototype row and a footer, and the tests call Initialize() before they
 * ask for copies, clear them and ask again. They read the outcome from the parent's ordered child
 * names, the template's items and pool lists, and the identity of the returned pointers.
 */
#include "shell/Template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/LogCapture.h"

using namespace Shell;

namespace {

using ::testing::ElementsAre;

class RowWidget : public Engine::Component {
    KORVAN_OBJECT(RowWidget, Engine::Component)
};

// Starts each test with the children "Row", "Footer" under "List". The footer stands after the
// prototype, so a copy placed directly behind the prototype would give a different order from one
// placed last.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = &world.CreateObject("List");
        Engine::SceneObject& prototype = world.CreateObject("Row", list);
        rows.prototype = &prototype.AddComponent<RowWidget>();
        world.CreateObject("Footer", list);
    }

    // Lists the children in sibling order and marks those whose own active flag is off, so one
    // ElementsAre checks order, number and visibility together.
    [[nodiscard]] std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list->GetChildCount(); ++i) {
            Engine::SceneObject& child = list->GetChild(i);
            names.push_back(child.name + (child.IsActiveSelf() ? "" : " (off)"));
        }
        return names;
    }

    Engine::World world;
    Engine::SceneObject* list = nullptr;
    Template<RowWidget> rows;
};

TEST_F(TemplateTest, CopiesGoLastUnderThePrototypesParentWhileThePrototypeStaysHidden) {
    rows.Initialize(true);
    RowWidget* first = rows.InstantiateTemplate();
    first->GetObject().name = "first";
    RowWidget* second = rows.InstantiateTemplate();
    second->GetObject().name = "second";

    EXPECT_THAT(ChildNames(), ElementsAre("Row (off)", "Footer", "first", "second"));
    ASSERT_EQ(rows.items.size(), 2u);
    EXPECT_EQ(rows.items[0].Get(), first);
    EXPECT_EQ(rows.items[1].Get(), second);
    // The prototype is switched off, so this shows that a copy does not keep its inactive state.
    EXPECT_TRUE(second->IsActiveAndEnabled());
}

TEST_F(TemplateTest, APooledTemplateReusesTheLastPooledCopyFirstThenCreatesNewOnes) {
    rows.Initialize(true);
    RowWidget* a = rows.InstantiateTemplate();
    RowWidget* b = rows.InstantiateTemplate();
    a->GetObject().name = "a";
    b->GetObject().name = "b";

    rows.Clear();
    EXPECT_TRUE(rows.items.empty());
    // Clearing switches pooled copies off but leaves them under the parent in their old places.
    EXPECT_THAT(ChildNames(), ElementsAre("Row (off)", "Footer", "a (off)", "b (off)"));

    RowWidget* reused1 = rows.InstantiateTemplate();
    RowWidget* reused2 = rows.InstantiateTemplate();
    RowWidget* created = rows.InstantiateTemplate();
    created->GetObject().name = "new";

    EXPECT_EQ(reused1, b);
    EXPECT_EQ(reused2, a);
    EXPECT_NE(created, a);
    EXPECT_NE(created, b);
    EXPECT_TRUE(rows.pool.empty());
    // Each reuse moves the copy to the end: from a, b taking b leaves a, b, then taking a gives b,
    // a, and the new copy follows.
    EXPECT_THAT(ChildNames(), ElementsAre("Row (off)", "Footer", "b", "a", "new"));
}

TEST_F(TemplateTest, APooledCopyComesBackResetAndLastEvenAfterBeingMoved) {
    rows.Initialize(true);
    RowWidget* row = rows.InstantiateTemplate();
    row->GetObject().name = "row";
    Engine::SceneObject& elsewhere = world.CreateObject("Elsewhere");
    row->GetObject().SetParent(&elsewhere, false);
    row->GetTransform().SetLocalPosition({3, 4, 5});
    row->GetTransform().SetLocalScale({2, 2, 2});
    row->GetTransform().SetLocalRotation(glm::quat(glm::vec3(0, 1, 0)));
    // Added while the row is under "Elsewhere", so the row must come back behind a sibling it has
    // never stood beside.
    world.CreateObject("Later", list);

    rows.Clear();
    RowWidget* again = rows.InstantiateTemplate();

    ASSERT_EQ(again, row);
    EXPECT_EQ(row->GetObject().GetParent(), list);
    EXPECT_THAT(ChildNames(), ElementsAre("Row (off)", "Footer", "Later", "row"));
    EXPECT_EQ(row->GetTransform().localPosition, glm::vec3(0));
    EXPECT_EQ(row->GetTransform().localScale, glm::vec3(1));
    EXPECT_EQ(row->GetTransform().localRotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(elsewhere.GetChildCount(), 0u);
}

TEST_F(TemplateTest, AnUnpooledTemplateDestroysClearedCopies) {
    rows.Initialize(false);
    Engine::Ref<RowWidget> row = rows.InstantiateTemplate();
    rows.Clear();
    // The cleared copy is switched off at once but can still be reached; it is gone only after the
    // frame below has run.
    EXPECT_FALSE(row->GetObject().IsActiveSelf());
    world.RunFrame(0.016);

    EXPECT_FALSE(row);
    EXPECT_TRUE(rows.pool.empty());
    EXPECT_THAT(ChildNames(), ElementsAre("Row (off)", "Footer"));
}

TEST_F(TemplateTest, CopiesDestroyedByOthersAreNotReused) {
    rows.Initialize(true);
    RowWidget* row = rows.InstantiateTemplate();
    rows.Clear();
    // Destroys the copy while it waits in the pool, so the next request has to pass over it and
    // create another.
    world.DestroyImmediate(row->GetObject());

    RowWidget* fresh = rows.InstantiateTemplate();

    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsActiveAndEnabled());
    // The prototype, the footer and the fresh copy.
    EXPECT_EQ(list->GetChildCount(), 3u);
}

TEST_F(TemplateTest, WithoutAPrototypeNothingIsCreatedAndTheMisuseIsLogged) {
    Template<RowWidget> empty;
    Testing::LogCapture log;
    EXPECT_EQ(empty.InstantiateTemplate(), nullptr);
    EXPECT_THAT(log.Errors(),
                ElementsAre("Template::InstantiateTemplate(): the template element is not set or "
                            "not in a world; assign the layout's prototype element before making "
                            "copies"));
}

}  // namespace
