/*
 * Checks the moving particles behind a scene, from seeding and spawning to stepping and drawing.
 * Show spawns a look's emitters from a generator seeded with the hash of its id, Update moves them
 * to a given clock time, and Sprites maps them from a 1080 by 2400 design space into a rectangle.
 * Many tests run a second generator with the same seed and repeat the field's draws, so both the
 * number and the order of random draws are part of what is fixed here. Time is passed in by the
 * caller, which lets the tests step it exactly.
 */
#include "view/art/ParticleField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brimwell::View {
namespace {

using Engine::Color;
using Engine::Rect;
using Engine::Vec2;

// One emitter with fixed ranges, so a test can tell where its particles must be.
BackgroundLook OneEmitter(ParticleMotion motion, int count, Vec2 band, float size, float speed, float sway = 0,
                          float spin = 40, const char* id = "bg_test") {
    BackgroundLook look(id);
    look.WithParticles(Motif::Star, motion, count, size, size, speed, speed, 0.8f, 0.8f, sway, spin, band.x, band.y);
    return look;
}

std::vector<ParticleSprite> Sprites(const ParticleField& field, Rect rect, double now) {
    std::vector<ParticleSprite> out;
    field.Sprites(rect, now, out);
    return out;
}

TEST(ParticleField, IdHashesAreTheOnesThatSeedTheDesigns) {
    // The hash is a signed 32-bit seed, so negative values are normal. Changing it would rearrange
    // the particles of existing designs.
    EXPECT_EQ(ParticleField::IdHash(""), 371857150);
    EXPECT_EQ(ParticleField::IdHash("abc"), 1099313834);
    EXPECT_EQ(ParticleField::IdHash("bg_classic"), -609911298);
    // Code units past the first zero do not count.
    EXPECT_EQ(ParticleField::IdHash(std::string_view("abc\0def", 7)), 1099313834);
}

TEST(ParticleField, ShowSpawnsTheSameParticlesFromTheIdSeed) {
    BackgroundLook look("bg_classic");
    look.WithParticles(Motif::Bubble, ParticleMotion::Rise, 6, 10, 30, 40, 80, 0.3f, 0.7f, 20, 40, 0, 2400,
                       {"#FF0000", "#00FF00", "#0000FF"})
        .WithParticles(Motif::Star, ParticleMotion::Shoot, 2, 8, 12, 900, 1200, 0.6f, 1.0f, 0, 0, 1400, 2400);
    ParticleField field;
    // Particles point back into look.Particles, so the look must outlive its use by the field, and
    // its emitter list must not be changed meanwhile.
    field.Show(&look);
    ASSERT_EQ(field.Count(), 8);
    // This is the hash of "bg_classic" checked above, written out so that the seed itself is
    // tested too.
    SubtractiveRandom twin(-609911298);
    int index = 0;
    for (const ParticleSpec& spec : look.Particles) {
        for (int i = 0; i < spec.Count; ++i, ++index) {
            // One generator runs through both emitters in order, six spawns and then two. A single
            // extra draw in any spawn would shift all particles after it.
            const BackdropParticle expected = ParticleField::Spawn(spec, true, twin);
            const BackdropParticle& p = field.Particles()[static_cast<std::size_t>(index)];
            EXPECT_EQ(p.Spec, &spec);
            EXPECT_EQ(p.Position, expected.Position);
            EXPECT_EQ(p.Size, expected.Size);
            EXPECT_EQ(p.Color, expected.Color);
            EXPECT_EQ(p.Age, expected.Age);
        }
    }
    const BackdropParticle first = field.Particles()[0];
    field.Show(&look);
    // Showing the look again reseeds the generator, so the first particle is back at its old place
    // and does not continue the sequence.
    EXPECT_EQ(field.Particles()[0].Position, first.Position);
    field.Show(nullptr);
    EXPECT_EQ(field.Count(), 0);
    // With no look there is nothing to move: Update reports false and the field stays empty.
    EXPECT_FALSE(field.Update(3));
    EXPECT_TRUE(Sprites(field, {0, 0, 1080, 1920}, 3).empty());
}

TEST(ParticleField, SpawnDrawsInItsFixedOrder) {
    ParticleSpec spec;
    spec.Motion = ParticleMotion::Shoot;
    spec.Size = {10, 20};
    spec.Speed = {100, 200};
    spec.Alpha = {0.5f, 1};
    spec.Colors = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}};
    spec.Spin = 30;
    spec.Band = {1000, 2000};
    SubtractiveRandom rng(77), twin(77);
    const BackdropParticle p = ParticleField::Spawn(spec, true, rng);
    // Each call takes the next number, so the checks below must stay in the order in which Spawn
    // draws. Moving one line breaks it and those after it.
    const auto u = [&] { return static_cast<float>(twin.NextUnit()); };
    // The x draw has its own statement so that it surely comes before the one for y.
    const float x = u() * 1080;
    const float y = 1000 + 1000 * u();
    EXPECT_EQ(p.Position, (Vec2{x, y}));
    EXPECT_EQ(p.Origin, p.Position);
    EXPECT_EQ(p.Size, 10 + 10 * u());
    EXPECT_EQ(p.Speed, 100 + 100 * u());
    EXPECT_EQ(p.Alpha, 0.5f + 0.5f * u());
    EXPECT_EQ(p.Phase, u() * 3.1415927f * 2);
    EXPECT_EQ(p.Rotation, u() * 360);
    EXPECT_EQ(p.Spin, 30 * (2 * u() - 1));
    // The colour is drawn as a whole index below the list's size, between the spin and the waiting
    // time.
    EXPECT_EQ(p.Color, spec.Colors[static_cast<std::size_t>(twin.NextBelow(2))]);
    EXPECT_EQ(p.Life, 1.1f);
    // A negative age is a wait: a draw of 0 gives 1.5 s, 0.5 gives 4.25 s, and the limit is 7 s.
    EXPECT_EQ(p.Age, -(5.5f * u() + 1.5f));
    // Equal next numbers show that Spawn made just as many draws as listed here, with none left
    // over.
    EXPECT_EQ(rng.NextUnit(), twin.NextUnit());

    // Entering at an edge, and the rotation kept only by spinning upright motions.
    spec.Colors.clear();  // draws white
    spec.Spin = 0;
    for (const ParticleMotion motion : {ParticleMotion::Rise, ParticleMotion::Fall, ParticleMotion::Drift,
                                        ParticleMotion::Twinkle, ParticleMotion::Wander}) {
        spec.Motion = motion;
        // False makes the particle enter at an edge instead of anywhere in the area. Heights grow
        // upward, so risers start below the band and fallers above it, one size outside, while
        // drifters start two sizes left of the canvas.
        const BackdropParticle e = ParticleField::Spawn(spec, false, rng);
        EXPECT_EQ(e.Color, Color::White());
        EXPECT_EQ(e.Age, 0);
        EXPECT_EQ(e.Life, 0);
        if (motion == ParticleMotion::Rise) { EXPECT_EQ(e.Position.y, 1000 - e.Size); }
        if (motion == ParticleMotion::Fall) { EXPECT_EQ(e.Position.y, 2000 + e.Size); }
        if (motion == ParticleMotion::Drift) { EXPECT_EQ(e.Position.x, -2 * e.Size); }
        // Drift and Wander are left out of this check, as a spin of 0 settles the rotation only
        // for the other three motions.
        const bool upright = motion == ParticleMotion::Rise || motion == ParticleMotion::Fall ||
                             motion == ParticleMotion::Twinkle;
        if (upright) { EXPECT_EQ(e.Rotation, 0); }
    }
}

