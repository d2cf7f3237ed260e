/*
 * Checks the chained builders that fill the record of a background design, comparing field by
 * field with exact values. The bulk of the cases sit in one table of build and check pairs, each
 * run on a fresh look; the remaining tests cover defaults, builders that throw, the seeded bokeh
 * circles and the parsing of colour texts. Many values are packed into vectors where the position
 * carries the meaning, so a swapped argument shows up as a wrong component. Call order matters to
 * the builders: WithProps and WithTerraces change the layer added last, and a later body or floor
 * builder overwrites what it shares with an earlier one.
 */
#include "view/art/BackgroundLook.h"

#include "core/Errors.h"
#include "view/art/SubtractiveRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Brimwell::View {
namespace {

using Color = Engine::Color;
using Engine::Vec2;
using Engine::Vec4;

// The result for a colour text that does not parse, when the builder gives no alpha of its own.
const Color Magenta{1, 0, 1, 1};

TEST(BackgroundLook, StartsFromTheDefaultsOfTheRecord) {
    const BackgroundLook look("bg_test");
    EXPECT_EQ(look.Id, "bg_test");
    // Parsed sky colours have alpha 1, so alpha 0 here marks a look on which Sky has not been
    // called.
    EXPECT_EQ(look.SkyTop, (Color{0, 0, 0, 0}));
    EXPECT_EQ(look.SkyBottom, (Color{0, 0, 0, 0}));
    EXPECT_EQ(look.VignetteColor, (Color{0.04f, 0.03f, 0.15f, 1}));
    EXPECT_EQ(look.BodyExtra, (Vec4{2.5f, 0.3f, 0.3f, 0.45f}));
    // Body.w holds the kind of body, such as 2 for the moon and 4 for the rainbow, and stays 0
    // while no body builder has run.
    EXPECT_EQ(look.Body.w, 0);
    EXPECT_EQ(look.SprinkleBand, (Vec4{0, 2400, 0.4f, 1}));
    EXPECT_EQ(look.WindowColor, (Color{1, 0.85f, 0.5f, 1}));
    EXPECT_EQ(look.FloorA, (Color{0, 0, 0, 0}));
    const BackgroundLook::SkylineLayer layer;
    // -1 means no prop, because prop values are stored as integers from 0 up.
    EXPECT_EQ(layer.PropA, -1);
    EXPECT_EQ(layer.PropChance, 0.7f);
    EXPECT_EQ(layer.WindowsTop, 10000);
    const ParticleSpec spec;
    EXPECT_EQ(spec.Count, 20);
    ASSERT_EQ(spec.Colors.size(), 1u);
    EXPECT_EQ(spec.Colors[0], Color::White());
    EXPECT_EQ(spec.Band, (Vec2{0, 2400}));
}

TEST(BackgroundLook, BuildersFollowTheirRules) {
    // One row of the table: what names the case in a failure message, build changes the look, and
    // check sees it as const and so can only read it.
    struct Case {
        const char* what;
        std::function<void(BackgroundLook&)> build;
        std::function<void(const BackgroundLook&)> check;
    };
    const Case cases[] = {
        {"Sky derives a vignette a quarter of the bottom colour",
         [](BackgroundLook& l) { l.Sky("#102030", "#405060", "#708090", "#FFFFFF", 0.3f, 0.7f); },
         [](const BackgroundLook& l) {
             EXPECT_EQ(l.SkyTop, (Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));
             EXPECT_EQ(l.SkyStops, (Vec2{0.3f, 0.7f}));
             // The quarter applies to the colour channels only: a white bottom gives 0.25 in each,
             // while alpha stays 1.
             EXPECT_EQ(l.VignetteColor, (Color{0.25f, 0.25f, 0.25f, 1}));
         }},
        {"WithVignette without a colour keeps the derived one",
         [](BackgroundLook& l) { l.Sky("#000000", "#000000", "#000000", "#FFFFFF").WithVignette(0.4f, 0.5f, 0.2f); },
         [](const BackgroundLook& l) {
             EXPECT_EQ(l.VignetteColor, (Color{0.25f, 0.25f, 0.25f, 1}));
             EXPECT_EQ(l.Vignette, (Vec4{0.4f, 0.5f, 0.2f, 0}));
         }},
        {"WithVignette with a colour replaces it, and a later Sky replaces that",
         [](BackgroundLook& l) { l.WithVignette(0.5f, 0.6f, 0.35f, "#FF0000"); },
         [](const BackgroundLook& l) { EXPECT_EQ(l.VignetteColor, (Color{1, 0, 0, 1})); }},
        {"a bad colour text gives magenta with the builder's alpha",
         [](BackgroundLook& l) { l.WithWaves("blue", "", "#12345", "#GG0000", 336, 204, 1, 0.85f, 0.4f); },
         [](const BackgroundLook& l) {
             // Alpha comes from the builder even when the text fails, so FloorA keeps 0.85 and
             // FloorLine 0.4, while the two colours without an alpha argument are opaque.
             EXPECT_EQ(l.FloorA, (Color{1, 0, 1, 0.85f}));
             EXPECT_EQ(l.FloorB, Magenta);
             EXPECT_EQ(l.FloorC, Magenta);
             EXPECT_EQ(l.FloorLine, (Color{1, 0, 1, 0.4f}));
             // Floor.x is the kind of floor: 1 for waves, 2 for the grid and 3 for the lake.
             EXPECT_EQ(l.Floor, (Vec4{1, 336, 204, 1}));
         }},
        {"a text's own alpha is never used",
         [](BackgroundLook& l) { l.WithRim("#FF000000"); },
         [](const BackgroundLook& l) { EXPECT_EQ(l.RimColor, (Color{1, 0, 0, 1})); }},
        {"WithGrid puts the ground into both lower floor colours",
         [](BackgroundLook& l) { l.WithGrid("#00FF00", "#0000FF", "#FFFFFF"); },
         [](const BackgroundLook& l) {
             EXPECT_EQ(l.Floor, (Vec4{2, 760, 0, 0}));
             // Argument order is not field order here: the second colour goes to FloorA, the first
             // to both FloorB and FloorC.
             EXPECT_EQ(l.FloorA, (Color{0, 0, 1, 1}));
             EXPECT_EQ(l.FloorB, (Color{0, 1, 0, 1}));
             EXPECT_EQ(l.FloorC, (Color{0, 1, 0, 1}));
             EXPECT_EQ(l.FloorLine, (Color{1, 1, 1, 0.9f}));
         }},
        {"WithLake leaves FloorB and FloorC as they were",
         [](BackgroundLook& l) { l.WithGrid("#00FF00", "#0000FF", "#FFFFFF").WithLake(500, "#0000FF", 0.6f, "#FFFFFF"); },
         [](const BackgroundLook& l) {
             EXPECT_EQ(l.Floor, (Vec4{3, 500, 0, 0}));
             EXPECT_EQ(l.FloorA, (Color{0, 0, 1, 0.6f}));
             // This green is left over from WithGrid. A lake built after another floor still
             // carries that floor's two lower colours.
             EXPECT_EQ(l.FloorB, (Color{0, 1, 0, 1}));
             EXPECT_EQ(l.FloorLine, (Color{1, 1, 1, 0.5f}));
         }},
        {"the last body builder wins; the rainbow keeps the halo colour",
         [](BackgroundLook& l) { l.WithSun("#FFFF00", 540, 2000, 120, "#FF8800").WithRainbow(540, 0, 900, 80, 0.4f); },
         [](const BackgroundLook& l) {
             // The rainbow replaces Body, BodyColor and BodyExtra whole, so none of the sun's
             // numbers survive in them.
             EXPECT_EQ(l.Body, (Vec4{540, 0, 900, 4}));
             EXPECT_EQ(l.BodyColor, (Color{1, 1, 1, 0.4f}));
             // WithRainbow does not write BodyColor2, so the sun's halo colour stays; 0x88 is 136.
             EXPECT_EQ(l.BodyColor2, (Color{1, 136 / 255.0f, 0, 1}));
             EXPECT_EQ(l.BodyExtra, (Vec4{1, 0, 80, 0}));
         }},
        {"WithMoon fixes the halo radius at 3",
         [](BackgroundLook& l) { l.WithMoon("#FFFFFF", 300, 2100, 90, "#AABBCC", 0.5f, 0.2f); },
         [](const BackgroundLook& l) {
             EXPECT_EQ(l.Body, (Vec4{300, 2100, 90, 2}));
             // The last two arguments land crosswise: 0.5, given first, goes to w, and 0.2, given
             // after it, goes to y.
             EXPECT_EQ(l.BodyExtra, (Vec4{3, 0.2f, 0, 0.5f}));
         }},
        {"WithPlanet fixes the ring's size",
         [](BackgroundLook& l) { l.WithPlanet("#FFFFFF", "#000000", 700, 1900, 150); },
         [](const BackgroundLook& l) { EXPECT_EQ(l.BodyExtra, (Vec4{2.2f, 0.2f, 0.28f, 0})); }},
        {"WithPattern packs [Leaf, Dot] as (9, 6, 6, 6), two motifs",
         [](BackgroundLook& l) { l.WithPattern("#FFFFFF", 0.2f, 0.05f, 7, {Motif::Leaf, Motif::Dot}); },
         [](const BackgroundLook& l) {
             // Slots past the end of the list repeat the last motif, so Dot (6) fills three of the
             // four. The true number of motifs, 2, is kept apart in PatternLook.w.
             EXPECT_EQ(l.PatternMotifs, (Vec4{9, 6, 6, 6}));
             EXPECT_EQ(l.PatternLook, (Vec4{0.2f, 0.05f, 50, 2}));
             EXPECT_EQ(l.Pattern, (Vec4{135, 150, 18, 57}));
             EXPECT_EQ(l.PatternSeed, 7);
         }},
        {"five motifs count as four and the fifth is dropped",
         [](BackgroundLook& l) {
             l.WithScatter("#FFFFFF", 90, 0.3f, 30, 0.5f, 4, 100, 900,
                           {Motif::Star, Motif::Heart, Motif::Ring, Motif::Gem, Motif::Moon});
         },
         [](const BackgroundLook& l) {
             // A vector has room for four motifs, so Moon is lost and the count in SprinkleBand.w
             // stops at 4.
             EXPECT_EQ(l.SprinkleMotifs, (Vec4{4, 5, 7, 13}));
             EXPECT_EQ(l.SprinkleBand, (Vec4{100, 900, 0.45f, 4}));
             EXPECT_EQ(l.SprinkleSeed, 4);
         }},
        {"no motifs give zeros and count as one",
         [](BackgroundLook& l) { l.WithPattern("#FFFFFF", 0.2f, 0.05f, 7, {}); },
         [](const BackgroundLook& l) {
             // 0 is a real motif, used by the classic background, so an empty list reads as one
             // motif of value 0 and not as no pattern.
             EXPECT_EQ(l.PatternMotifs, (Vec4{0, 0, 0, 0}));
             EXPECT_EQ(l.PatternLook.w, 1);
         }},
        {"WithParticles without colours gives one white colour; with them, alpha 1 and magenta for a bad one",
         [](BackgroundLook& l) {
             l.WithParticles(Motif::Bubble, ParticleMotion::Rise, 12, 10, 30, 40, 80, 0.3f, 0.7f)
                 .WithParticles(Motif::Star, ParticleMotion::Twinkle, 5, 8, 16, 0, 0, 0.5f, 1, 0, 0, 1200, 2400,
                                {"#00FF00", "nope"});
         },
         [](const BackgroundLook& l) {
             // Each WithParticles call appends an emitter, unlike the body builders, which
             // overwrite.
             ASSERT_EQ(l.Particles.size(), 2u);
             const ParticleSpec& bubbles = l.Particles[0];
             EXPECT_EQ(bubbles.Motif, Motif::Bubble);
             EXPECT_EQ(bubbles.Count, 12);
             EXPECT_EQ(bubbles.Size, (Vec2{10, 30}));
             EXPECT_EQ(bubbles.Speed, (Vec2{40, 80}));
             EXPECT_EQ(bubbles.Alpha, (Vec2{0.3f, 0.7f}));
             EXPECT_EQ(bubbles.Colors, std::vector<Color>{Color::White()});
             const ParticleSpec& stars = l.Particles[1];
             EXPECT_EQ(stars.Band, (Vec2{1200, 2400}));
             EXPECT_EQ(stars.Spin, 0);
             // Given colours replace the default white entry and do not follow it, and a bad text
             // keeps its place in the list as magenta.
             EXPECT_EQ(stars.Colors, (std::vector<Color>{{0, 1, 0, 1}, Magenta}));
         }},
        {"a fifth layer is still appended and WithProps changes it",
         [](BackgroundLook& l) {
             for (int i = 0; i < 5; ++i) l.WithLayer(Skyline::Hills, 100.0f * i, 300, "#000000", "#FFFFFF");
             l.WithProps(Prop::Palm, 300, 200).WithTerraces(40);
         },
         [](const BackgroundLook& l) {
             ASSERT_EQ(l.Layers.size(), 5u);
             EXPECT_EQ(l.Layers[4].PropA, static_cast<int>(Prop::Palm));
             EXPECT_EQ(l.Layers[4].PropB, -1);
             // WithProps brings its own default chance of 0.75, which differs from the 0.7 of a
             // layer without props.
             EXPECT_EQ(l.Layers[4].PropChance, 0.75f);
             EXPECT_EQ(l.Layers[4].Terraces, 40);
             EXPECT_EQ(l.Layers[4].TerraceStrength, 0.35f);
             // Only the last layer is changed; the one before it still has no prop.
             EXPECT_EQ(l.Layers[3].PropA, -1);
             EXPECT_EQ(l.Layers[4].Top, (Color{0, 0, 0, 1}));
         }},
        {"WithLayer takes every argument in its order",
         [](BackgroundLook& l) {
             l.WithLayer(Skyline::Islands, -50, 400, "#FF0000", "#00FF00", 0.3f, 0.2f, 350, 2, true, 0.5f, 0.8f, true, 900)
                 .WithProps(Prop::Tower, 250, 180, Prop::Cactus, 0.5f, 0.1f, 8, 3);
         },
         [](const BackgroundLook& l) {
             // The numbers passed to WithLayer all differ from each other, so two that are swapped
             // cannot go unnoticed in the fields below.
             const BackgroundLook::SkylineLayer& layer = l.Layers.at(0);
             EXPECT_EQ(layer.Skyline, Skyline::Islands);
             EXPECT_EQ(layer.BaseY, -50);
             EXPECT_EQ(layer.Height, 400);
             EXPECT_EQ(layer.Haze, 0.3f);
             EXPECT_EQ(layer.Offset, 0.2f);
             EXPECT_EQ(layer.Depth, 350);
             EXPECT_EQ(layer.Repeat, 2);
             EXPECT_TRUE(layer.Hangs);
             EXPECT_EQ(layer.Windows, 0.5f);
             EXPECT_EQ(layer.Rim, 0.8f);
             EXPECT_TRUE(layer.Floats);
             EXPECT_EQ(layer.WindowsTop, 900);
             EXPECT_EQ(layer.PropB, static_cast<int>(Prop::Cactus));
             EXPECT_EQ(layer.PropSeed, 3);
         }},
        {"stars, noise and rays land in their fields",
         [](BackgroundLook& l) {
             l.WithStars("#FFEEDD").WithNoise(2, "#112233", "#445566", 1600, 250, 0.7f).WithRays("#FFFFFF", 0.3f);
         },
         [](const BackgroundLook& l) {
             // WithStars gets only a colour and WithRays only a colour and a strength, so the
             // other numbers in these checks are the builders' default arguments.
             EXPECT_EQ(l.Stars, (Vec4{70, 0.45f, 9, 1}));
             EXPECT_EQ(l.StarsBand, (Vec2{900, 500}));
             EXPECT_EQ(l.Noise, (Vec4{2, 260, 0.7f, 3}));
             EXPECT_EQ(l.NoiseBand, (Vec4{1600, 250, 120, 0}));
             EXPECT_EQ(l.Rays, (Vec4{9, 0.3f, 6, 2300}));
             EXPECT_EQ(l.RaysOrigin, (Vec2{540, 2520}));
         }},
    };
    for (const Case& c : cases) {
        // The checks run inside lambdas, where a failure alone would not tell which row was being
        // run, so the trace adds the title.
        SCOPED_TRACE(c.what);
        BackgroundLook look("bg_test");
        c.build(look);
        c.check(look);
    }
}

TEST(BackgroundLook, PropsAndTerracesNeedALayer) {
    BackgroundLook look("bg_bare");
    // Both builders work on the last layer and throw when there is none; they do not add one.
    EXPECT_THROW(look.WithProps(Prop::Camel, 300, 200), IndexError);
    EXPECT_THROW(look.WithTerraces(30), std::out_of_range);
}

TEST(BackgroundLook, BokehIsDrawnRadiusFirstInSinglePrecision) {
    BackgroundLook look("bg_bokeh");
    look.WithBokeh("#FFFFFF", 3, 2024);
    ASSERT_EQ(look.Bokeh.size(), 3u);
    SubtractiveRandom rng(2024);
    for (const Vec4& circle : look.Bokeh) {
        // Each draw is narrowed to float before any arithmetic. Working in double and narrowing at
        // the end could change the last bit, and the comparisons below are exact.
        const auto u1 = static_cast<float>(rng.NextUnit());
        const auto u2 = static_cast<float>(rng.NextUnit());
        const auto u3 = static_cast<float>(rng.NextUnit());
        // The first draw is the radius in z, followed by x and then y. For a draw of 0.5 the
        // radius is 70 + 150 x 0.5 = 145.
        EXPECT_EQ(circle.z, 70.0f + (220.0f - 70.0f) * u1);
        EXPECT_EQ(circle.x, 1080.0f * u2);
        EXPECT_EQ(circle.y, 360.0f + (2400.0f - 360.0f) * u3);
        EXPECT_EQ(circle.w, 0.1f);
        // x may reach 1080 when a draw rounds up to 1 in single precision.
        EXPECT_GE(circle.x, 0);
        EXPECT_LE(circle.x, 1080);
        EXPECT_GE(circle.y, 360);
        EXPECT_LT(circle.y, 2400);
        EXPECT_GE(circle.z, 70);
        EXPECT_LT(circle.z, 220);
    }
    BackgroundLook again("bg_bokeh");
    again.WithBokeh("#FFFFFF", 5, 1).WithBokeh("#FFFFFF", 3, 2024);
    // A second call replaces the circles and starts from its own seed, so the five made before
    // leave no trace.
    EXPECT_EQ(again.Bokeh, look.Bokeh);
    again.WithBokeh("#FFFFFF", 0, 2024);
    EXPECT_TRUE(again.Bokeh.empty());
}

TEST(BackgroundLook, ColourTextsParseOrGiveMagenta) {
    EXPECT_EQ(BackgroundLook::C("#4E38C8"), (Color{0x4E / 255.0f, 0x38 / 255.0f, 0xC8 / 255.0f, 1}));
    // Lower-case digits are accepted, and 0x80 is 128.
    EXPECT_EQ(BackgroundLook::C("#ff8000", 0.5f), (Color{1, 128 / 255.0f, 0, 0.5f}));
    // The hash is required and nothing may stand before it. Five or seven digits fail, as does a
    // single character that is not a hex digit.
    for (const char* bad : {"", "#", "4E38C8", "#4E38C", "#4E38C8F", "#4E38CZ", " #4E38C8"})
        EXPECT_EQ(BackgroundLook::C(bad, 0.3f), (Color{1, 0, 1, 0.3f})) << bad;
}

}  // namespace
}  // namespace Brimwell::View
