// Pictures of real catalogue templates, rendered on the GPU through EGL's surfaceless platform,
// checked for what a customer would see in the menu: a light, even ground, and the product
// whole, centred and large in its frame, in its own finish.

#include "ProductPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "IconCatalogue.h"
#include "furniture/KorvanProduct.h"
#include "platform/codec/Image.h"
#include "platform/render/RenderExpect.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/SceneObject.h"

using namespace Furniture;

namespace {

using Testing::Describe;
using Testing::Rgb;

constexpr int kSize = 128;
// Channel differences (summed) that no shading of the ground reaches.
constexpr int kDiffers = 36;

Rgb At(const Engine::Image& picture, int x, int y) {
    const auto pixel = picture.Pixel(x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

int Difference(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The pixels that are not ground: the product and the darkest of its shadow.
struct Drawn {
    int left = kSize;
    int top = kSize;
    int right = -1;
    int bottom = -1;
    int count = 0;
    // The product's mean colour.
    Rgb mean;
};

Drawn DrawnPixels(const Engine::Image& picture) {
    const Rgb ground = At(picture, 0, 0);
    Drawn drawn;
    long sum[3] = {0, 0, 0};
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb c = At(picture, x, y);
            if (Difference(c, ground) <= kDiffers)
                continue;
            drawn.left = std::min(drawn.left, x);
            drawn.right = std::max(drawn.right, x);
            drawn.top = std::min(drawn.top, y);
            drawn.bottom = std::max(drawn.bottom, y);
            ++drawn.count;
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
        }
    }
    if (drawn.count > 0)
        drawn.mean = {static_cast<int>(sum[0] / drawn.count),
                      static_cast<int>(sum[1] / drawn.count),
                      static_cast<int>(sum[2] / drawn.count)};
    return drawn;
}

class ProductPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue = new IconCatalogue();
        loadProblem =
            new std::string(catalogue->Load(std::string(KORVAN_SOURCE_DIR) + "/assets/catalogue",
                                            std::string(KORVAN_SOURCE_DIR) + "/assets/room"));
    }
    static void TearDownTestSuite() {
        delete catalogue;
        delete loadProblem;
    }

    void SetUp() override {
        ASSERT_EQ(*loadProblem, "");
        Engine::GlRenderer::CreateResult created = Engine::GlRenderer::Create();
        ASSERT_TRUE(created) << created.error;
        renderer = std::move(created.renderer);
    }

    static KorvanProduct& Template(const std::string& name) {
        const Engine::SceneObject* found = catalogue->GetAssets().FindTemplate(name);
        EXPECT_NE(found, nullptr) << name;
        return *found->GetComponent<KorvanProduct>();
    }

    static const Engine::SceneObject* Room() { return catalogue->GetAssets().FindTemplate("room"); }

    static IconCatalogue* catalogue;
    static std::string* loadProblem;
    std::unique_ptr<Engine::GlRenderer> renderer;
};

IconCatalogue* ProductPictureTest::catalogue = nullptr;
std::string* ProductPictureTest::loadProblem = nullptr;

// How the product's own colour shows that its default finish, not its meshes' material, is on.
enum class Finish { White, Warm, Any };

struct PictureCase {
    const char* templateName;
    Finish finish;
};

::testing::AssertionResult Shows(const Rgb& mean, Finish finish) {
    const int spread = std::max({mean.r, mean.g, mean.b}) - std::min({mean.r, mean.g, mean.b});
    const bool shown = finish == Finish::Any ||
                       (finish == Finish::White && mean.g > 160 && spread < 16) ||
                       (finish == Finish::Warm && mean.r - mean.b > 40);
    if (shown)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the product's mean colour " << Describe(mean) << " is not its finish";
}

TEST_F(ProductPictureTest, EachProductStandsWholeCentredAndLargeOnALightEvenGround) {
    const PictureCase cases[] = {
        // Its default finish, white, not the oak its boards take when they are made; on the
        // legs its base point starts with.
        {"nordvik_cabinet_80", Finish::White},
        // Tall and narrow, in oiled oak.
        {"lunde_bookcase_120", Finish::Warm},
        // A small brass fitting, shown as large as a cabinet.
        {"lunde_hook", Finish::Warm},
        // Long and thin.
        {"nordvik_led_80", Finish::Any},
        // A prepared set: nothing of its own to draw, its records place its products.
        {"nordvik_cabinet_80_set", Finish::White},
    };
    const int margin = static_cast<int>(ProductPicture::kMargin * kSize) - 1;
    for (const PictureCase& each : cases) {
        SCOPED_TRACE(each.templateName);
        const ProductPicture::Result result =
            ProductPicture::Render(*renderer, Template(each.templateName), Room(), kSize);
        ASSERT_TRUE(result) << result.error;
        const Engine::Image& picture = result.picture;
        ASSERT_EQ(picture.Width(), kSize);
        ASSERT_EQ(picture.Height(), kSize);

        const Rgb ground = At(picture, 0, 0);
        const int spread =
            std::max({ground.r, ground.g, ground.b}) - std::min({ground.r, ground.g, ground.b});
        EXPECT_GT(std::min({ground.r, ground.g, ground.b}), 190) << Describe(ground);
        EXPECT_LT(spread, 8) << Describe(ground) << " is not a neutral grey";
        for (const Rgb corner : {At(picture, kSize - 1, 0), At(picture, 0, kSize - 1),
                                 At(picture, kSize - 1, kSize - 1)})
            EXPECT_LE(Difference(corner, ground), 6)
                << Describe(corner) << " against " << Describe(ground);

        const Drawn drawn = DrawnPixels(picture);
        ASSERT_GT(drawn.count, 0) << "only ground";
        EXPECT_GE(drawn.left, margin);
        EXPECT_GE(drawn.top, margin);
        EXPECT_LE(drawn.right, kSize - 1 - margin);
        EXPECT_LE(drawn.bottom, kSize - 1 - margin);
        const int width = drawn.right - drawn.left + 1;
        const int height = drawn.bottom - drawn.top + 1;
        EXPECT_GE(std::max(width, height), kSize * 6 / 10) << width << " x " << height;
        EXPECT_NEAR((drawn.left + drawn.right) / 2.0, (kSize - 1) / 2.0, kSize * 0.05);
        EXPECT_NEAR((drawn.top + drawn.bottom) / 2.0, (kSize - 1) / 2.0, kSize * 0.05);
        EXPECT_TRUE(Shows(drawn.mean, each.finish));
    }
}

TEST_F(ProductPictureTest, ASetThatCannotBePlacedGivesNoPictureRatherThanPartOfIt) {
    const ProductPicture::Result result =
        ProductPicture::Render(*renderer, Template("nordvik_cabinet_80_set"), nullptr, kSize);
    EXPECT_EQ(result.error, "4 of the 4 products of its set could not be placed");
    EXPECT_TRUE(result.picture.IsEmpty());
}

}  // namespace
