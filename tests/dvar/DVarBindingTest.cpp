/*
 * Checks the bindings that copy downloaded dynamic variables into labels, textures, colours and
 * the active state of objects. A binding subscribes to the data-loaded event, and each download
 * makes it verify its key, target and data, look up its value and apply it, or log a warning and
 * leave the target as it was. The shared scene answers downloads from a script, and loading one of
 * the two variable lists below also runs a frame. The tests then cover refreshing, warnings, the
 * lifetime of subscriptions, the choice of target, and bindings wired together by a JSON layout.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DVarBindingScene.h"
#include "dvar/DVarColor.h"
#include "dvar/DVarLabel.h"
#include "dvar/DVarSetActive.h"
#include "dvar/DVarTexture.h"
#include "dvar/DVarTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/MethodRegistry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Picture.h"
#include "support/LogCapture.h"

using namespace Dvar;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each value here is valid for its kind of binding. Neither list has HELP or LOGO, which tests use
// as missing keys.
const std::string danish =
    R"([{"key":"CANCEL","value":"Annuller"},{"key":"ACCENT","value":"#FF000080"},)"
    R"({"key":"SHOW","value":"false"}])";
// ACCENT cannot be parsed as a colour here, while SHOW has spaces and capitals around a value that
// must still count as true.
const std::string english =
    R"([{"key":"CANCEL","value":"Cancel"},{"key":"ACCENT","value":"reddish"},)"
    R"({"key":"SHOW","value":" TRUE "}])";

class DVarBindingTest : public ::testing::Test, public DVarTesting::BindingScene {
protected:
    DVarLabel& LabelBinding(const std::string& name, const std::string& text,
                            const std::string& key) {
        Engine::SceneObject& object = Object(name);
        // The widget goes on before the binding, because the binding picks up its label from the
        // object when it is added.
        object.AddComponent<Engine::Label>().text = text;
        auto& binding = object.AddComponent<DVarLabel>();
        binding.key = key;
        return binding;
    }
};

TEST_F(DVarBindingTest, ALabelRefreshesOnItsFirstFrameAndAfterEveryDownload) {
    DVarLabel& cancel = LabelBinding("cancel", "Cancel?", "CANCEL");
    DVarLabel& missing = LabelBinding("help", "Authored help", "HELP");
    int changes = 0;
    cancel.onTextChanged.AddListener([&changes] { ++changes; });
    Testing::LogCapture log;

    // Nothing has been downloaded yet, so each of the two bindings warns once, keeps its text and
    // raises no change event.
    Frame();
    EXPECT_THAT(log.Warnings(),
                ElementsAre("DVar.container.data is null", "DVar.container.data is null"));
    EXPECT_EQ(cancel.label->GetText(), "Cancel?");
    EXPECT_EQ(changes, 0);

    for (const auto& [variables, expected] :
         {std::pair{danish, "Annuller"}, std::pair{english, "Cancel"}}) {
        // The capture accumulates, so without clearing it the second pass would also see the first
        // pass's warning.
        log.Clear();
        Load(variables);
        EXPECT_EQ(cancel.label->GetText(), expected);
        // A missing key keeps the authored text and says so on every refresh.
        EXPECT_EQ(missing.label->GetText(), "Authored help");
        EXPECT_THAT(log.Warnings(), ElementsAre("DVar: No value found for key: HELP"));
    }
    // One change for each of the two downloads.
    EXPECT_EQ(changes, 2);
}

// One binding of each kind on an object named "panel"; with `withTarget` its target exists.
struct BindingKind {
    const char* name;
    std::function<DVarBinding&(DVarTesting::BindingScene&, bool withTarget)> make;
    // The warning expected when the object offers no target, including the object's name.
    const char* missingTarget;
};

const std::vector<BindingKind>& Kinds() {
    static const std::vector<BindingKind> kinds = {
        {"DVarLabel",
         [](DVarTesting::BindingScene& scene, bool withTarget) -> DVarBinding& {
             Engine::SceneObject& panel = scene.Object("panel");
             // For the three widget kinds the target must exist before the binding is added, since
             // the binding looks for it at that moment.
             if (withTarget) {
                 panel.AddComponent<Engine::Label>();
             }
             return panel.AddComponent<DVarLabel>();
         },
         "No label widget found on panel"},
        {"DVarTexture",
         [](DVarTesting::BindingScene& scene, bool withTarget) -> DVarBinding& {
             Engine::SceneObject& panel = scene.Object("panel");
             if (withTarget) {
                 panel.AddComponent<Engine::Picture>();
             }
             return panel.AddComponent<DVarTexture>();
         },
         "No picture widget found on panel"},
        {"DVarColor",
         [](DVarTesting::BindingScene& scene, bool withTarget) -> DVarBinding& {
             Engine::SceneObject& panel = scene.Object("panel");
             if (withTarget) {
                 // A plain Widget is enough, as a colour can be applied to any kind of widget.
                 panel.AddComponent<Engine::Widget>();
             }
             return panel.AddComponent<DVarColor>();
         },
         "No color target found on panel"},
        {"DVarSetActive",
         [](DVarTesting::BindingScene& scene, bool withTarget) -> DVarBinding& {
             Engine::SceneObject& panel = scene.Object("panel");
             // The order is reversed here: this kind finds no target by itself, so the target is
             // assigned after the binding exists.
             auto& binding = panel.AddComponent<DVarSetActive>();
             if (withTarget) {
                 binding.target = &scene.Object("extras");
             }
             return binding;
         },
         "No Target found on panel"},
    };
    return kinds;
}

TEST(DVarBindingVerify, ChecksKeyThenTargetThenDataWithOneWarningPerRefresh) {
    struct Case {
        const char* key;
        bool withTarget;
        bool withData;
        // Empty: Verify passes; "target" stands for the kind's own missing-target text.
        std::string warning;
    };
    // The first row lacks key, target and data at once, yet only the key is reported. The last row
    // uses CANCEL for every kind, so it also shows that Verify does not judge whether the value
    // fits: "Annuller" is no colour, but the colour binding passes.
    const Case cases[] = {
        {"", false, false, "No key set on panel"},
        {"", true, true, "No key set on panel"},
        {"CANCEL", false, true, "target"},
        {"CANCEL", true, false, "DVar.container.data is null"},
        {"CANCEL", true, true, ""},
    };
    for (const BindingKind& kind : Kinds()) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(kind.name) + " key \"" + test.key + "\" target " +
                         (test.withTarget ? "yes" : "no") + " data " +
                         (test.withData ? "yes" : "no"));
            // A new scene for each combination keeps data loaded for one case from reaching the
            // next.
            DVarTesting::BindingScene scene;
            DVarBinding& binding = kind.make(scene, test.withTarget);
            binding.key = test.key;
            if (test.withData) {
                // Loading also refreshes the binding, so it must happen before the capture starts;
                // otherwise those warnings would be counted with Verify's own.
                scene.Load(danish);
            }
            Testing::LogCapture log;
            std::vector<const Engine::Object*> contexts;
            // Records the context of each log entry, which must be the binding itself so that a
            // warning can be traced to its source.
            const int observer = Engine::Log::AddObserver(
                [&contexts](const Engine::LogEntry& entry) { contexts.push_back(entry.context); });
            EXPECT_EQ(binding.Verify(), test.warning.empty());
            // Must be removed before contexts goes out of scope, because the observer holds a
            // reference to it.
            Engine::Log::RemoveObserver(observer);
            const std::string expected =
                test.warning == "target" ? kind.missingTarget : test.warning;
            if (expected.empty()) {
                EXPECT_THAT(log.Warnings(), IsEmpty());
                continue;
            }
            EXPECT_THAT(log.Warnings(), ElementsAre(expected));
            EXPECT_THAT(contexts, ElementsAre(&binding));
        }
    }
}

TEST_F(DVarBindingTest, AnyNumberOfEnablingsLeavesOneSubscriptionUntilDestroyed) {
    // The event is shared by the whole process, so counts are compared with this starting value,
    // not with zero.
    const std::size_t before = DVar::onDataLoaded.GetListenerCount();
    DVarLabel& cancel = LabelBinding("cancel", "Cancel?", "CANCEL");
    int changes = 0;
    cancel.onTextChanged.AddListener([&changes] { ++changes; });
    Load(danish);  // Also the binding's first frame.
    // Drops the changes raised while loading, so that the count below starts from the toggling.
    changes = 0;
    for (int i = 0; i < 3; ++i) {
        cancel.SetEnabled(false);
        cancel.SetEnabled(true);
    }
    EXPECT_EQ(DVar::onDataLoaded.GetListenerCount(), before + 1);
    Load(english);
    // A second subscription would refresh the label twice and give 2.
    EXPECT_EQ(changes, 1);

    // Disabling does not unsubscribe.
    cancel.SetEnabled(false);
    Load(danish);
    EXPECT_EQ(cancel.label->GetText(), "Annuller");
    EXPECT_EQ(changes, 2);

    // Taken while the binding still exists. Only the binding component is destroyed, so the label
    // stays usable for the last check.
    Engine::Label& label = *cancel.label;
    World().Destroy(cancel);
    Frame();
    EXPECT_EQ(DVar::onDataLoaded.GetListenerCount(), before);
    Load(english);
    // The text from the earlier download remains, which shows that the destroyed binding no longer
    // reacts.
    EXPECT_EQ(label.GetText(), "Annuller");
}

TEST(DVarBindingLifetime, ABindingWhoseWorldGoesAwayLeavesNoSubscriptionBehind) {
    const std::size_t before = DVar::onDataLoaded.GetListenerCount();
    {
        Engine::World world;
        world.CreateObject("cancel").AddComponent<DVarLabel>();
        // The subscription is made when the component is added; no frame has run in this world.
        EXPECT_EQ(DVar::onDataLoaded.GetListenerCount(), before + 1);
    }
    EXPECT_EQ(DVar::onDataLoaded.GetListenerCount(), before);
    // Would call into a destroyed binding if its subscription had outlived the world.
    DVar::onDataLoaded.Invoke();
}

TEST_F(DVarBindingTest, BindingsTakeTheMatchingWidgetOfTheirObjectButSetActiveTakesNothing) {
    Engine::SceneObject& panel = Object("panel");
    // The picture is added before the label on purpose, because the colour binding's choice
    // depends on the order of widgets.
    auto& picture = panel.AddComponent<Engine::Picture>();
    auto& label = panel.AddComponent<Engine::Label>();
    EXPECT_EQ(panel.AddComponent<DVarLabel>().label.Get(), &label);
    EXPECT_EQ(panel.AddComponent<DVarTexture>().uiTexture.Get(), &picture);
    // The picture is the first widget of the object.
    EXPECT_EQ(panel.AddComponent<DVarColor>().target.Get(), &picture);
    EXPECT_FALSE(panel.AddComponent<DVarSetActive>().target);
}

TEST_F(DVarBindingTest, AColorBindingRecolorsItsWidgetAndTheBaseOfItsButton) {
    Engine::SceneObject& swatch = Object("swatch");
    auto& widget = swatch.AddComponent<Engine::Widget>();
    auto& button = swatch.AddComponent<Engine::Button>();
    // Differs from the expected colour, so hovering really changes the widget and leaving has
    // something to restore.
    button.hoverColor = {0.5f, 0.5f, 0.5f, 1};
    auto& binding = swatch.AddComponent<DVarColor>();
    binding.key = "ACCENT";
    int changes = 0;
    binding.onColorChanged.AddListener([&changes] { ++changes; });
    Frame();

    Load(danish);
    // The last two hex digits are the alpha: 0x80 is 128, out of 255.
    const Engine::Color red{1, 0, 0, 128.0f / 255.0f};
    EXPECT_EQ(widget.color, red);
    // Leaving the hover state restores the button's base colour, so this fails if only the widget
    // was recoloured and not the button's base.
    button.OnUiHover(true);
    button.OnUiHover(false);
    EXPECT_EQ(widget.color, red) << "the button brought back its old colour";

    Testing::LogCapture log;
    Load(english);
    EXPECT_EQ(widget.color, red);
    EXPECT_THAT(log.Warnings(), ElementsAre("DVARIABLE : Key found(ACCENT) but could not be "
                                            "parsed as color (reddish)"));
    // Counted over both downloads: not even the successful recolouring raises the event.
    EXPECT_EQ(changes, 0);
}

TEST_F(DVarBindingTest, ASetActiveBindingThatSwitchesItsOwnObjectOffStillFollowsNewData) {
    Engine::SceneObject& extras = Object("extras");
    auto& binding = extras.AddComponent<DVarSetActive>();
    binding.key = "SHOW";
    // The binding switches off the object it sits on, so it can only come back if its subscription
    // survives being inactive.
    binding.target = &extras;
    Frame();

    Load(danish);
    EXPECT_FALSE(extras.IsActiveSelf());
    Load(english);
    EXPECT_TRUE(extras.IsActiveSelf());

    Testing::LogCapture log;
    // Only words count as a boolean here; "1" is refused and the object keeps its last state.
    Load(R"([{"key":"SHOW","value":"1"}])");
    EXPECT_TRUE(extras.IsActiveSelf());
    EXPECT_THAT(log.Warnings(),
                ElementsAre("DVARIABLE: Key found (SHOW) but could not be parsed as bool (1)"));
}

TEST_F(DVarBindingTest, LayoutsNameTheBindingsTheirFieldsAndTheirRefreshMethods) {
    // Both registrations come before loading, since the layout names its components by these type
    // names.
    Engine::RegisterPlatformTypes();
    RegisterDVarTypes();
    Engine::AssetDatabase assets;
    const auto loaded = assets.LoadSources({{"banner.json", R"({
        "$template": "banner",
        "components": [
            {"$type": "Label", "text": "Welcome"},
            {"$type": "DVarLabel", "key": "CANCEL", "onTextChanged": {"calls": [
                {"target": "ref:logo#DVarTexture", "method": "ScaleToFit", "argument": "Limit"},
                {"target": "ref:logo#DVarTexture", "method": "ScaleToFit", "argument": "Cover"},
                {"target": "ref:extras#DVarSetActive", "method": "UpdateActive"}]}}],
        "children": [
            {"name": "logo", "components": [
                {"$type": "Picture", "width": 10, "height": 10},
                {"$type": "DVarTexture", "key": "LOGO", "anchor": "ref:box#Widget",
                 "scaleMode": "Fill"}]},
            {"name": "box", "components": [{"$type": "Widget", "width": 100, "height": 100}]},
            {"name": "extras", "components": [
                {"$type": "DVarSetActive", "key": "SHOW", "target": "ref:extras"}]}]
    })"}});
    ASSERT_TRUE(loaded) << loaded.ToString();
    Engine::SceneObject& banner = World().Instantiate(*assets.FindTemplate("banner"));
    auto& title = *banner.GetComponent<DVarLabel>();
    auto& logo = *banner.Find("logo")->GetComponent<DVarTexture>();
    EXPECT_EQ(logo.scaleMode, DVarTexture::ScaleMode::Fill);
    EXPECT_EQ(logo.anchor.Get(), banner.Find("box")->GetComponent<Engine::Widget>());
    // The layout does not name this picture; the binding found it on its own object.
    EXPECT_EQ(logo.uiTexture.Get(), banner.Find("logo")->GetComponent<Engine::Picture>());
    auto picture = std::make_shared<Engine::Texture>();
    // Two pixels by one with four bytes each, hence 8 bytes and a 2:1 shape.
    ASSERT_TRUE(picture->SetPixels(2, 1, std::vector<std::uint8_t>(8, 255)));
    logo.SetTexture(picture);
    // Fill covers the 100 x 100 anchor: at full height 100 a 2:1 picture is 200 wide.
    EXPECT_EQ(logo.uiTexture->width, 200);

    // The label's refresh calls the texture's and the switch's methods by name.
    Frame();
    // Started after the first frame, which refreshes the bindings without data and would add
    // null-data warnings.
    Testing::LogCapture log;
    Load(danish);
    EXPECT_EQ(title.label->GetText(), "Annuller");
    // Limit fits the picture inside the anchor: width 100 gives height 50. The unknown mode
    // "Cover" that follows must leave this size alone.
    EXPECT_EQ(logo.uiTexture->width, 100);
    EXPECT_EQ(logo.uiTexture->height, 50);
    EXPECT_FALSE(banner.Find("extras")->IsActiveSelf());
    // The order matters: the label's refresh, with its calls, runs before the texture's own
    // refresh reports the missing LOGO.
    EXPECT_THAT(log.Warnings(),
                ElementsAre("DVarTexture::ScaleToFit(): unknown scale mode \"Cover\" on logo; "
                            "name one of None, Fill or Limit, or none for Fill",
                            "DVar: No value found for key: LOGO"));

    // Layouts call methods by name, so each binding's refresh method must be registered under
    // exactly this spelling.
    const Engine::MethodRegistry& methods = Engine::MethodRegistry::Instance();
    EXPECT_NE(methods.Find(Engine::TypeOf<DVarLabel>(), "LoadText"), nullptr);
    EXPECT_NE(methods.Find(Engine::TypeOf<DVarTexture>(), "LoadTexture"), nullptr);
    EXPECT_NE(methods.Find(Engine::TypeOf<DVarColor>(), "UpdateColor"), nullptr);
    EXPECT_NE(methods.Find(Engine::TypeOf<DVarSetActive>(), "UpdateActive"), nullptr);
}

}  // namespace