TEST(ParticleField, TheFirstFrameStandsStillAndAStallAdvancesByATenth) {
    const BackgroundLook look = OneEmitter(ParticleMotion::Rise, 5, {0, 2400}, 10, 50, 20);
    ParticleField field;
    field.Show(&look);
    const std::vector<BackdropParticle> before = field.Particles();
    // The first Update only takes the clock time as its starting point. Stepping from zero to 1000
    // s would throw the particles out of the band.
    ASSERT_TRUE(field.Update(1000.0));
    for (std::size_t i = 0; i < before.size(); ++i) {
        const BackdropParticle& p = field.Particles()[i];
        EXPECT_EQ(p.Origin, before[i].Origin);
        // Only the sway is applied.
        EXPECT_FLOAT_EQ(p.Position.x, before[i].Origin.x + 20 * static_cast<float>(std::sin(0.9 * 1000.0 + p.Phase)));
    }
    const std::vector<BackdropParticle> settled = field.Particles();
    field.Update(1002.0);  // a two-second hitch
    for (std::size_t i = 0; i < settled.size(); ++i) {
        const BackdropParticle& p = field.Particles()[i];
        // Skips particles near the top that might have left the band and been replaced. One step
        // adds 5 units, so anything below 2300 surely stays in.
        if (p.Spec == settled[i].Spec && p.Size == settled[i].Size && settled[i].Origin.y < 2300) {
            // The two seconds count as 0.1 s, which at 50 units a second is 5 units.
            EXPECT_FLOAT_EQ(p.Origin.y, settled[i].Origin.y + 0.1f * 50);
        }
    }
}

