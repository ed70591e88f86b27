/*
 * Builds a product inspector in code, wired to the objects it fills, so that tests can select
 * furniture and look at the result. The constructor creates the window and the floating buttons
 * while they are inactive, connects their parts and then activates them. Tests place products with
 * Cabinet() and BoxOn(), select one with Click() and read the outcome from Shown() or from the
 * public pointers. Click() goes straight to the inspector and waits until the animation has ended.
 */
#pragma once
// A furniture room with the product inspector built the way its layout builds it: the header
// and breadcrumbs, a pooled finish block with a swatch button, pooled group titles, a close and
// open animation, the floating hinge and variant buttons and the click manager.

#include <string>

#include "core/ClickManager.h"
#include "core/SnapPoint.h"
#include "furniture/FurnitureScene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Table.h"
#include "platform/ui/TweenAlpha.h"
#include "ui/HingeSelector.h"
#include "ui/MaterialButton.h"
#include "ui/MaterialSelector.h"
#include "ui/ProductInspector.h"
#include "ui/UIProductInfo.h"
#include "ui/UIVisualToggle.h"

namespace Testing {

class InspectorScene : public FurnitureScene {
public:
    static constexpr float kAnimationSeconds = 0.25f;

    InspectorScene() : FurnitureScene("inspector") {
        using Engine::SceneObject;
        clicks = &world.CreateObject("Clicks").AddComponent<StandardConfigurator::ClickManager>();

        SceneObject& window = world.CreateObject("Inspector");
        // Stays inactive until the end of the constructor, so the inspector does not become active
        // before its references are set.
        window.SetActive(false);
        Engine::Sprite& panel = window.AddComponent<Engine::Sprite>();
        // The fade sits on the same object as the animation player and gives it something to play.
        // Its length is the constant that Settle() also counts with.
        Engine::TweenAlpha& fade = window.AddComponent<Engine::TweenAlpha>();
        fade.from = 0;
        fade.to = 1;
        fade.duration = kAnimationSeconds;
        (void)panel;
        tweener = &window.AddComponent<Engine::AnimationPlayer>();
        inspector = &window.AddComponent<Ui::ProductInspector>();
        inspector->tweener = tweener;

        SceneObject& infoObject = world.CreateObject("info", &window);
        info = &infoObject.AddComponent<Ui::UIProductInfo>();
        info->font = &Font("font/regular");
        info->thickFont = &Font("font/bold");
        // The header is a single entry that is filled directly, so it is not marked as a template.
        // The breadcrumb below is one, as the pattern for the entries of its table.
        info->productHeader = &Entry("header", infoObject, false);
        SceneObject& table = world.CreateObject("crumbs", &infoObject);
        info->breadcrumbTable = &table.AddComponent<Engine::Table>();
        info->breadcrumbTemplate = &Entry("crumb", table, true);
        info->removeBtn = &world.CreateObject("remove", &infoObject).AddComponent<Engine::Button>();
        inspector->productInfo = info;

        SceneObject& content = world.CreateObject("content", &window);
        // Group titles, finish blocks and swatches are pooled. The inspector gets one prototype of
        // each, and a block's own swatch prototype has to be set before the block serves as one.
        inspector->materialHeaders.prototype =
            &world.CreateObject("title", &content).AddComponent<Engine::Label>();
        SceneObject& block = world.CreateObject("block", &content);
        Ui::MaterialSelector& selector = block.AddComponent<Ui::MaterialSelector>();
        selector.label = &world.CreateObject("label", &block).AddComponent<Engine::Label>();
        SceneObject& grid = world.CreateObject("grid", &block);
        selector.grid = &grid.AddComponent<Engine::Grid>();
        Ui::MaterialButton& swatch = Entry("swatch", grid, false);
        // The mark is named through the selector's own constant, so the two cannot drift apart. It
        // starts hidden because no swatch is selected yet.
        world.CreateObject(Ui::MaterialSelector::kSelectedMark, &swatch.GetObject())
            .SetActive(false);
        selector.buttons.prototype = &swatch;
        inspector->materialSelector.prototype = &selector;

        // Created without a parent, like the variant buttons below, so hiding the inspector window
        // does not hide them. They too are inactive while their buttons are connected.
        SceneObject& hinges = world.CreateObject("Hinges");
        hinges.SetActive(false);
        hingeSelector = &hinges.AddComponent<Ui::HingeSelector>();
        hingeSelector->leftButton =
            &world.CreateObject("left", &hinges).AddComponent<Engine::Button>();
        hingeSelector->rightButton =
            &world.CreateObject("right", &hinges).AddComponent<Engine::Button>();
        hinges.SetActive(true);

        SceneObject& variants = world.CreateObject("Variants");
        variants.SetActive(false);
        visualToggle = &variants.AddComponent<Ui::UIVisualToggle>();
        visualToggle->buttonPlus =
            &world.CreateObject("plus", &variants).AddComponent<Engine::Button>();
        visualToggle->buttonMinus =
            &world.CreateObject("minus", &variants).AddComponent<Engine::Button>();
        variants.SetActive(true);

        // Activated last, when everything it refers to exists. The frame after it lets the
        // activation take effect before a test starts.
        window.SetActive(true);
        Frame();
    }

