/*
 * Checks a component that hides, flips or keeps one of its object's direct children. Most calls go
 * by method name through the registry, the way a button's authored call arrives, so the tests
 * cover the registration as well as the effect. Results are read as the children's own active
 * flags, and a name that matches no direct child must leave them as they were and log a warning.
 */
#include "ui/MesseDisableAllChildren.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/MethodRegistry.h"
#include "support/LogCapture.h"
#include "support/UiScene.h"
#include "ui/UiLayerTypes.h"

using namespace Ui;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "messe" has the children a, b (inactive) and c, and c an inactive child of its own.
class MesseDisableAllChildrenTest : public ::testing::Test, public Testing::UiScene {
protected:
    MesseDisableAllChildrenTest() : UiScene("ui_layer/screens", &RegisterUiLayerTypes) {}

    void SetUp() override { Open("controls"); }

    // As a button's authored call does it.
    void Call(const std::string& method, const std::string& argument = {}) {
        MesseDisableAllChildren& component = Get<MesseDisableAllChildren>("messe");
        // Looked up by the component's type and the method's name; a method that isn't registered
        // gives null and fails the test here.
        const Engine::MethodRegistry::Invoker* invoker =
            Engine::MethodRegistry::Instance().Find(component.GetType(), method);
        ASSERT_NE(invoker, nullptr) << method;
        (*invoker)(component, argument);
    }
    // The own active flags of a, b, c and c's child.
    [[nodiscard]] std::vector<bool> States() const {
        return {At("messe/a").IsActiveSelf(), At("messe/b").IsActiveSelf(),
                At("messe/c").IsActiveSelf(), At("messe/c/grandchild").IsActiveSelf()};
    }

    Testing::LogCapture log;
};

TEST_F(MesseDisableAllChildrenTest, HidesFlipsOrKeepsOneOfTheDirectChildren) {
    // From a and c on and b off, the flip gives the reverse. The inactive grandchild stays off,
    // which shows that the flip doesn't go deeper.
    Call("ToggleAll");
    EXPECT_THAT(States(), ElementsAre(false, true, false, false));
    Call("Execute");
    EXPECT_THAT(States(), ElementsAre(false, false, false, false));
    Call("DisableAllBut", "c");
    EXPECT_THAT(States(), ElementsAre(false, false, true, false)) << "grandchildren are left alone";
    // The overload that takes the object itself. It also switches a on again after Execute had
    // hidden it, so the kept child is activated and not merely spared.
    Get<MesseDisableAllChildren>("messe").DisableAllBut(At("messe/a"));
    EXPECT_THAT(States(), ElementsAre(true, false, false, false));
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(MesseDisableAllChildrenTest, AnAuthoredNameThatIsNoDirectChildChangesNothing) {
    // "c/grandchild" does exist as a path, but the name must be that of a direct child.
    for (const char* name : {"d", "c/grandchild"}) {
        log.Clear();
        Call("DisableAllBut", name);
        EXPECT_THAT(States(), ElementsAre(true, false, true, false)) << name;
        EXPECT_THAT(
            log.Warnings(),
            ElementsAre(std::string("MesseDisableAllChildren::DisableAllBut(): messe has no "
                                    "child named \"") +
                        name + "\""));
    }
}

}  // namespace
