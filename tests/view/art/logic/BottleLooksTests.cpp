/*
 * Pins the catalog of finished bottle designs against the cosmetics ids and against the value
 * ranges the designs share. The catalog is read as one ordered list through All and by id through
 * Get and Has, and the list must run in the same order as the ids in CosmeticContent. Three
 * designs are compared field by field, while the rest are covered by a sweep that checks ranges,
 * links between fields and totals over the whole list. Those totals are exact, so adding or
 * restyling a design usually means updating them together with the catalog.
 */
#include "view/art/BottleLooks.h"

#include "game/cosmetics/CosmeticContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace Brimwell::View {
namespace {

using Color = Engine::Color;

// Gives a colour at the default alpha of 1; glass colours call BottleLook::C directly because they
// carry their strength in the alpha.
Color C(std::string_view hex) { return BottleLook::C(hex); }

// Both ends are included, so 1.6f passes a range that starts at 1.6f. A NaN fails both comparisons
// and is reported as out of range.
bool In(float v, float lo, float hi) { return v >= lo && v <= hi; }

// Ids are matched exactly, including case, so a renamed design must be renamed here too or it
// drops out of the Framed checks.
const std::set<std::string> FramedIds{"bottle_sky",   "bottle_rose",   "bottle_mint",   "bottle_sunny", "bottle_grape",
                                      "bottle_ocean", "bottle_cherry", "bottle_forest", "bottle_frost", "bottle_lemon",
                                      "bottle_coral", "bottle_lilac",  "bottle_berry",  "bottle_sand"};

// A Framed look: ink border 2.5, bevel 0.7, stripes 22, a Gradient wall of width 12.
bool LooksFramed(const BottleLook& l) {
    // The floats are compared exactly, which works because these values are stored as written and
    // not computed. RimInk equals Ink as long as the ink is set through WithInk.
    return l.Wall == WallStyle::Gradient && l.WallWidth == 12 && l.InkBorder == 2.5f && l.Bevel == 0.7f &&
           l.StripePeriod == 22 && l.DarkSide == 1 && l.RimInk == l.Ink;
}

TEST(BottleLooks, HoldsTheDesignIdsInTheCosmeticsOrder) {
    const auto& all = BottleLooks::All();
    // The expected order is the default bottle, then the stage bottles, then the premium ones.
    // Position carries meaning: a later test treats index 51 and up as premium.
    std::vector<std::string> expected{std::string(Cosmetics::CosmeticContent::DefaultBottle)};
    for (const auto id : Cosmetics::CosmeticContent::StageBottles()) expected.emplace_back(id);
    for (const auto& design : Cosmetics::CosmeticContent::PremiumBottles()) expected.emplace_back(design.id);
    // Both sizes are asserted before the loop, since it indexes expected with positions from all
    // and a shorter list would be read past its end.
    ASSERT_EQ(all.size(), 71u);
    ASSERT_EQ(expected.size(), 71u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->Id, expected[i]) << i;
    EXPECT_EQ(all[0]->Id, "bottle_glass");
    EXPECT_EQ(all[50]->Id, "bottle_champion");
    EXPECT_EQ(all[70]->Id, "bottle_celestial");
}

TEST(BottleLooks, LooksUpExactlyAndFallsBackToThePlainGlass) {
    const auto glass = BottleLooks::Get("bottle_glass");
    EXPECT_TRUE(BottleLooks::Has("bottle_glass"));
    EXPECT_FALSE(BottleLooks::Has(""));
    EXPECT_FALSE(BottleLooks::Has("bottle_nothing"));
    EXPECT_FALSE(BottleLooks::Has("Bottle_Sky"));
    // An unknown id yields the very same handle as the plain glass, not an equal copy, so callers
    // need no check for a missing look. Has is the way to tell a real id from a fallback.
    EXPECT_EQ(BottleLooks::Get("bottle_nothing"), glass);
    EXPECT_EQ(BottleLooks::Get(""), glass);
    EXPECT_EQ(BottleLooks::Get("bottle_sky")->Id, "bottle_sky");
    EXPECT_TRUE(glass->Ornaments.empty());
    EXPECT_FALSE(glass->Fx.has_value());
    ASSERT_EQ(glass->PreviewLiquid.size(), 3u);
    EXPECT_EQ(glass->PreviewLiquid[0], C("#FF3B47"));
    EXPECT_EQ(glass->PreviewLiquid[1], C("#FFD83A"));
    EXPECT_EQ(glass->PreviewLiquid[2], C("#2F7BFF"));
}

TEST(BottleLooks, SkyIsTheFramedShape) {
    const auto& l = *BottleLooks::Get("bottle_sky");
    // Both glass colours carry the strength 1.6, the lowest that the Framed looks use.
    EXPECT_EQ(l.GlassTop, BottleLook::C("#C8ECFF", 1.6f));
    EXPECT_EQ(l.GlassBottom, BottleLook::C("#8FD2FF", 1.6f));
    EXPECT_EQ(l.Ink, C("#0E2A5C"));
    EXPECT_EQ(l.Wall, WallStyle::Gradient);
    EXPECT_EQ(l.WallA, C("#7FD0FF"));
    EXPECT_EQ(l.WallB, C("#3E9EE8"));
    EXPECT_TRUE(LooksFramed(l));
    EXPECT_EQ(l.Rim, RimStyle::Pill);
    EXPECT_EQ(l.RimTop, C("#FFFFFF"));
    EXPECT_EQ(l.RimMid, C("#D6F0FF"));
    EXPECT_EQ(l.RimBottom, C("#7FC0EE"));
    EXPECT_EQ(l.CrownHeight, 16);
    EXPECT_EQ(l.PreviewLiquid, (std::vector<Color>{C("#2F7BFF"), C("#22D3EE"), C("#F5F5F5")}));
    EXPECT_FALSE(l.Fx.has_value());
}

TEST(BottleLooks, ChampionAsWritten) {
    const auto& l = *BottleLooks::Get("bottle_champion");
    EXPECT_EQ(l.GlassTop, BottleLook::C("#FFE8A8", 2));
    EXPECT_EQ(l.GlassBottom, BottleLook::C("#E0A840", 2));
    EXPECT_EQ(l.Dust, 0.15f);
    // On a look without a fill, WithDust keeps its tint in FillColor, so this colour belongs to
    // the dust amount above.
    EXPECT_EQ(l.FillColor, C("#FFE08A"));
    EXPECT_EQ(l.Ink, C("#3A1A00"));
    EXPECT_EQ(l.Wall, WallStyle::Metal);
    EXPECT_EQ(l.WallA, C("#FFF0B0"));
    EXPECT_EQ(l.WallB, C("#B07818"));
    EXPECT_EQ(l.WallWidth, 14);
    EXPECT_EQ(l.InkBorder, 2.5f);
    EXPECT_EQ(l.Bevel, 0);
    EXPECT_EQ(l.Rim, RimStyle::Crown);
    EXPECT_EQ(l.RimMid, C("#FFD040"));
    EXPECT_TRUE(l.RimMetal);
    EXPECT_EQ(l.CrownHeight, 18);
    EXPECT_TRUE(l.CrownGems);
    EXPECT_EQ(l.RimGem, C("#FF3B5A"));
    EXPECT_EQ(l.Collar, CollarStyle::Studs);
    EXPECT_EQ(l.CollarC, C("#FF4A5E"));
    EXPECT_TRUE(l.CollarMetal);
    EXPECT_EQ(l.Base, BaseStyle::Stand);
    EXPECT_EQ(l.BaseB, C("#A86E14"));
    EXPECT_EQ(l.BaseHeight, 36);
    // These two ornaments take three of the five slots allowed: the mirrored leaf counts twice,
    // the star once.
    ASSERT_EQ(l.Ornaments.size(), 2u);
    EXPECT_EQ(l.Ornaments[0].Motif, Motif::Leaf);
    EXPECT_EQ(l.Ornaments[0].X, 52);
    EXPECT_EQ(l.Ornaments[0].Y, -30);
    EXPECT_EQ(l.Ornaments[0].Size, 36);
    EXPECT_EQ(l.Ornaments[0].Rotation, -40);
    EXPECT_TRUE(l.Ornaments[0].Mirror);
    EXPECT_EQ(l.Ornaments[1].Motif, Motif::Star);
    EXPECT_EQ(l.Ornaments[1].Y, -25);
    EXPECT_FALSE(l.Ornaments[1].Mirror);
    ASSERT_TRUE(l.Fx.has_value());
    EXPECT_EQ(l.Fx->Shimmer, 0.55f);
    EXPECT_EQ(l.Fx->ShimmerColor, C("#FFF6D0"));
    EXPECT_EQ(l.Fx->Sparkles, 5);
    EXPECT_EQ(l.Fx->SparkleColors, (std::vector<Color>{C("#FFFFFF"), C("#FFE08A")}));
    EXPECT_EQ(l.Fx->Glow, 0.35f);
    EXPECT_EQ(l.Fx->GlowColor, C("#FFD040"));
    EXPECT_EQ(l.Fx->Pulse, 0.2f);
    EXPECT_EQ(l.PreviewLiquid, (std::vector<Color>{C("#FFD83A"), C("#FF8A1F"), C("#FF3B47")}));
}

TEST(BottleLooks, LavaCoreAsWritten) {
    const auto& l = *BottleLooks::Get("bottle_lava_core");
    EXPECT_EQ(l.GlassTop, BottleLook::C("#FFB03A", 3));
    EXPECT_EQ(l.GlassBottom, BottleLook::C("#A8200A", 3));
    EXPECT_EQ(l.DarkSide, 0.3f);
    EXPECT_EQ(l.Fill, GlassFill::Marble);
    EXPECT_EQ(l.FillColor, C("#FFE08A"));
    EXPECT_EQ(l.FillColor2, C("#FF4A10"));
    EXPECT_EQ(l.FillAlpha, 0.85f);
    // A Marble fill is described by its spacing and seed and leaves the size at 0; Galaxy does the
    // reverse, with a size and no spacing.
    EXPECT_EQ(l.FillSize, 0);
    EXPECT_EQ(l.FillSpacing, 30);
    EXPECT_EQ(l.FillSeed, 9);
    EXPECT_EQ(l.Ink, C("#140300"));
    EXPECT_EQ(l.Wall, WallStyle::Neon);
    // A Neon wall has a single colour, so checking WallB also settles WallA through the
    // catalog-wide rule that the two are equal.
    EXPECT_EQ(l.WallB, C("#FF5A10"));
    EXPECT_EQ(l.WallWidth, 13);
    EXPECT_EQ(l.GlowColor, C("#FF6A1E"));
    EXPECT_EQ(l.GlowWidth, 9);
    EXPECT_EQ(l.GlowAlpha, 0.6f);
    EXPECT_EQ(l.InnerGlow, 0.45f);
    EXPECT_EQ(l.Rim, RimStyle::Crown);
    EXPECT_FALSE(l.RimMetal);
    EXPECT_EQ(l.RimBottom, C("#6A1A04"));
    EXPECT_EQ(l.RimGem, C("#FFE04A"));
    ASSERT_EQ(l.Ornaments.size(), 1u);
    // This is the one ornament in the catalog turned by 180 degrees, which the sweep counts apart
    // from the normal rotation range.
    EXPECT_EQ(l.Ornaments[0].Rotation, 180);
    EXPECT_EQ(l.Ornaments[0].Y, -24);
    ASSERT_TRUE(l.Fx.has_value());
    EXPECT_EQ(l.Fx->Shimmer, 0.35f);
    EXPECT_EQ(l.Fx->SparkleColors, (std::vector<Color>{C("#FFD04A"), C("#FF8A3D")}));
    EXPECT_EQ(l.Fx->Glow, 0.45f);
    EXPECT_EQ(l.Fx->Pulse, 0.45f);
    EXPECT_EQ(l.PreviewLiquid, (std::vector<Color>{C("#FF8A1F"), C("#FF3B47"), C("#FFD83A")}));
}

TEST(BottleLooks, FramedLooksAndEffectsAreWhereTheyBelong) {
    const std::set<std::string> stageFx{"bottle_starlight", "bottle_ruby",     "bottle_arctic",   "bottle_aurora",
                                        "bottle_carnival",  "bottle_sapphire", "bottle_platinum", "bottle_champion"};
    int withFx = 0;
    const auto& all = BottleLooks::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const BottleLook& l = *all[i];
        // Index 0 is the plain glass, 1 to 50 are the stage bottles and 51 to 70 the premium ones.
        const bool premium = i >= 51;
        // The equality works both ways: a premium look without effects fails, and so does a stage
        // look that has them but is not listed.
        EXPECT_EQ(l.Fx.has_value(), premium || stageFx.contains(l.Id)) << l.Id;
        withFx += l.Fx.has_value() ? 1 : 0;
        if (FramedIds.contains(l.Id)) {
            EXPECT_TRUE(LooksFramed(l)) << l.Id;
            EXPECT_TRUE(In(l.GlassTop.a, 1.6f, 2)) << l.Id;
            EXPECT_EQ(l.Rim, l.Id == "bottle_lilac" ? RimStyle::Scallop : RimStyle::Pill) << l.Id;
        }
    }
    // 20 premium looks plus the 8 listed stage looks.
    EXPECT_EQ(withFx, 28);
}

