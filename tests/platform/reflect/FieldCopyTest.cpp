/*
 * Checks that CopyFields carries the values of one object's visited fields into another of the
 * same type. Cupboard holds Doors, which hold Hinges, so values are reached through lists of
 * records inside lists of records, and the target starts with leftovers that have to go. Object
 * references pass through an optional callback that can swap the target. Nesting starts a second
 * copy from inside its own VisitFields, between two fields, to show that the two copies do not
 * mix.
 */
#include "platform/reflect/FieldCopy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/FieldVisitor.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace {

using ::testing::ElementsAre;

struct Hinge {
    std::string name;
    std::vector<int> stops;
    // The one reference among these records; the callback's replacement has to reach it two list
    // levels down.
    Engine::Ref<Engine::SceneObject> mount;
    void VisitFields(Engine::FieldVisitor& v) {
        v("name", name);
        v("stops", stops);
        v("mount", mount);
    }
};

struct Door {
    float width = 0;
    std::vector<Hinge> hinges;
    void VisitFields(Engine::FieldVisitor& v) {
        v("width", width);
        v("hinges", hinges);
    }
};

// Lists of records holding lists, with fields before and after them: what a copy has to step
// over to find each field's value.
class Cupboard : public Engine::Component {
    KORVAN_OBJECT(Cupboard, Engine::Component)
public:
    std::string label;
    std::vector<Door> doors;
    // std::vector<bool> packs its elements, so there is no bool& to hand out for one of them as
    // with the other lists.
    std::vector<bool> lit;
    std::vector<std::vector<std::string>> shelves;
    int depth = 0;
    void VisitFields(Engine::FieldVisitor& v) override {
        Component::VisitFields(v);
        v("label", label);
        v("doors", doors);
        v("lit", lit);
        v("shelves", shelves);
        v("depth", depth);
    }
};

TEST(FieldCopyTest, NestedListsAndRecordsCopyWholeAndFieldsAfterThemKeepTheirValues) {
    Engine::SceneObject mount("mount");
    Engine::SceneObject copiedMount("copied mount");
    Cupboard source;
    source.label = "a label longer than the short string buffer";
    source.doors = {Door{0.4f, {Hinge{"top", {0, 90}, &mount}, Hinge{"bottom", {}, nullptr}}},
                    Door{0.6f, {}}, Door{0.5f, {Hinge{"only", {45}, &mount}}}};
    source.lit = {true, false, true};
    source.shelves = {{"glass", "oak"}, {}, {"steel"}};
    source.depth = 7;

    Cupboard copy;
    // Leftovers that force lists to change size both ways: four doors shrink to three, the first
    // door's one hinge becomes two, and that hinge's three stops become two.
    copy.doors = {Door{9, {Hinge{"stale", {1, 2, 3}, nullptr}}}, Door{}, Door{}, Door{}};
    // Swaps the one known object and returns other targets as they are, so a null mount stays
    // null.
    Engine::CopyFields(source, copy, [&](Engine::Object* target) -> Engine::Object* {
        return target == &mount ? &copiedMount : target;
    });

    EXPECT_EQ(copy.label, source.label);
    ASSERT_EQ(copy.doors.size(), 3u);
    EXPECT_EQ(copy.doors[0].width, 0.4f);
    ASSERT_EQ(copy.doors[0].hinges.size(), 2u);
    EXPECT_EQ(copy.doors[0].hinges[0].name, "top");
    EXPECT_THAT(copy.doors[0].hinges[0].stops, ElementsAre(0, 90));
    EXPECT_EQ(copy.doors[0].hinges[0].mount.Get(), &copiedMount);
    EXPECT_EQ(copy.doors[0].hinges[1].name, "bottom");
    EXPECT_TRUE(copy.doors[0].hinges[1].stops.empty());
    EXPECT_FALSE(copy.doors[0].hinges[1].mount);
    EXPECT_EQ(copy.doors[1].width, 0.6f);
    EXPECT_TRUE(copy.doors[1].hinges.empty());
    EXPECT_EQ(copy.doors[2].width, 0.5f);
    ASSERT_EQ(copy.doors[2].hinges.size(), 1u);
    EXPECT_THAT(copy.doors[2].hinges[0].stops, ElementsAre(45));
    EXPECT_THAT(copy.lit, ElementsAre(true, false, true));
    ASSERT_EQ(copy.shelves.size(), 3u);
    EXPECT_THAT(copy.shelves[0], ElementsAre("glass", "oak"));
    EXPECT_TRUE(copy.shelves[1].empty());
    EXPECT_THAT(copy.shelves[2], ElementsAre("steel"));
    EXPECT_EQ(copy.depth, 7);
}

// A copy made while another is being applied (a field setter that instantiates) must not
// disturb the outer one's recorded values.
class Nesting : public Engine::Component {
    KORVAN_OBJECT(Nesting, Engine::Component)
public:
    std::vector<std::string> names;
    std::string tail;
    // Not visited, so not copied: it stays null in the source and set in the copy, and just the
    // visit of the copy starts the inner CopyFields.
    Cupboard* inner = nullptr;
    void VisitFields(Engine::FieldVisitor& v) override {
        Component::VisitFields(v);
        v("names", names);
        if (inner != nullptr) {
            Cupboard scratch;
            scratch.label = "inner";
            Cupboard other;
            Engine::CopyFields(scratch, other);
            inner->label = other.label;
        }
        // Visited after the inner copy, so this is the field that would come out wrong if that
        // copy moved or cleared the outer one's recorded values.
        v("tail", tail);
    }
};

TEST(FieldCopyTest, ACopyStartedDuringAnotherLeavesItsValuesAlone) {
    Nesting source;
    source.names = {"left", "right"};
    source.tail = "end";
    Cupboard seen;
    Nesting copy;
    copy.inner = &seen;
    Engine::CopyFields(source, copy);
    EXPECT_THAT(copy.names, ElementsAre("left", "right"));
    EXPECT_EQ(copy.tail, "end");
    EXPECT_EQ(seen.label, "inner");
}

}  // namespace
