/*
 * Checks the effects laid around a bottle on the board: a sweep over the front sprite, a halo
 * behind it and a set of glints. Each test creates the effects under a shared scene object and
 * passes Show a skin, the bottle's measures, a capacity and a bottle index, which seeds the glint
 * spots. Show ends with a first Animate; later motion needs the manual clock advanced, then
 * Time::BeginFrame, then Animate, in that order. Sprites are blank, since only their sizes and
 * identities count here.
 */
#include "view/art/BottleSkinFx.h"

#include "../AllocationCount.h"
#include "../ViewTestDevice.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Texture.h"
#include "view/art/ArtCatalog.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottleSkins.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brimwell::View {
namespace {

using namespace Brimwell::Engine;

class BottleSkinFxTest : public ::testing::Test {
protected:
    // Textures and materials need the graphics device, so it has to exist before the first SetUp.
    static void SetUpTestSuite() { Testing::EnsureDevice(); }

    void SetUp() override {
        // A new clock per test starts the time at 0 again, which the halo's expected alpha relies
        // on.
        clock = std::make_shared<ManualFrameClock>();
        Time::UseClock(clock);
        Time::BeginFrame();
        // 64 pixels at 100 per unit make the glow 0.64 units wide, the divisor in the halo's
        // expected scale.
        art.fxGlow = Testing::BlankSprite(64, 64, 100, "glow");
        art.fxSparkle = Testing::BlankSprite(16, 16, 100, "sparkle");
        art.shimmerMaterial = Material::Find("Brimwell/SkinShimmer");
        visual = &scene.CreateObject("Visual");
    }

    // A skin of the look without baking: only the look and the sprites' textures matter here.
    BottleSkin SkinOf(std::shared_ptr<const BottleLook> look) {
        BottleSkin skin;
        skin.Look = std::move(look);
        skin.Capacity = 4;
        // 204 by 538 is the canvas of a capacity 4 bottle, at 160 pixels per unit.
        skin.Back = Testing::BlankSprite(204, 538, 160, "back");
        skin.Front = Testing::BlankSprite(204, 538, 160, "front");
        return skin;
    }

