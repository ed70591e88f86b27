/*
 * Loads a small layout template holding one deliberate mistake per table row and compares the
 * loader's single error with the full expected text. A font asset is loaded beside the layout, so
 * a row can name an asset that exists but has the wrong type. The messages are compared whole, so
 * a change in wording, or in the list of fields a type offers, shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/authored/AssetDatabase.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

namespace {

// Layouts are templates read by the asset loader: every widget field goes through it, so a
// mistyped reference, field or value is a load error naming the file and the JSON path.
TEST(UiLayoutLoadTest, MistakesInLayoutsAreErrorsNamingFileAndPath) {
    Engine::RegisterPlatformTypes();
    Engine::RegisterUiTypes();
    struct Case {
        const char* component;
        const char* error;
    };
    // All paths begin with children[0].components[0], because the row's component is the sole
    // component of the layout's sole child.
    const Case cases[] = {
        {R"({ "$type": "Label", "font": "asset:font/sanz" })",
         "layout.json: children[0].components[0].font: unknown asset \"font/sanz\""},
        {R"({ "$type": "Sprite", "atlas": "asset:font/sans" })",
         "layout.json: children[0].components[0].atlas: expected a reference to Atlas, got "
         "\"asset:font/sans\" (a Font)"},
        {R"({ "$type": "Widget", "leftAnchor": { "active": true, "target": "ref:frame#Widget" } })",
         "layout.json: children[0].components[0].leftAnchor.target: no object \"frame\" in "
         "template \"layout\""},
        {R"({ "$type": "ScrollView", "verticalScrollBar": "ref:#UiRoot" })",
         "layout.json: children[0].components[0].verticalScrollBar: expected a reference to "
         "ScrollBar, got \"ref:#UiRoot\" (an UiRoot)"},
        {R"({ "$type": "Label", "overflow": "Shrink" })",
         "layout.json: children[0].components[0].overflow: expected one of \"ClampContent\", "
         "\"ResizeFreely\", \"ResizeHeight\", got \"Shrink\""},
        {R"({ "$type": "Button", "hoverColour": "#FFFFFFFF" })",
         "layout.json: children[0].components[0].hoverColour: unknown field (the fields here are "
         "enabled, target, normalSprite, hoverSprite, pressedSprite, disabledSprite, normalColor, "
         "hoverColor, pressedColor, disabledColor, isEnabled, onClick)"},
        {R"({ "$type": "Sprit" })",
         "layout.json: children[0].components[0].$type: unknown type \"Sprit\""},
    };
    // With "font/sans" present, "font/sanz" is an unknown asset, while using "font/sans" as an
    // atlas is a type mismatch.
    const std::string font =
        R"([{ "$type": "Font", "$id": "font/sans", "regular": "DejaVuSans.ttf" }])";
    for (const Case& c : cases) {
        // A fresh database for each row keeps the "layout" template of one row out of the next.
        Engine::AssetDatabase assets;
        const std::string layout =
            std::string(R"({ "$template": "layout", "components": [ { "$type": "UiRoot" } ],)") +
            R"( "children": [ { "name": "item", "components": [ )" + c.component + " ] } ] }";
        const Engine::AssetLoadResult loaded =
            assets.LoadSources({{"assets.json", font}, {"layout.json", layout}});
        // Stops here unless there is exactly one error, since the next line indexes the list.
        ASSERT_EQ(loaded.errors.size(), 1u) << c.component << "\n" << loaded.ToString();
        EXPECT_EQ(loaded.errors[0], c.error) << c.component;
    }
}

}  // namespace
