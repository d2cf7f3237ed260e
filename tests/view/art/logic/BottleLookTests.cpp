/*
 * Checks how a bottle's appearance record is filled in: its defaults, how builder calls turn
 * colour texts into colours, and what happens to an argument left out. A test makes a look, calls
 * builders that hand back the same look so they can be chained, then reads the public fields. An
 * absent colour either falls back to the first one or becomes magenta, and the tests pin which
 * field follows which rule. The effects record is created on first use, and some results depend on
 * what an earlier call left behind, so call order matters.
 */
#include "view/art/BottleLook.h"

#include <gtest/gtest.h>

namespace Brimwell::View {
namespace {

using Color = Engine::Color;

const Color Magenta{1, 0, 1, 1};

// A builder that is not called leaves its fields at these values, so changing a default also
// alters the designs that rely on it.
TEST(BottleLook, ANewLookIsThePlainGlass) {
    const BottleLook look("bottle_test");
    EXPECT_EQ(look.Id, "bottle_test");
    EXPECT_EQ(look.GlassTop, Color::White());
    EXPECT_EQ(look.GlassBottom, Color::White());
    EXPECT_EQ(look.DarkSide, 1);
    EXPECT_EQ(look.Fill, GlassFill::None);
    EXPECT_EQ(look.FillMotif, Motif::Drop);
    EXPECT_EQ(look.Wall, WallStyle::Flat);
    EXPECT_EQ(look.WallA, BottleLook::DefaultInk);
    EXPECT_EQ(look.WallB, BottleLook::DefaultInk);
    EXPECT_EQ(look.Ink, BottleLook::C("#3A1500"));
    EXPECT_EQ(look.RimInk, BottleLook::DefaultInk);
    EXPECT_EQ(look.Rim, RimStyle::Pill);
    EXPECT_EQ(look.RimTop, Color::White());
    EXPECT_EQ(look.RimMid, BottleLook::C("#DDF0FF"));
    EXPECT_EQ(look.RimBottom, BottleLook::C("#A6C6EA"));
    EXPECT_EQ(look.CrownHeight, 16);
    EXPECT_EQ(look.Collar, CollarStyle::None);
    EXPECT_EQ(look.Base, BaseStyle::None);
    EXPECT_EQ(look.BaseHeight, 36);
    EXPECT_TRUE(look.Ornaments.empty());
    ASSERT_EQ(look.PreviewLiquid.size(), 3u);
    EXPECT_EQ(look.PreviewLiquid[0], BottleLook::C("#FF3B47"));
    EXPECT_EQ(look.PreviewLiquid[1], BottleLook::C("#FFD83A"));
    EXPECT_EQ(look.PreviewLiquid[2], BottleLook::C("#2F7BFF"));
    EXPECT_FALSE(look.Fx.has_value());
    const BottleOrnament ornament;
    EXPECT_TRUE(ornament.FromTop);
    EXPECT_EQ(ornament.Size, 40);
    EXPECT_EQ(ornament.Outline, 4);
}

TEST(BottleLook, GlassKeepsItsStrengthInTheAlphaAndFallsBackToTheTop) {
    BottleLook look("g");
    // With no second colour the bottom copies the finished top, strength included. The alpha holds
    // 1.6, so it must not be clamped to the usual 0 to 1.
    look.Glass("#C8ECFF", std::nullopt, 1.6f);
    EXPECT_EQ(look.GlassTop, BottleLook::C("#C8ECFF", 1.6f));
    EXPECT_EQ(look.GlassBottom, look.GlassTop);
    EXPECT_EQ(look.GlassTop.a, 1.6f);
    EXPECT_EQ(look.DarkSide, 1);
}

TEST(BottleLook, TextsThatAreNotColoursGiveMagentaWithTheBuildersAlpha) {
    BottleLook look("m");
    // "blue" is not hex and "#12345" has five digits; both give 1, 0, 1, while the 2.5 passed to
    // Glass still lands in the alpha.
    look.Glass("blue", "#12345", 2.5f);
    EXPECT_EQ(look.GlassTop, (Color{1, 0, 1, 2.5f}));
    EXPECT_EQ(look.GlassBottom, (Color{1, 0, 1, 2.5f}));
    // Rim colours, the second collar colour and the second base colour have no fallback.
    look.WithRim(RimStyle::Thick, std::nullopt, "#FFFFFF", std::nullopt)
        .WithCollar(CollarStyle::Band, "#FFFFFF", std::nullopt)
        .WithBase(BaseStyle::Cup, "#FFFFFF", std::nullopt);
    EXPECT_EQ(look.RimTop, Magenta);
    EXPECT_EQ(look.RimBottom, Magenta);
    EXPECT_EQ(look.CollarB, Magenta);
    EXPECT_EQ(look.CollarC, Color::White());  // the accent falls back to the first colour
    EXPECT_EQ(look.BaseB, Magenta);
    // An unparsable second colour is not absent: no fallback.
    look.WithWall(WallStyle::Gradient, "#FF0000", "nope");
    EXPECT_EQ(look.WallB, Magenta);
    // Leaving the argument out copies the first wall colour, and it overwrites the magenta stored
    // by the previous call.
    look.WithWall(WallStyle::Gradient, "#FF0000");
    EXPECT_EQ(look.WallB, (Color{1, 0, 0, 1}));
}

TEST(BottleLook, DustTintsTheFillColourOnlyWhileThereIsNoFill) {
    BottleLook plain("d");
    plain.WithDust(0.1f, "#FFE8A0");
    EXPECT_EQ(plain.Dust, 0.1f);
    EXPECT_EQ(plain.FillColor, BottleLook::C("#FFE8A0"));

    BottleLook filled("f");
    // WithFill runs first, so WithDust finds a fill and stores only its amount. The single colour
    // given also becomes FillColor2, and Dots switches the motif from the default Drop to Dot.
    filled.WithFill(GlassFill::Dots, "#102030", 0.5f, 10, 20).WithDust(0.1f, "#FFE8A0");
    EXPECT_EQ(filled.Dust, 0.1f);
    EXPECT_EQ(filled.FillColor, BottleLook::C("#102030"));
    EXPECT_EQ(filled.FillColor2, filled.FillColor);
    EXPECT_EQ(filled.FillMotif, Motif::Dot);
}

TEST(BottleLook, InkSetsTheRimInkToo) {
    BottleLook look("i");
    look.WithInk("#0E2A5C");
    EXPECT_EQ(look.Ink, BottleLook::C("#0E2A5C"));
    EXPECT_EQ(look.RimInk, look.Ink);
}

TEST(BottleLook, SparklesKeepTheirColoursWhenGivenNone) {
    BottleLook look("s");
    // An empty list means "keep what is there": the count becomes 4 while the new record's single
    // white stays.
    look.WithSparkles(4, {});
    ASSERT_TRUE(look.Fx.has_value());
    EXPECT_EQ(look.Fx->Sparkles, 4);
    ASSERT_EQ(look.Fx->SparkleColors.size(), 1u);
    EXPECT_EQ(look.Fx->SparkleColors[0], Color::White());
    look.WithSparkles(3, {"#FFFFFF", "#FFE8A0"});
    ASSERT_EQ(look.Fx->SparkleColors.size(), 2u);
    EXPECT_EQ(look.Fx->SparkleColor(0), Color::White());
    EXPECT_EQ(look.Fx->SparkleColor(1), BottleLook::C("#FFE8A0"));
    // The index wraps round the list: with two colours, 2 comes back to entry 0, the white one.
    EXPECT_EQ(look.Fx->SparkleColor(2), Color::White());
    // A list emptied by hand draws white glints rather than failing.
    look.Fx->SparkleColors.clear();
    EXPECT_EQ(look.Fx->SparkleColor(5), Color::White());
}

TEST(BottleLook, MotionMakesTheEffectsRecordOnFirstUse) {
    BottleLook look("fx");
    BottleFx& fx = look.Motion();
    EXPECT_TRUE(look.Fx.has_value());
    EXPECT_EQ(fx.Shimmer, 0);
    EXPECT_EQ(fx.ShimmerPeriod, 3.4f);
    EXPECT_EQ(fx.Sparkles, 0);
    EXPECT_EQ(fx.Glow, 0);
    EXPECT_EQ(fx.Pulse, 0.2f);
    // Comparing addresses shows that a second call returns the existing record instead of
    // replacing it, which would lose earlier settings.
    EXPECT_EQ(&look.Motion(), &fx);
    look.WithShimmer(0.5f).WithHalo("#FF0000", 0.4f, 0.3f);
    EXPECT_EQ(look.Fx->Shimmer, 0.5f);
    EXPECT_EQ(look.Fx->ShimmerColor, Color::White());
    EXPECT_EQ(look.Fx->Glow, 0.4f);
    EXPECT_EQ(look.Fx->GlowColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(look.Fx->Pulse, 0.3f);
}

TEST(BottleLook, PreviewTakesEveryColourGiven) {
    BottleLook look("p");
    // Unlike WithSparkles, an empty list here does replace the colours, so the three defaults are
    // gone.
    look.WithPreview({});
    EXPECT_TRUE(look.PreviewLiquid.empty());
    look.WithPreview({"#FF0000", "#00FF00", "#0000FF", "#FFFFFF", "#000000"});
    ASSERT_EQ(look.PreviewLiquid.size(), 5u);
    EXPECT_EQ(look.PreviewLiquid[4], Color::Black());
}

TEST(BottleLook, OrnamentsAppendInCallOrder) {
    BottleLook look("o");
    // The first call stops after the mirror flag, so FromTop keeps its default of true; the second
    // passes false for it explicitly.
    look.WithOrnament(Motif::Leaf, 52, -30, 36, "#FFD040", -40, true)
        .WithOrnament(Motif::Star, 0, 30, 32, "#FFFFFF", 0, false, false, 3, 1, 0, 0.4f);
    ASSERT_EQ(look.Ornaments.size(), 2u);
    EXPECT_EQ(look.Ornaments[0].Motif, Motif::Leaf);
    EXPECT_TRUE(look.Ornaments[0].Mirror);
    EXPECT_TRUE(look.Ornaments[0].FromTop);
    EXPECT_EQ(look.Ornaments[0].Rotation, -40);
    EXPECT_EQ(look.Ornaments[1].Motif, Motif::Star);
    EXPECT_FALSE(look.Ornaments[1].FromTop);
    EXPECT_EQ(look.Ornaments[1].Outline, 3);
    EXPECT_EQ(look.Ornaments[1].Shadow, 0);
    EXPECT_EQ(look.Ornaments[1].InkMix, 0.4f);
}

}  // namespace
}  // namespace Brimwell::View
