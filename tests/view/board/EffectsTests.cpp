/*
 * Starts the board's burst and shatter effects on a small bottle scene, runs its time forward and
 * examines the sprites that turn up under the board. The fixture's host component carries the
 * running routines, so a test can deactivate it or stop them in mid-flight. Sprites are found by
 * the name of their art, and their alpha, scale and presence tell how far an effect has come.
 * Pointers collected before a run are used only while the effect still lives; later checks search
 * the board again.
 */
#include <gtest/gtest.h>

#include "BottleScene.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "view/board/BottleView.h"
#include "view/board/Effects.h"

#include <cmath>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::SceneObject;
using Engine::SpriteDrawer;

namespace {

// Members initialise in declaration order: the host object needs the scene inside bottles, and the
// host component needs the host object, so these lines can't be swapped.
struct EffectsTest : ::testing::Test {
    Testing::BottleScene bottles;
    SceneObject& hostObject = bottles.scene.CreateObject("Host");
    struct Host : Engine::Component {} & host = hostObject.Add<Host>();
    const ArtCatalog& art = *Testing::GameArt();

    // Looks only at direct children of the board and skips those without a drawer or a sprite. An
    // empty result therefore means that no sprite of that name is left there. The pointers own
    // nothing and must not be used once their objects are removed.
    std::vector<SpriteDrawer*> Sprites(const char* name) {
        std::vector<SpriteDrawer*> found;
        for (SceneObject* child : bottles.board.Children())
            if (auto* d = child->Get<SpriteDrawer>(); d && d->sprite && d->sprite->name == name) found.push_back(d);
        return found;
    }
};

}  // namespace

TEST_F(EffectsTest, BurstFansSparklesAndARingThenGoes) {
    Engine::Random::Seed(11);
    Effects::Burst(&host, art, &bottles.board, {1, 2, 0}, {1, 0, 0, 1}, 1.0f);
    const auto sparkles = Sprites("fxSparkle");
    ASSERT_EQ(sparkles.size(), 12u);
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        EXPECT_EQ(sparkles[i]->order, Effects::Order);
        EXPECT_EQ(sparkles[i]->Object().Name(), "fxSparkle");
        // The tint is pure red, so green shows how far a colour has moved towards white: 1 for
        // even sparkles, 0 + 0.55 * (1 - 0) = 0.55 for odd ones. Red is 1 in both cases.
        const float g = i % 2 == 0 ? 1.0f : 0.55f;
        EXPECT_NEAR(sparkles[i]->color.g, g, 1e-5f) << i;
        EXPECT_NEAR(sparkles[i]->color.r, 1.0f, 1e-5f);
    }
    const auto rings = Sprites("fxRing");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(rings[0]->color.g, 0.55f, 1e-5f);
    EXPECT_NEAR(rings[0]->color.a, 0.9f, 1e-5f);

    // Every sparkle flies upwards, fanned over 20 to 160 degrees.
    const float startY = 2.0f;
    bottles.Run(0.05f);
    for (SpriteDrawer* s : sparkles) EXPECT_GT(s->Transform().Position().y, startY);
    bottles.Run(0.35f);  // 0.4 s: full alpha, 0.8 of the size
    for (SpriteDrawer* s : Sprites("fxSparkle")) EXPECT_FLOAT_EQ(s->color.a, 1.0f);
    bottles.Run(0.1f);  // 0.5 s: the ring has faded
    EXPECT_NEAR(Sprites("fxRing")[0]->color.a, 0.0f, 0.02f);
    bottles.Run(0.2f);  // 0.7 s: fading
    for (SpriteDrawer* s : Sprites("fxSparkle")) EXPECT_LT(s->color.a, 0.5f);
    // The runs add up to 0.82 s. By then the objects themselves must be gone, not merely
    // transparent, because Sprites searches the board's children.
    bottles.Run(0.12f);
    EXPECT_TRUE(Sprites("fxSparkle").empty());
    EXPECT_TRUE(Sprites("fxRing").empty());
}