TEST(ParticleField, SwayStaysSmoothAfterHoursOfPlay) {
    // Six hours in, a single-precision clock would move in steps of about 2 ms and the sway would jump.
    const BackgroundLook swaying = OneEmitter(ParticleMotion::Rise, 1, {0, 2400}, 10, 0.001f, 40);
    ParticleField field;
    field.Show(&swaying);
    const double start = 6 * 3600.0 + 0.3;
    field.Update(start);
    float previous = field.Particles()[0].Position.x;
    const float origin = field.Particles()[0].Origin.x;
    const float phase = field.Particles()[0].Phase;
    for (int frame = 1; frame <= 30; ++frame) {
        // Steps of 1/240 s move the sway by at most 0.15 units, so a coarse clock would show up as
        // repeated positions.
        const double now = start + frame / 240.0;
        field.Update(now);
        const float x = field.Particles()[0].Position.x;
        EXPECT_NEAR(x, origin + 40 * static_cast<float>(std::sin(0.9 * now + phase)), 1e-3);
        EXPECT_NE(x, previous);
        previous = x;
    }
}

TEST(ParticleField, RisersThatLeaveTheBandComeBackBelowItFromTheFieldsGenerator) {
    // One 0.1 s step covers 100 units, the whole height of the band, so particles leave it
    // quickly.
    const BackgroundLook look = OneEmitter(ParticleMotion::Rise, 8, {0, 100}, 10, 1000);
    ParticleField field;
    field.Show(&look);
    // The twin replays the field's draws: the spawns of Show, then one spawn per replaced particle.
    SubtractiveRandom twin(ParticleField::IdHash("bg_test"));
    for (int i = 0; i < 8; ++i) ParticleField::Spawn(look.Particles[0], true, twin);
    field.Update(0.0);
    int respawned = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        const std::vector<BackdropParticle> before = field.Particles();
        field.Update(0.1 * frame);
        for (std::size_t i = 0; i < before.size(); ++i) {
            const BackdropParticle& p = field.Particles()[i];
            // A riser goes once its origin is above the band by more than its size, here 110. A
            // replacement starts at -10, stands at 90 after one step and would reach 190 in the
            // next, so it is replaced every second step.
            if (before[i].Origin.y + 0.1f * 1000 > 100 + before[i].Size) {
                // The twin spawns in index order, as the field does. Replacing particles in
                // another order would hand out the same numbers to different ones.
                const BackdropParticle expected = ParticleField::Spawn(look.Particles[0], false, twin);
                EXPECT_EQ(p.Position, expected.Position);
                EXPECT_EQ(p.Position.y, -p.Size);
                EXPECT_EQ(p.Rotation, expected.Rotation);  // a replacement starts afresh
                ++respawned;
            } else {
                EXPECT_FLOAT_EQ(p.Origin.y, before[i].Origin.y + 100);
            }
        }
        ASSERT_EQ(field.Count(), 8);
    }
    // Each of the eight is replaced two or three times in five steps, so at least 16 are expected
    // and the twin is well exercised.
    EXPECT_GT(respawned, 8);
}

TEST(ParticleField, WanderersWrapRoundTheCanvasAndTheirBand) {
    // The first band has no height; it is treated as one unit high, so its wanderers stay between
    // 500 and 501.
    for (const Vec2 band : {Vec2{500, 500}, Vec2{300, 900}}) {
        const BackgroundLook look = OneEmitter(ParticleMotion::Wander, 12, band, 20, 4000);
        ParticleField field;
        field.Show(&look);
        bool wrapped = false;
        for (int frame = 0; frame < 200; ++frame) {
            const std::vector<BackdropParticle> before = field.Particles();
            field.Update(0.1 * frame);
            for (std::size_t i = 0; i < before.size(); ++i) {
                const BackdropParticle& p = field.Particles()[i];
                ASSERT_GE(p.Position.x, 0);
                ASSERT_LE(p.Position.x, 1080);
                ASSERT_GE(p.Position.y, band.x);
                ASSERT_LE(p.Position.y, std::max(band.y, band.x + 1));
                // A normal step covers at most 400 units, so a jump of more than half the canvas
                // width can only be a wrap.
                if (std::fabs(p.Position.x - before[i].Position.x) > 540) wrapped = true;
            }
        }
        EXPECT_TRUE(wrapped);
    }
}

