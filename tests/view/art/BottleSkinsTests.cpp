/*
 * Checks the cache of baked bottle skins, which holds one entry per id and capacity in static
 * state, next to the id that is currently worn. The suite prepares a device and the renderer once,
 * while each test starts and ends with a reset, so baked counts can be stated as exact numbers.
 * The tests go from requests that bake nothing, through the measures of one baked pair of sprites,
 * to the ways of giving the textures back.
 */
#include "view/art/BottleSkins.h"

#include "../ViewTestDevice.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleSkinRenderer.h"

#include <gtest/gtest.h>

namespace Brimwell::View {
namespace {

class BottleSkinsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Testing::EnsureDevice();
        BottleSkinRenderer::Setup(nullptr);
    }
    void SetUp() override { BottleSkins::ResetStatics(); }
    void TearDown() override { BottleSkins::ResetStatics(); }
};

TEST_F(BottleSkinsTest, ThePlainGlassAndUnknownIdsAreNeverBaked) {
    EXPECT_EQ(BottleSkins::Current(), "bottle_glass");
    EXPECT_EQ(BottleSkins::Get("", 4), nullptr);
    EXPECT_EQ(BottleSkins::Get("bottle_glass", 4), nullptr);
    EXPECT_EQ(BottleSkins::Get("bottle_nothing", 4), nullptr);
    // Ids are matched with their case, so the capitals turn a bakeable id into an unknown one.
    EXPECT_EQ(BottleSkins::Get("Bottle_Sky", 4), nullptr);
    EXPECT_EQ(BottleSkins::BakedCount(), 0);
}

TEST_F(BottleSkinsTest, BakesOncePerIdAndCapacity) {
    const auto sky = BottleSkins::Get("bottle_sky", 4);
    ASSERT_TRUE(sky);
    EXPECT_EQ(BottleSkins::Get("bottle_sky", 4), sky);
    EXPECT_EQ(BottleSkins::BakedCount(), 1);
    EXPECT_EQ(sky->Look->Id, "bottle_sky");
    EXPECT_EQ(sky->Capacity, 4);
    ASSERT_TRUE(sky->Back && sky->Front);
    EXPECT_EQ(sky->Back->GetTexture()->Width(), 204);
    EXPECT_EQ(sky->Back->GetTexture()->Height(), 538);
    // At 160 pixels per unit, 204 x 538 pixels become 204 / 160 = 1.275 by 538 / 160 = 3.3625
    // units.
    EXPECT_NEAR(sky->Back->Size().x, 1.275f, 1e-6f);
    EXPECT_NEAR(sky->Back->Size().y, 3.3625f, 1e-6f);
    EXPECT_NEAR(sky->Front->PivotPixels().y, 16.0f, 1e-4f);
    EXPECT_EQ(sky->Front->PivotFraction().x, 0.5f);
    EXPECT_EQ(sky->Back->PixelsPerUnit(), 160);
    EXPECT_EQ(sky->Back->name, "bottle_sky back");
    EXPECT_EQ(sky->Front->name, "bottle_sky front");
    EXPECT_EQ(sky->BackTexture(), sky->Back->GetTexture());
    EXPECT_FALSE(sky->Back->HasBorder());

    const auto tall = BottleSkins::Get("bottle_sky", 5);
    ASSERT_TRUE(tall);
    EXPECT_NE(tall, sky);
    // One more step of capacity adds 100 pixels of height: 538 at 4, 638 at 5.
    EXPECT_EQ(tall->Front->GetTexture()->Height(), 638);
    EXPECT_EQ(BottleSkins::BakedCount(), 2);
}

TEST_F(BottleSkinsTest, ReleaseExceptKeepsOnlyTheWornIdAtEveryCapacity) {
    const auto sky4 = BottleSkins::Get("bottle_sky", 4);
    const auto sky5 = BottleSkins::Get("bottle_sky", 5);
    auto rose = BottleSkins::Get("bottle_rose", 4);
    ASSERT_TRUE(sky4 && sky5 && rose);
    const std::weak_ptr<Engine::Texture> roseBack = rose->Back->GetTexture();
    const std::weak_ptr<Engine::Texture> skyBack = sky4->Back->GetTexture();
    BottleSkins::ReleaseExcept("bottle_sky");
    EXPECT_EQ(BottleSkins::BakedCount(), 2);
    // The test still holds rose itself, so the release must empty the skin object and not merely
    // drop it from the cache.
    EXPECT_FALSE(rose->Back);
    EXPECT_TRUE(roseBack.expired());
    EXPECT_FALSE(skyBack.expired());
    EXPECT_EQ(BottleSkins::Get("bottle_sky", 5), sky5);
    BottleSkins::ReleaseExcept(std::nullopt);
    EXPECT_EQ(BottleSkins::BakedCount(), 0);
    // Without an id to keep, nothing is spared, not even skins a caller still holds.
    EXPECT_FALSE(sky4->Front);
}

TEST_F(BottleSkinsTest, ResetStaticsWearsThePlainGlassAgain) {
    BottleSkins::SetCurrent("bottle_gold");
    ASSERT_TRUE(BottleSkins::Get("bottle_gold", 3));
    BottleSkins::ResetStatics();
    EXPECT_EQ(BottleSkins::Current(), "bottle_glass");
    EXPECT_EQ(BottleSkins::BakedCount(), 0);
}

}  // namespace
}  // namespace Brimwell::View