    // A product in the room, standing free.
    Furniture::KorvanProduct& Cabinet(float x = 0) {
        // Cabinets with the same x stand in the same spot, so a test with several should give each
        // its own.
        Furniture::KorvanProduct& cabinet = Place("inspector_cabinet");
        cabinet.GetTransform().SetPosition({x, 0, 0});
        return cabinet;
    }
    // A box put on the "top" point of `support`.
    Furniture::KorvanProduct& BoxOn(Furniture::KorvanProduct& support) {
        // `support` needs a child named "top" with a SnapPoint, and the box needs a DraggableSnap.
        // A refused snap fails the test, but the box is still returned.
        Furniture::KorvanProduct& box = Place("inspector_box");
        auto* point =
            support.GetObject().Find("top")->GetComponent<StandardConfigurator::SnapPoint>();
        EXPECT_TRUE(box.GetComponent<StandardConfigurator::DraggableSnap>()->SetPoint(point));
        return box;
    }

    // Clicks the product and lets every animation end.
    void Click(Furniture::KorvanProduct& product) {
        inspector->OnClickProduct(product);
        Settle();
    }
    // 0.25 seconds at 60 frames a second are 15 frames; five more leave a margin, which makes 20.
    void Settle() { Frames(static_cast<int>(kAnimationSeconds * 60) + 5); }

    // Asks IsOpen() first, so a closed inspector gives null whatever activeProduct still holds.
    [[nodiscard]] Furniture::KorvanProduct* Shown() const {
        return inspector->IsOpen() ? inspector->activeProduct.Get() : nullptr;
    }

    // Set once in the constructor. The objects belong to the world, so these pointers must not be
    // deleted.
    StandardConfigurator::ClickManager* clicks = nullptr;
    Engine::AnimationPlayer* tweener = nullptr;
    Ui::ProductInspector* inspector = nullptr;
    Ui::UIProductInfo* info = nullptr;
    Ui::HingeSelector* hingeSelector = nullptr;
    Ui::UIVisualToggle* visualToggle = nullptr;

private:
    Engine::Font& Font(const std::string& id) {
        auto* font = assets.FindAsset<Engine::Font>(id);
        EXPECT_NE(font, nullptr) << "no font " << id;
        return *font;
    }
    // An entry with its button, sprite and label, as the layout's templates are.
    Ui::MaterialButton& Entry(const std::string& name, Engine::SceneObject& parent,
                              bool isTemplate) {
        // Nothing here hands the entry its parts, so the sprite, the button and the label are in
        // place before the MaterialButton is added.
        Engine::SceneObject& object = world.CreateObject(name, &parent);
        object.AddComponent<Engine::Sprite>();
        object.AddComponent<Engine::Button>();
        world.CreateObject("name", &object).AddComponent<Engine::Label>();
        auto& entry = object.AddComponent<Ui::MaterialButton>();
        entry.isTemplate = isTemplate;
        return entry;
    }
};

}  // namespace Testing