TEST_F(EffectsTest, SparkleSizeShrinksWithTime) {
    Engine::Random::Seed(3);
    Effects::Burst(&host, art, &bottles.board, {0, 0, 0}, {1, 1, 1, 1}, 0.5f);
    const auto sparkles = Sprites("fxSparkle");
    std::vector<float> start;
    for (SpriteDrawer* s : sparkles) start.push_back(s->Transform().LocalScale().x);
    for (float size : start) {
        // Sizes lie between 0.45 and 0.95 times the burst's scale of 0.5, which is 0.225 to 0.475,
        // with a little slack for rounding.
        EXPECT_GE(size, 0.45f * 0.5f - 1e-5f);
        EXPECT_LE(size, 0.95f * 0.5f + 1e-5f);
    }
    bottles.Run(0.4f);
    for (std::size_t i = 0; i < sparkles.size(); ++i)
        EXPECT_NEAR(sparkles[i]->Transform().LocalScale().x, start[i] * 0.8f, start[i] * 0.01f);
}

TEST_F(EffectsTest, ShatterThrowsShardsThatFadeAndGo) {
    Effects::Shatter(&host, art, &bottles.board, {0, 1.5f, 0}, 1.0f);
    ASSERT_EQ(Sprites("iceShard").size(), 14u);
    bottles.Run(0.4f);
    for (SpriteDrawer* s : Sprites("iceShard")) EXPECT_FLOAT_EQ(s->color.a, 1.0f);
    bottles.Run(0.2f);
    for (SpriteDrawer* s : Sprites("iceShard")) EXPECT_LT(s->color.a, 0.8f);
    bottles.Run(0.12f);
    EXPECT_TRUE(Sprites("iceShard").empty());
}

TEST_F(EffectsTest, NothingWithoutAHostOrItsSprite) {
    Effects::Burst(nullptr, art, &bottles.board, {}, {1, 1, 1, 1}, 1);
    // The component still exists here, but on an inactive object, which must stop both effects
    // before they create anything.
    hostObject.SetActive(false);
    Effects::Burst(&host, art, &bottles.board, {}, {1, 1, 1, 1}, 1);
    Effects::Shatter(&host, art, &bottles.board, {}, 1);
    hostObject.SetActive(true);
    ArtCatalog bare;
    Effects::Burst(&host, bare, &bottles.board, {}, {1, 1, 1, 1}, 1);
    Effects::Shatter(&host, bare, &bottles.board, {}, 1);
    // One count covers all five calls above: no time has run, so any sprite they had made would
    // still be a child of the board.
    EXPECT_EQ(bottles.board.ChildCount(), 0u);
    // No ring sprite: the sparkles alone.
    ArtCatalog noRing = art;
    noRing.fxRing = nullptr;
    Effects::Burst(&host, noRing, &bottles.board, {}, {1, 1, 1, 1}, 1);
    EXPECT_EQ(Sprites("fxSparkle").size(), 12u);
    EXPECT_TRUE(Sprites("fxRing").empty());
}

TEST_F(EffectsTest, CutShortEffectsTakeTheirSpritesWithThem) {
    // The host destroyed mid-flight (a bottle of a board that unbinds).
    BottleView& bottle = bottles.Make(0, 4);
    bottle.SetLocked(true, {1, 1, 1, 1}, false);
    // Unlocking with the last argument set starts a burst hosted by the bottle itself, which is
    // why destroying the bottle has to end it.
    bottle.SetLocked(false, {1, 1, 1, 1}, true);
    bottles.Run(0.25f);
    ASSERT_EQ(Sprites("fxSparkle").size(), 12u);
    bottle.Object().Destroy();
    // No time runs after the destroy, so the sprites have to go with the call itself and not on a
    // later frame.
    EXPECT_TRUE(Sprites("fxSparkle").empty());
    EXPECT_TRUE(Sprites("fxRing").empty());

    // The host's routines stopped (the board stopping all of its routines).
    Effects::Shatter(&host, art, &bottles.board, {}, 1);
    bottles.Run(0.1f);
    host.StopAllRoutines();
    EXPECT_TRUE(Sprites("iceShard").empty());

    // Sprites destroyed by someone else are skipped.
    Effects::Burst(&host, art, &bottles.board, {}, {1, 1, 1, 1}, 1);
    // The routine must step over the missing fourth sparkle and still clear away the other eleven.
    Sprites("fxSparkle")[3]->Object().Destroy();
    bottles.Run(0.9f);
    EXPECT_TRUE(Sprites("fxSparkle").empty());
}

TEST(EffectsColour, WithAlphaClamps) {
    EXPECT_FLOAT_EQ(Effects::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 1.5f).a, 1.0f);
    EXPECT_FLOAT_EQ(Effects::WithAlpha({0.1f, 0.2f, 0.3f, 1}, -1).a, 0.0f);
    EXPECT_FLOAT_EQ(BottleView::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.25f).b, 0.3f);
}