// Every bound the designs keep to, over the whole catalog.
TEST(BottleLooks, StayWithinTheCatalogsRanges) {
    const std::set<std::string> liquids{"#FF3B47", "#2F7BFF", "#3DDC4A", "#FFD83A", "#A45CFF", "#FF8A1F", "#22D3EE",
                                        "#FF5FB2", "#9A5A2E", "#B4F03C", "#13A89E", "#9AA6B2", "#F5F5F5"};
    std::vector<Color> liquidColors;
    for (const auto& text : liquids) liquidColors.push_back(C(text));
    int bottomOrnaments = 0, bottomWithoutShadow = 0, inkMixed = 0, turned = 0, otherPeriods = 0, hues = 0;
    std::set<int> fills, walls, rims, collars, bases;
    for (const auto& shared : BottleLooks::All()) {
        const BottleLook& l = *shared;
        // The plain glass stands outside the designs' ranges, so the totals and style sets below
        // describe the other 70 looks.
        if (l.Id == "bottle_glass") continue;
        // Adds the id to any failure message below, which would otherwise not say which look broke
        // the rule.
        SCOPED_TRACE(l.Id);
        fills.insert(static_cast<int>(l.Fill));
        walls.insert(static_cast<int>(l.Wall));
        rims.insert(static_cast<int>(l.Rim));
        collars.insert(static_cast<int>(l.Collar));
        bases.insert(static_cast<int>(l.Base));
        // Glass.
        EXPECT_TRUE(In(l.GlassTop.a, 1.4f, 3.2f));
        // Glass takes one strength for both ends, so the two alphas may not drift apart.
        EXPECT_EQ(l.GlassBottom.a, l.GlassTop.a);
        EXPECT_TRUE(l.DarkSide == 1 || In(l.DarkSide, 0.3f, 0.6f));
        EXPECT_TRUE(l.Frost == 0 || In(l.Frost, 0.5f, 0.75f));
        EXPECT_TRUE(l.FrontFrost == 0 || In(l.FrontFrost, 0.35f, 0.45f));
        EXPECT_TRUE(l.Iridescence == 0 || In(l.Iridescence, 0.1f, 0.5f));
        // A look may be frosted or iridescent, but not both.
        EXPECT_FALSE(l.Frost > 0 && l.Iridescence > 0);
        EXPECT_TRUE(l.Dust == 0 || In(l.Dust, 0.06f, 0.28f));
        // Fills.
        if (l.Fill != GlassFill::None) {
            EXPECT_TRUE(In(l.FillAlpha, 0.45f, 0.85f));
            if (l.Fill == GlassFill::Marble || l.Fill == GlassFill::Galaxy) {
                // Marble and Galaxy need two different colours. The other fills are given one,
                // which the builder copies into the second, hence the opposite check further down.
                EXPECT_NE(l.FillColor2, l.FillColor);
                EXPECT_TRUE(In(l.FillSeed, 2, 19));
                if (l.Fill == GlassFill::Galaxy) {
                    EXPECT_TRUE(In(l.FillSize, 50, 60));
                    EXPECT_EQ(l.FillSpacing, 0);
                } else {
                    EXPECT_EQ(l.FillSize, 0);
                    EXPECT_TRUE(In(l.FillSpacing, 30, 40));
                }
            } else {
                EXPECT_EQ(l.FillColor2, l.FillColor);
                EXPECT_TRUE(In(l.FillSize, 5, 26));
                EXPECT_TRUE(In(l.FillSpacing, 18, 34));
            }
        }
        // Walls.
        EXPECT_TRUE(In(l.WallWidth, 11, 15));
        EXPECT_TRUE(In(l.InkBorder, 1.5f, 2.5f));
        EXPECT_TRUE(In(l.Bevel, 0, 1.2f));
        // Only striped walls choose a period; the others must keep 22, which LooksFramed also
        // relies on.
        if (l.Wall == WallStyle::Stripes) { EXPECT_TRUE(l.StripePeriod == 26 || l.StripePeriod == 30); }
        else { EXPECT_EQ(l.StripePeriod, 22); }
        const bool neon = l.Wall == WallStyle::Neon;
        // Glow and Neon imply each other: a glow on another wall fails, and so does a Neon wall
        // without one.
        EXPECT_EQ(l.GlowAlpha > 0, neon);
        if (neon) {
            EXPECT_TRUE(In(l.GlowWidth, 7, 9));
            EXPECT_TRUE(In(l.GlowAlpha, 0.45f, 0.65f));
            EXPECT_TRUE(In(l.InnerGlow, 0.3f, 0.55f));
            // Sums the channel differences so that the glow stays close to the tube's colour. For
            // the lava core, #FF6A1E against #FF5A10 differs by 16 and 14 steps of 255, about 0.12
            // in all.
            const float near = std::abs(l.GlowColor.r - l.WallA.r) + std::abs(l.GlowColor.g - l.WallA.g) +
                               std::abs(l.GlowColor.b - l.WallA.b);
            EXPECT_LT(near, 0.25f);
        }
        // One-colour walls rely on the fallback of the second colour to the first, while the three
        // styles below need two distinct colours.
        if (neon || l.Wall == WallStyle::Rainbow) { EXPECT_EQ(l.WallB, l.WallA); }
        if (l.Wall == WallStyle::Gradient || l.Wall == WallStyle::Metal || l.Wall == WallStyle::Stripes) {
            EXPECT_NE(l.WallB, l.WallA);
        }
        EXPECT_EQ(l.RimInk, l.Ink);
        // Rims, collars and bases.
        EXPECT_EQ(l.RimExtra, 0);
        if (l.Rim == RimStyle::Crown) { EXPECT_TRUE(In(l.CrownHeight, 15, 20)); }
        else { EXPECT_EQ(l.CrownHeight, 16); }
        // Gems require a Crown rim, but a Crown may go without gems.
        if (l.CrownGems) { EXPECT_EQ(l.Rim, RimStyle::Crown); }
        if (l.RainbowBeads) {
            EXPECT_EQ(l.Rim, RimStyle::Beads);
            EXPECT_EQ(l.RimTop, Color::White());
            EXPECT_EQ(l.RimMid, Color::White());
            EXPECT_EQ(l.RimBottom, Color::White());
        }
        if (l.Collar != CollarStyle::None) {
            EXPECT_EQ(l.CollarDrop, 24);
            EXPECT_EQ(l.CollarHeight, l.Id == "bottle_steampunk" ? 24 : 20);
        }
        if (l.Base != BaseStyle::None) { EXPECT_TRUE(In(l.BaseHeight, 36, 48)); }
        // Ornaments: at most three, at most five slots.
        EXPECT_LE(l.Ornaments.size(), 3u);
        std::size_t slots = 0;
        for (const BottleOrnament& o : l.Ornaments) {
            // A mirrored ornament is drawn on both sides and so uses two slots, which means three
            // ornaments can take up to six and break the limit of five.
            slots += o.Mirror ? 2 : 1;
            EXPECT_TRUE(In(o.X, -40, 72));
            EXPECT_TRUE(In(o.Size, 18, 50));
            // The half turn lies far outside -55 to 20, so it is counted instead of widening the
            // range for the rest.
            if (o.Rotation == 180) ++turned;
            else { EXPECT_TRUE(In(o.Rotation, -55, 20)); }
            // The sign of Y depends on the anchor: negative values for ornaments placed from the
            // top, positive ones for those placed from the bottom.
            if (o.FromTop) {
                EXPECT_TRUE(In(o.Y, -84, -18));
            } else {
                ++bottomOrnaments;
                EXPECT_TRUE(o.Y == 30 || o.Y == 34);
                if (o.Shadow == 0) ++bottomWithoutShadow;
            }
            if (o.FromTop) { EXPECT_EQ(o.Shadow, 1); }
            EXPECT_TRUE(In(o.Outline, 3, 4));
            EXPECT_EQ(o.Gloss, 1);
            if (o.InkMix != 0) {
                ++inkMixed;
                EXPECT_EQ(o.InkMix, 0.4f);
            }
        }
        EXPECT_LE(slots, 5u);
        // Effects.
        if (l.Fx) {
            const BottleFx& fx = *l.Fx;
            if (fx.Shimmer != 0) { EXPECT_TRUE(In(fx.Shimmer, 0.3f, 0.7f)); }
            // Exact comparison with the default 3.4f picks out the looks that set their own
            // period; just three do.
            if (fx.ShimmerPeriod != 3.4f) {
                ++otherPeriods;
                EXPECT_TRUE(fx.ShimmerPeriod == 3 || fx.ShimmerPeriod == 3.2f || fx.ShimmerPeriod == 4);
            }
            if (fx.Hue != 0) {
                ++hues;
                EXPECT_TRUE(fx.Hue == 0.18f || fx.Hue == 0.25f);
            }
            if (fx.Sparkles != 0) { EXPECT_TRUE(fx.Sparkles >= 2 && fx.Sparkles <= 6); }
            // Holds even for effects without sparkles, because a new record already lists white.
            EXPECT_TRUE(fx.SparkleColors.size() >= 1 && fx.SparkleColors.size() <= 4);
            if (fx.Glow != 0) {
                EXPECT_TRUE(In(fx.Glow, 0.3f, 0.45f));
                EXPECT_TRUE(In(fx.Pulse, 0.2f, 0.45f));
            }
        }
        // Previews: exactly three of the liquid constants.
        ASSERT_EQ(l.PreviewLiquid.size(), 3u);
        // Colours are compared with their alpha, so a preview colour must be one of the thirteen
        // liquids at full opacity.
        for (const Color& c : l.PreviewLiquid)
            EXPECT_NE(std::find(liquidColors.begin(), liquidColors.end(), c), liquidColors.end());
    }
    // Exact counts of the exceptions let through above. Without them, a slip that happens to fall
    // into an allowed exception would go unnoticed.
    EXPECT_EQ(bottomOrnaments, 3);
    EXPECT_EQ(bottomWithoutShadow, 2);
    EXPECT_EQ(inkMixed, 1);
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(otherPeriods, 3);
    EXPECT_EQ(hues, 2);
    // The designs between them show every style.
    EXPECT_EQ(fills.size(), 9u);
    EXPECT_EQ(walls.size(), 6u);
    EXPECT_EQ(rims.size(), 6u);
    EXPECT_EQ(collars.size(), 5u);
    EXPECT_EQ(bases.size(), 3u);
}

}  // namespace
}  // namespace Brimwell::View