TEST(ParticleField, ShootingStarsWaitUnseenThenStreakAndRestartHighInTheBand) {
    const BackgroundLook look = OneEmitter(ParticleMotion::Shoot, 3, {1000, 2000}, 12, 900);
    ParticleField field;
    field.Show(&look);
    const Rect screen{0, 0, 1080, 2400};
    field.Update(0.0);
    EXPECT_TRUE(Sprites(field, screen, 0.0).empty());  // every star waits 1.5 s at least
    bool seen = false;
    bool restarted = false;
    // Two hundred steps of 0.05 s make 10 s. The longest wait of 7 s plus a life of 1.1 s fits in,
    // so the stars get to streak and start again.
    for (int frame = 1; frame <= 200; ++frame) {
        const std::vector<BackdropParticle> before = field.Particles();
        field.Update(0.05 * frame);
        const std::vector<ParticleSprite> sprites = Sprites(field, screen, 0.05 * frame);
        int visible = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const BackdropParticle& p = field.Particles()[i];
            if (p.Age < 0) {
                EXPECT_EQ(p.Position, p.Origin);
            } else {
                ++visible;
                // A streak runs left from its origin by 0.75 of its speed: after 0.4 s at 900
                // units a second it is 270 units away.
                EXPECT_NEAR(p.Position.x, p.Origin.x - 0.75f * p.Age * p.Speed, 1e-3);
            }
            if (before[i].Age > 0 && p.Age < 0) {
                restarted = true;
                // Unlike the first spawn, a restart uses only the upper half of the band, here
                // 1500 to 2000.
                EXPECT_GE(p.Position.y, 1500);
                EXPECT_LE(p.Position.y, 2000);
            }
        }
        for (const ParticleSprite& s : sprites) {
            EXPECT_FLOAT_EQ(s.Degrees, -59.03624f);
            EXPECT_FLOAT_EQ(s.Half.y, 5 * s.Half.x);
        }
        // Fewer sprites than active stars is fine, since a star can be off the screen or too faint
        // to draw.
        EXPECT_LE(static_cast<int>(sprites.size()), visible);
        seen = seen || !sprites.empty();
    }
    EXPECT_TRUE(seen);
    EXPECT_TRUE(restarted);
}

TEST(ParticleField, TheDesignCentreLandsOnTheRectangleCentre) {
    // A drifter of size 10 re-enters at x = -20 and one 0.1 s step at 5600 units a second later stands at
    // x = 540; its band pins y at 1200.
    const BackgroundLook look = OneEmitter(ParticleMotion::Drift, 1, {1200, 1200}, 10, 5600);
    ParticleField field;
    field.Show(&look);
    double now = 0;
    field.Update(now);
    // The drifter starts at a random x, so it first has to cross the right edge and re-enter. The
    // exact comparison works because -20 plus 560 has no rounding error in a float.
    for (int i = 0; i < 10 && field.Particles()[0].Position.x != 540; ++i) field.Update(now += 0.1);
    ASSERT_EQ(field.Particles()[0].Position, (Vec2{540, 1200}));
    // The rectangles differ in shape and origin, so the mapping must crop equally on both sides
    // and add the rectangle's own offset.
    for (const Rect rect : {Rect{0, 0, 1080, 1920}, Rect{-540, -1200, 1080, 2400}, Rect{-450, -1200, 900, 2400},
                            Rect{10, 20, 1440, 1080}}) {
        const std::vector<ParticleSprite> sprites = Sprites(field, rect, now);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_NEAR(sprites[0].Center.x, rect.Center().x, 1e-3) << rect.width << " x " << rect.height;
        EXPECT_NEAR(sprites[0].Center.y, rect.Center().y, 1e-3) << rect.width << " x " << rect.height;
    }
}