    std::shared_ptr<ManualFrameClock> clock;
    // Declared before the scene, so it is destroyed after the effects that were created from it.
    ArtCatalog art;
    Scene scene;
    SceneObject* visual = nullptr;
    BottleMetrics metrics;
};

TEST_F(BottleSkinFxTest, StartsHiddenAndShowsNothingForALookWithoutEffects) {
    BottleSkinFx& fx = BottleSkinFx::Create(*visual, art, 5, -3);
    EXPECT_EQ(fx.Object().Name(), "SkinFx");
    EXPECT_FALSE(fx.Object().IsActiveSelf());
    EXPECT_EQ(fx.Shimmer()->order, 5);
    EXPECT_EQ(fx.Halo()->order, -3);
    EXPECT_EQ(fx.Shimmer()->material, art.shimmerMaterial);
    const BottleSkin sky = SkinOf(BottleLooks::Get("bottle_sky"));
    fx.Show(&sky, metrics, 4, 0);
    EXPECT_FALSE(fx.IsShowing());
    EXPECT_FALSE(fx.Object().IsActiveSelf());
    EXPECT_EQ(fx.SparkleCount(), 0);
    // A null skin is a valid way to show nothing.
    fx.Show(nullptr, metrics, 4, 0);
    EXPECT_FALSE(fx.IsShowing());
}

TEST_F(BottleSkinFxTest, ShowsTheShimmerOverTheFrontWithItsOwnValues) {
    BottleSkinFx& fx = BottleSkinFx::Create(*visual, art, 5, -3);
    const BottleSkin champion = SkinOf(BottleLooks::Get("bottle_champion"));
    fx.Show(&champion, metrics, 4, 2);
    EXPECT_TRUE(fx.IsShowing());
    EXPECT_TRUE(fx.ShimmerShown());
    EXPECT_TRUE(fx.HaloShown());
    EXPECT_EQ(fx.Shimmer()->sprite, champion.Front);
    const PropertyBlock& block = fx.Shimmer()->Block();
    // The back texture and sweep values go into the renderer's own block, so bottles can share one
    // material and still differ.
    EXPECT_EQ(block.GetTexture(PropertyId("_BackTex")), champion.BackTexture());
    EXPECT_EQ(block.GetVector(PropertyId("_Sweep")), (Vec4{3.4f, 0.05f, 0.55f, 0}));
    EXPECT_EQ(block.GetColor(PropertyId("_SweepColor")), BottleLook::C("#FFF6D0"));
    // The halo: centred on the bottle, 2.3 widths by 1.45 heights of a glow 0.64 units wide.
    const Transform& halo = fx.Halo()->Object().Transform();
    // The middle of a 492 pixel bottle: 492 / 160 / 2 = 1.5375 units above its foot.
    EXPECT_NEAR(halo.LocalPosition().y, 492.0f / 160 / 2, 1e-5f);
    EXPECT_NEAR(halo.LocalScale().x, 172.0f / 160 * 2.3f / 0.64f, 1e-4f);
    EXPECT_NEAR(halo.LocalScale().y, 492.0f / 160 * 1.45f / 0.64f, 1e-4f);
    EXPECT_FLOAT_EQ(fx.Seed(), 2 * 1.37f);

    // Without a shimmer material the sweep stays off; the rest still shows.
    art.shimmerMaterial.reset();
    // Created after the material is gone, so this instance never had one to draw the sweep with.
    BottleSkinFx& plain = BottleSkinFx::Create(*visual, art, 5, -3);
    plain.Show(&champion, metrics, 4, 0);
    EXPECT_FALSE(plain.ShimmerShown());
    EXPECT_TRUE(plain.HaloShown());
}

TEST_F(BottleSkinFxTest, PlacesTheGlintFamiliesOnTheirSides) {
    BottleSkinFx& fx = BottleSkinFx::Create(*visual, art, 5, -3);
    const BottleSkin diamond = SkinOf(BottleLooks::Get("bottle_diamond"));  // six glints
    fx.Show(&diamond, metrics, 6, 1);
    ASSERT_EQ(fx.Spots().size(), 6u);
    // The interior's top in units: 461 pixels at capacity 4 plus 100 for each of the two further
    // slots, so 661 / 160 = 4.13.
    const float top = (461.0f + 200) / 160;
    // Half the liquid's width plus 8 pixels, 70 / 160 = 0.4375 units from the middle.
    const float side = (62.0f + 8) / 160;
    for (int i = 0; i < 6; ++i) {
        const Vec3 s = fx.Spots()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.x < 0, i % 2 == 0);
        // Each family draws its fraction with its own salt, so the test must use the same salt to
        // land on the same spot.
        const float u0 = fx.Fraction(i, 0.3f), u1 = fx.Fraction(i, 0.6f), u2 = fx.Fraction(i, 0.8f), u3 = fx.Fraction(i, 0.2f);
        // The four families repeat with i % 4, so glints 4 and 5 follow the rules of 0 and 1.
        // Family 0 climbs the left side from 0.35 to 0.8 of the top, family 2 from 0.4 to 0.95 of
        // it; families 1 and 3 stay right of the middle, just above and just below the top.
        switch (i % 4) {
            case 0: EXPECT_NEAR(s.x, -side, 1e-5f); EXPECT_NEAR(s.y, 0.35f + (0.8f * top - 0.35f) * u0, 1e-4f); break;
            case 1: EXPECT_NEAR(s.x, 0.1f + 0.32f * u1, 1e-4f); EXPECT_NEAR(s.y, top + 0.05625f, 1e-5f); break;
            case 2: EXPECT_NEAR(s.x, -side, 1e-5f); EXPECT_NEAR(s.y, 0.4f * top + 0.55f * top * u2, 1e-4f); break;
            default: EXPECT_NEAR(s.x, 0.05f + 0.25f * u3, 1e-4f); EXPECT_NEAR(s.y, top - 0.15f, 1e-5f); break;
        }
        EXPECT_EQ(fx.Glints()[static_cast<std::size_t>(i)]->Object().Name(), "Glint" + std::to_string(i));
        EXPECT_EQ(fx.Glints()[static_cast<std::size_t>(i)]->color.r, diamond.Look->Fx->SparkleColor(i).r);
    }
    // The hash, worked in double for glint 0 of bottle 0 with salt 0.3. The single-precision product
    // near 43758 keeps steps of 1/256, and the sine's last bits are magnified: a tolerance.
    BottleSkinFx& first = BottleSkinFx::Create(*visual, art, 5, -3);
    first.Show(&diamond, metrics, 6, 0);
    // For glint 0 of bottle 0 the index and seed add nothing, which leaves the salt: 78.233 x 0.3
    // + 12.9898 = 36.46.
    const double x = 78.233f * 0.3f + 12.9898f;
    const double h = std::sin(x) * 43758.5453;
    EXPECT_NEAR(first.Fraction(0, 0.3f), h - std::floor(h), 5e-3);
    for (int i = 0; i < 40; ++i) {
        const float f = first.Fraction(i, 0.7f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    // Two bottles wearing the same skin: the same families, other spots.
    EXPECT_NE(first.Spots()[0].y, fx.Spots()[0].y);
}

TEST_F(BottleSkinFxTest, TheHaloBreathesWithTheBottlesPhase) {
    // A look with a halo alone, so the other two effects must stay off.
    BottleLook look("breathing");
    look.WithHalo("#FF0000", 0.4f, 0.3f);
    const BottleSkin skin = SkinOf(std::make_shared<const BottleLook>(look));
    BottleSkinFx& fx = BottleSkinFx::Create(*visual, art, 5, -3);
    fx.Show(&skin, metrics, 4, 0);
    EXPECT_TRUE(fx.HaloShown());
    EXPECT_FALSE(fx.ShimmerShown());
    EXPECT_EQ(fx.SparkleCount(), 0);
    // Set by the first Animate, at the end of Show: at t = 0 the breath is at its middle.
    EXPECT_NEAR(fx.Halo()->color.a, 0.4f * (0.7f + 0.3f * 0.5f), 1e-5f);
    EXPECT_EQ(fx.Halo()->color.r, 1);
    // At 2.1 radians per second this is a quarter turn, 2.1 x Pi / 4.2 = Pi / 2. The sine peaks,
    // the breath is 1 and the alpha reaches the full 0.4, up from 0.34.
    clock->Advance(Pi / 4.2);
    Time::BeginFrame();
    fx.Animate();
    EXPECT_NEAR(fx.Halo()->color.a, 0.4f, 1e-5f);
}

TEST_F(BottleSkinFxTest, FewerGlintsSwitchTheSurplusOffAndAnimateAllocatesNothing) {
    BottleSkinFx& fx = BottleSkinFx::Create(*visual, art, 5, -3);
    const BottleSkin six = SkinOf(BottleLooks::Get("bottle_diamond"));
    const BottleSkin three = SkinOf(BottleLooks::Get("bottle_sapphire"));
    fx.Show(&six, metrics, 4, 0);
    ASSERT_EQ(fx.Glints().size(), 6u);
    fx.Show(&three, metrics, 4, 0);
    EXPECT_EQ(fx.Glints().size(), 6u);
    // SparkleCount tells how many glints are kept, while Spots has one entry for each glint in
    // use.
    EXPECT_EQ(fx.SparkleCount(), 6);
    EXPECT_EQ(fx.Spots().size(), 3u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(fx.Glints()[i]->Object().IsActiveSelf(), i < 3) << i;
    // Glint 4 is switched off by now; Animate must pass it over and leave its scale alone.
    const float untouched = fx.Glints()[4]->Object().Transform().LocalScale().x;
    clock->Advance(0.7);
    Time::BeginFrame();
    // Read after the clock has moved, so that only allocations made inside Animate are counted.
    const long before = Testing::AllocationsSoFar();
    fx.Animate();
    EXPECT_EQ(Testing::AllocationsSoFar(), before);
    EXPECT_EQ(fx.Glints()[4]->Object().Transform().LocalScale().x, untouched);
    // A glint flashes in the first 35 % of its cycle only.
    for (std::size_t i = 0; i < 3; ++i) {
        const float a = fx.Glints()[i]->color.a;
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 1.0f);
        // Scale and alpha come from the same flash value: 0.18 when dark, 0.52 at full brightness.
        EXPECT_NEAR(fx.Glints()[i]->Object().Transform().LocalScale().x, 0.18f + 0.34f * a, 1e-5f);
    }
}

}  // namespace
}  // namespace Brimwell::View
