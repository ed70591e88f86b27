// Layouts bind a button's clicks to methods of their own components.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/MethodRegistry.h"
#include "platform/ui/Button.h"
#include "support/UiScene.h"

namespace {

using ::testing::ElementsAre;

// Keeps the argument of each bound call in order, so a test sees both how many clicks got through
// and what they carried.
class ClickCounter : public Engine::Component {
    KORVAN_OBJECT(ClickCounter, Engine::Component)
public:
    std::vector<std::string> calls;
    void Count(const std::string& argument) { calls.push_back(argument); }
};

class ButtonBindingTest : public ::testing::Test, public Testing::UiScene {
protected:
    // The type and its method are registered before the load, because the layout refers to them
    // only by the strings "ClickCounter" and "Count".
    ButtonBindingTest() {
        Engine::TypeRegistry::Instance().Register<ClickCounter>();
        Engine::MethodRegistry::Instance().Register<ClickCounter>("Count", &ClickCounter::Count);
        const Engine::AssetLoadResult loaded = layouts.LoadSources({{"bound.json", R"({
            "$template": "bound",
            "components": [ { "$type": "UiRoot", "referenceResolution": [1280, 720],
                              "scaling": "ConstantPixelSize" },
                            { "$type": "ClickCounter" } ],
            "children": [ { "name": "ok", "position": [640, 360, 0], "components": [
                { "$type": "Widget", "width": 200, "height": 60, "interactive": true },
                { "$type": "Button", "onClick": { "calls": [
                    { "target": "ref:#ClickCounter", "method": "Count", "argument": "ok" } ] } } ] } ]
        })"}});
        EXPECT_TRUE(loaded) << loaded.ToString();
        // The call is authored on the child's Button but targets the ClickCounter on the root
        // object, which is why the test looks for the counter on root.
        root = &world.Instantiate(*layouts.FindTemplate("bound"));
        Frame();
    }

    Engine::AssetDatabase layouts;
};

TEST_F(ButtonBindingTest, AClickCallsTheBoundMethodAndSetOnClickReplacesEveryHandler) {
    auto& counter = *root->GetComponent<ClickCounter>();
    // This is the position of "ok", so its 200 x 60 interactive widget takes the click.
    Click({640, 360});
    EXPECT_THAT(counter.calls, ElementsAre("ok"));

    int codeClicks = 0;
    Get<Engine::Button>("ok").SetOnClick([&codeClicks] { ++codeClicks; });
    Click({640, 360});
    // Two clicks have happened by now: the first left the single "ok" in calls, the second reached
    // only the lambda.
    EXPECT_EQ(codeClicks, 1);
    EXPECT_THAT(counter.calls, ElementsAre("ok")) << "the authored call was replaced";
}

}  // namespace
