// The product-menu entry as a real widget: the UI toolkit's press and drag reach the spawner.

#include <gtest/gtest.h>

#include "core/Draggable.h"
#include "core/Product.h"
#include "core/ProductSpawner.h"
#include "support/CoreScene.h"

namespace {

using StandardConfigurator::Product;

TEST(ProductSpawnerUiTest, DraggingAnEntryOutOfTheMenuSpawnsOneProductThatTakesThePress) {
    Testing::CoreScene scene;
    scene.world.Instantiate(scene.Template("product_menu_ui"));
    scene.Frame();  // anchors and layouts settle
    const std::size_t before = Product::All().size();

    scene.PressAt({100, 360});  // on the entry
    scene.MoveTo({150, 380});   // a drag that stays over the menu
    EXPECT_EQ(Product::All().size(), before);

    scene.MoveTo({600, 360});  // out of the menu
    ASSERT_EQ(Product::All().size(), before + 1);
    Product* spawned = Product::All().back();
    ASSERT_NE(spawned->draggable(), nullptr);
    EXPECT_TRUE(spawned->draggable()->spawning);
    ASSERT_EQ(scene.clickManager->currentPressed.size(), 1u);
    EXPECT_EQ(scene.clickManager->currentPressed[0].Get(), spawned->draggable());

    scene.MoveTo({700, 300});
    EXPECT_EQ(Product::All().size(), before + 1) << "one product per press";

    // Released over nothing it can attach to: the spawned module goes again.
    scene.Release();
    scene.Frame();
    EXPECT_EQ(Product::All().size(), before);
}

}  // namespace