TEST(ParticleField, TheWindowCoversTheTarget) {
    EXPECT_EQ(DesignWindow(1080, 2400), (Engine::Vec4{0, 0, 1080, 2400}));  // exactly the design's shape
    // The window is x, y, width and height in design units. The full width is kept and 480 of the
    // 2400 units of height are cut, 240 at each end.
    EXPECT_EQ(DesignWindow(1080, 1920), (Engine::Vec4{0, 240, 1080, 1920}));
    // A target narrower than the design keeps the full height and loses 180 units of width, 90 on
    // each side.
    const Engine::Vec4 narrow = DesignWindow(900, 2400);
    EXPECT_FLOAT_EQ(narrow.x, 90);
    EXPECT_FLOAT_EQ(narrow.z, 900);
    EXPECT_EQ(narrow.w, 2400);
    EXPECT_EQ(DesignWindow(100, 0).z, 1080);  // a zero height counts as 1
}

TEST(ParticleField, TwinklersKeepStillUnlessTheySpinAndPulseInOpacity) {
    const BackgroundLook still = OneEmitter(ParticleMotion::Twinkle, 20, {0, 2400}, 10, 0, 0, 0);
    ParticleField field;
    field.Show(&still);
    for (const BackdropParticle& p : field.Particles()) {
        EXPECT_EQ(p.Rotation, 0);
        EXPECT_EQ(p.Spin, 0);
    }
    const BackgroundLook spinning = OneEmitter(ParticleMotion::Twinkle, 20, {0, 2400}, 10, 0, 0, 40);
    field.Show(&spinning);
    bool turned = false;
    for (const BackdropParticle& p : field.Particles()) {
        EXPECT_LE(std::fabs(p.Spin), 40);
        turned = turned || p.Rotation != 0;
    }
    EXPECT_TRUE(turned);
    // (0.5 sin(2.2t + 3 phase) + 0.5)^2 of the base opacity 0.8, where it is visible at all.
    const double t = 12.5;
    // No Update has run since Show; the pulse follows the time passed to Sprites alone.
    const std::vector<ParticleSprite> sprites = Sprites(field, {0, 0, 1080, 2400}, t);
    std::size_t s = 0;
    for (const BackdropParticle& p : field.Particles()) {
        const float pulse = 0.5f * static_cast<float>(std::sin(2.2 * t + 3.0f * p.Phase)) + 0.5f;
        // Sprites omits what is nearly invisible, so the twin count must skip it as well. A pulse
        // of 0.05 gives 0.8 times 0.0025, or 0.002, and is left out; a pulse of 0.5 gives 0.2 and
        // is drawn.
        if (0.8f * pulse * pulse <= 0.003f) continue;
        ASSERT_LT(s, sprites.size());
        EXPECT_FLOAT_EQ(sprites[s++].Color.a, 0.8f * pulse * pulse);
    }
    EXPECT_EQ(s, sprites.size());
}

TEST(ParticleField, SnapshotsLeaveOutShootingStars) {
    const BackgroundLook shooting = OneEmitter(ParticleMotion::Shoot, 4, {1000, 2400}, 10, 900);
    EXPECT_TRUE(ParticleField::Snapshot(&shooting).empty());
    EXPECT_TRUE(ParticleField::Snapshot(nullptr).empty());

    BackgroundLook mixed("bg_mixed");
    mixed.WithParticles(Motif::Heart, ParticleMotion::Twinkle, 3, 10, 20, 0, 0, 0.5f, 0.5f)
        .WithParticles(Motif::Star, ParticleMotion::Shoot, 2, 10, 20, 900, 900, 1, 1)
        .WithParticles(Motif::Leaf, ParticleMotion::Wander, 2, 10, 20, 50, 60, 1, 1);
    const std::vector<ParticleStill> stills = ParticleField::Snapshot(&mixed);
    ASSERT_EQ(stills.size(), 5u);
    SubtractiveRandom twin(ParticleField::IdHash("bg_mixed"));
    for (int i = 0; i < 5; ++i) {
        // Stills 0 to 2 come from the first emitter and the rest from the third. The skipped
        // shooting emitter draws no random numbers, so the twin goes straight on; in a live field,
        // its two spawns would come first and the wanderers would differ.
        const ParticleSpec& spec = mixed.Particles[i < 3 ? 0 : 2];
        const BackdropParticle p = ParticleField::Spawn(spec, true, twin);
        const ParticleStill& s = stills[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.Position, p.Position);
        EXPECT_EQ(s.Motif, spec.Motif);
        // A still has no pulse, so twinklers get a fixed 0.6 of their opacity and wanderers 0.8:
        // here 0.5 becomes 0.3, and 1 becomes 0.8.
        EXPECT_FLOAT_EQ(s.Color.a, p.Alpha * (i < 3 ? 0.6f : 0.8f));
    }
}

}  // namespace
}  // namespace Brimwell::View
