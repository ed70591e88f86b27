/*
 * Checks that an overview collects the registered products of one type into groups by variant key,
 * each with its count, its members and a source template.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/VariantOverview.h"
#include "support/TestWorld.h"

namespace StandardConfigurator {
namespace {

class Chair : public Product, public Extras::IVariantKey, public Extras::IBaseKey {
    KORVAN_OBJECT(Chair, Product)
public:
    std::string variant;
    std::string GetVariantKey() override { return variant; }
    std::string GetBaseKey() override { return "CHAIR"; }
};

class VariantOverviewTest : public ::testing::Test, public Testing::TestWorld {
protected:
    Chair& Add(const std::string& variant, Chair* source = nullptr) {
        auto& chair = world.CreateObject("chair").AddComponent<Chair>();
        chair.variant = variant;
        chair.sourceTemplate = source;
        return chair;
    }
};

TEST_F(VariantOverviewTest, GroupsTheRegistrysProductsByVariantKeyInFirstSeenOrder) {
    // Stands outside the world and must not be counted; its empty variant would otherwise form a
    // third group.
    Chair source;
    Chair& firstRed = Add("red", &source);
    Add("blue");
    // Joins the first group instead of opening a new one, and its null source does not replace the
    // first chair's.
    Add("red");
    // A plain Product is in the registry too but is not a Chair, so the overview must skip it.
    world.CreateObject("other").AddComponent<Product>();

    const Extras::ProductOverview<Chair> overview;
    ASSERT_EQ(overview.productGroups.size(), 2u);
    const auto& red = overview.productGroups[0];
    EXPECT_EQ(red.variantKey, "red");
    EXPECT_EQ(red.baseKey, "CHAIR");
    EXPECT_EQ(red.Count(), 2);
    EXPECT_EQ(red.references[0], &firstRed);
    EXPECT_EQ(red.sourceTemplate, &source);
    EXPECT_EQ(overview.productGroups[1].sourceTemplate, nullptr);
    EXPECT_EQ(overview.ToString(), "Chair\n2xred; 1xblue; ");
}

}  // namespace
}  // namespace StandardConfigurator
