/*
 * Checks the list of finished background designs: that it follows the cosmetic content in order,
 * that lookups fall back to the classic look, and that chosen designs carry the numbers written
 * for them. The looks are built once and handed out by address, so pointers are compared as well
 * as values. Position matters: 0 to 7 are the originals, and the 65 from 8 on are the stage-reward
 * and premium looks. The last two tests sweep the list for totals, colours and skies, so adding or
 * changing a design can call for new numbers here.
 */
#include "view/art/BackgroundLooks.h"

#include "game/cosmetics/CosmeticContent.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Brimwell::View {
namespace {

using Cosmetics::CosmeticContent;
using Engine::Color;
using Engine::Vec2;
using Engine::Vec4;

// Alpha is left out, because a colour text that fails to parse still takes the alpha its builder
// asked for.
bool IsMagenta(Color c) { return c.r == 1 && c.g == 0 && c.b == 1; }

// Builds the expected order from the cosmetic content, without asking BackgroundLooks, so that the
// two sources can be held against each other.
std::vector<std::string> DesignOrder() {
    std::vector<std::string> ids{"bg_classic", "bg_candy", "bg_space", "bg_toy",
                                 "bg_ocean",   "bg_volcano", "bg_neon", "bg_cyber"};
    const auto stage = CosmeticContent::StageBackgrounds();
    // The first five stage rewards are originals and already stand in the list above; starting at
    // 0 would name them twice.
    for (std::size_t i = 5; i < stage.size(); ++i) ids.emplace_back(stage[i]);
    for (const auto& premium : CosmeticContent::PremiumBackgrounds()) ids.emplace_back(premium.id);
    return ids;
}

TEST(BackgroundLooks, HoldsTheBackgroundDesignsInTheirCatalogOrder) {
    const auto stage = CosmeticContent::StageBackgrounds();
    ASSERT_EQ(stage.size(), 50u);
    // The stage rewards open with five of the originals.
    EXPECT_EQ((std::vector<std::string>(stage.begin(), stage.begin() + 5)),
              (std::vector<std::string>{"bg_candy", "bg_space", "bg_toy", "bg_ocean", "bg_volcano"}));
    const std::vector<const BackgroundLook*>& all = BackgroundLooks::All();
    std::vector<std::string> ids;
    for (const BackgroundLook* look : all) ids.push_back(look->Id);
    EXPECT_EQ(ids, DesignOrder());
    // 8 originals, 50 - 5 = 45 further stage rewards and 20 premium designs make 73.
    ASSERT_EQ(all.size(), 73u);
    EXPECT_EQ(all.front()->Id, CosmeticContent::DefaultBackground);
    EXPECT_EQ(all.back()->Id, "bg_emperor_garden");
    EXPECT_TRUE(BackgroundLooks::Has(CosmeticContent::AchievementBackground));
    // Comparing addresses shows that Get returns the very object listed in All and not a copy.
    for (const BackgroundLook* look : all) EXPECT_EQ(&BackgroundLooks::Get(look->Id), look);
}

TEST(BackgroundLooks, GivesTheClassicLookForAnythingItDoesNotHoldAndBuildsOnce) {
    const BackgroundLook& classic = BackgroundLooks::Get("bg_classic");
    // This id belongs to a bottle, so it is as unknown here as a missing one and gets the classic
    // look.
    EXPECT_EQ(&BackgroundLooks::Get("bottle_glass"), &classic);
    EXPECT_EQ(&BackgroundLooks::Get(std::nullopt), &classic);
    EXPECT_EQ(&BackgroundLooks::Get(""), &classic);
    // Has says false where Get would quietly fall back, which is how a caller can tell the two
    // situations apart.
    EXPECT_FALSE(BackgroundLooks::Has(std::nullopt));
    EXPECT_FALSE(BackgroundLooks::Has("bottle_glass"));
    EXPECT_TRUE(BackgroundLooks::Has("bg_classic"));
    BackgroundLooks::All();
    BackgroundLooks::Has("bg_space");
    // The looks live for the whole process, so the count is 1 no matter how many tests or calls
    // came before.
    EXPECT_EQ(BackgroundLooks::BuildCount(), 1);
}

TEST(BackgroundLooks, BuildsTheOriginalsFromTheirRecipe) {
    const BackgroundLook& classic = BackgroundLooks::Get("bg_classic");
    EXPECT_EQ(classic.SkyTop, BackgroundLook::C("#6C4FE8"));
    EXPECT_EQ(classic.Glow, (Vec4{540, 1674, 918, 0.55f}));
    EXPECT_EQ(classic.PatternMotifs, (Vec4{0, 1, 2, 3}));
    EXPECT_EQ(classic.PatternLook, (Vec4{0.12f, 0.05f, 50, 4}));
    EXPECT_EQ(classic.PatternSeed, 7);
    EXPECT_EQ(classic.Floor, (Vec4{1, 336, 204, 1}));
    EXPECT_EQ(classic.FloorC, classic.SkyBottom);  // the water's bottom is the sky's bottom colour
    EXPECT_EQ(classic.FloorA, BackgroundLook::C("#2B1F86", 0.85f));
    EXPECT_EQ(classic.VignetteColor, BackgroundLook::C("#0B0726"));
    EXPECT_EQ(BackgroundLooks::Get("bg_space").PatternLook, (Vec4{0.16f, 0.07f, 50, 4}));
    // Each original places its nine bokeh circles from its own seed.
    const BackgroundLook& candy = BackgroundLooks::Get("bg_candy");
    ASSERT_EQ(classic.Bokeh.size(), 9u);
    ASSERT_EQ(candy.Bokeh.size(), 9u);
    EXPECT_NE(classic.Bokeh[0], candy.Bokeh[0]);
    BackgroundLook again("again");
    // The same count and seed must give the same circles. White will do, since the bokeh colour is
    // stored in its own field and does not enter the circles.
    again.WithBokeh("#FFFFFF", 9, 7);
    EXPECT_EQ(again.Bokeh, classic.Bokeh);

    // The first six originals have no particles; neon and cyber, at positions 6 and 7, have one
    // emitter each.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(BackgroundLooks::All()[i]->Particles.empty()) << i;
    const BackgroundLook& neon = BackgroundLooks::Get("bg_neon");
    ASSERT_EQ(neon.Particles.size(), 1u);
    EXPECT_EQ(neon.Particles[0].Motif, Motif::SoftDot);
    EXPECT_EQ(neon.Particles[0].Motion, ParticleMotion::Rise);
    EXPECT_EQ(neon.Particles[0].Count, 10);
    EXPECT_EQ(neon.Particles[0].Colors, (std::vector<Color>{BackgroundLook::C("#FF4FD8"), BackgroundLook::C("#3CF2FF")}));
    const BackgroundLook& cyber = BackgroundLooks::Get("bg_cyber");
    ASSERT_EQ(cyber.Particles.size(), 1u);
    EXPECT_EQ(cyber.Particles[0].Motion, ParticleMotion::Twinkle);
    EXPECT_EQ(cyber.Particles[0].Alpha, (Vec2{0.5f, 0.9f}));
}

TEST(BackgroundLooks, WritesTheDesertDunesAsGiven) {
    const BackgroundLook& l = BackgroundLooks::Get("bg_desert_dunes");
    EXPECT_EQ(l.SkyStops, (Vec2{0.4f, 0.75f}));
    EXPECT_EQ(l.SkyBottom, BackgroundLook::C("#B85A45"));
    EXPECT_EQ(l.Glow, (Vec4{760, 1600, 900, 0.35f}));
    // The body shares its centre, 760 by 1600, with the glow above.
    EXPECT_EQ(l.Body, (Vec4{760, 1600, 140, 1}));
    EXPECT_EQ(l.BodyExtra, (Vec4{3.5f, 0.4f, 0, 0}));
    ASSERT_EQ(l.Layers.size(), 4u);
    // BaseY, Height, Haze and Offset of the four layers, from the highest base to the lowest. They
    // all use the Dunes profile, and the differing offsets keep them from showing the same stretch
    // of it.
    const std::vector<std::tuple<float, float, float, float>> layers{
        {760, 260, 0.35f, 0}, {520, 300, 0, 0.37f}, {260, 300, 0, 0.71f}, {40, 280, 0, 0.15f}};
    for (std::size_t j = 0; j < 4; ++j) {
        const auto& layer = l.Layers[j];
        EXPECT_EQ(layer.Skyline, Skyline::Dunes);
        EXPECT_EQ(std::make_tuple(layer.BaseY, layer.Height, layer.Haze, layer.Offset), layers[j]) << j;
        // Only the second layer has camels, so WithProps has to come straight after that layer,
        // before the third is added.
        EXPECT_EQ(layer.PropA, j == 1 ? static_cast<int>(Prop::Camel) : -1) << j;
    }
    const auto& camels = l.Layers[1];
    // The leading -1 is PropB: camels are the only kind of prop on this layer.
    EXPECT_EQ(std::make_tuple(camels.PropB, camels.PropSpacing, camels.PropHeight, camels.PropChance,
                              camels.PropVariation, camels.PropSink, camels.PropSeed),
              std::make_tuple(-1, 150.0f, 300.0f, 0.55f, 0.1f, 6.0f, 3.0f));
    EXPECT_EQ(l.Layers[2].Top, BackgroundLook::C("#B8603A"));
    EXPECT_EQ(l.Vignette, (Vec4{0.4f, 0.45f, 0.2f, 0}));
    const Color bottom = BackgroundLook::C("#B85A45");
    // The vignette is set without a colour, so it keeps the one derived by Sky. For red that is
    // 184 / 255 x 0.25, or about 0.18.
    EXPECT_EQ(l.VignetteColor, (Color{bottom.r * 0.25f, bottom.g * 0.25f, bottom.b * 0.25f, 1}));
    ASSERT_EQ(l.Particles.size(), 1u);
    EXPECT_EQ(l.Particles[0].Motion, ParticleMotion::Drift);
    EXPECT_EQ(l.Particles[0].Band, (Vec2{400, 1400}));
}

TEST(BackgroundLooks, WritesTheGoldenPersiaAsGiven) {
    const BackgroundLook& l = BackgroundLooks::Get("bg_golden_persia");
    EXPECT_EQ(l.SkyStops, (Vec2{0.35f, 0.72f}));
    EXPECT_EQ(l.Stars, (Vec4{80, 0.35f, 8, 0.9f}));
    EXPECT_EQ(l.StarsBand, (Vec2{1700, 500}));
    EXPECT_EQ(l.Body, (Vec4{800, 2020, 90, 2}));
    // Body kind 2 is the moon, which is why x has the fixed halo radius of 3.
    EXPECT_EQ(l.BodyExtra, (Vec4{3, 0.35f, 0, 0.45f}));
    EXPECT_EQ(l.Pattern, (Vec4{160, 160, 0, 100}));
    EXPECT_EQ(l.PatternLook, (Vec4{0.08f, 0.03f, 0, 2}));
    // Two motifs, 19 and 20, with the second repeated to fill the vector; PatternLook.w gives the
    // real count of 2.
    EXPECT_EQ(l.PatternMotifs, (Vec4{19, 20, 20, 20}));
    EXPECT_EQ(l.PatternSeed, 1212);
    ASSERT_EQ(l.Layers.size(), 2u);
    const auto& minarets = l.Layers[0];
    EXPECT_EQ(minarets.Skyline, Skyline::Minarets);
    EXPECT_EQ(std::make_tuple(minarets.BaseY, minarets.Height, minarets.Haze, minarets.Rim, minarets.Windows),
              std::make_tuple(460.0f, 800.0f, 0.15f, 0.3f, 0.0f));
    EXPECT_EQ(std::make_tuple(minarets.PropA, minarets.PropSpacing, minarets.PropHeight, minarets.PropSink,
                              minarets.PropSeed),
              std::make_tuple(static_cast<int>(Prop::Cypress), 240.0f, 420.0f, 30.0f, 14.0f));
    const auto& domes = l.Layers[1];
    // The closing -1 shows that the cypresses stayed on the minaret layer and did not spread to
    // the domes.
    EXPECT_EQ(std::make_tuple(domes.Skyline, domes.BaseY, domes.Offset, domes.Windows, domes.Rim, domes.WindowsTop,
                              domes.PropA),
              std::make_tuple(Skyline::Domes, 160.0f, 0.35f, 0.3f, 0.45f, 150.0f, -1));
    EXPECT_EQ(l.RimColor, BackgroundLook::C("#FFD27A"));
    EXPECT_EQ(l.WindowColor, BackgroundLook::C("#FFC860"));
    ASSERT_EQ(l.Particles.size(), 2u);
    EXPECT_EQ(l.Particles[0].Count, 20);
    EXPECT_EQ(l.Particles[1].Motif, Motif::SoftDot);
}

// The totals the 65 stage-reward and premium looks are written to.
TEST(BackgroundLooks, TheAuthoredLooksMeetEveryTotal) {
    const std::vector<const BackgroundLook*>& all = BackgroundLooks::All();
    std::map<std::size_t, int> layers, emitters;
    std::map<int, int> bodies, floors;
    int noise = 0, bokeh = 0, propLayers = 0, propLooks = 0, terraceLayers = 0, terraceLooks = 0;
    for (std::size_t i = 8; i < all.size(); ++i) {
        const BackgroundLook& l = *all[i];
        // A missing key starts at 0 in the map, and a number of layers that no look has gets no
        // key at all. The comparisons below therefore also fail on an unexpected kind or count.
        ++layers[l.Layers.size()];
        ++emitters[l.Particles.size()];
        ++bodies[static_cast<int>(l.Body.w)];
        ++floors[static_cast<int>(l.Floor.x)];
        if (l.Noise.x != 0) ++noise;
        if (!l.Bokeh.empty()) ++bokeh;
        int props = 0, terraces = 0;
        for (const auto& layer : l.Layers) {
            if (layer.PropA >= 0) ++props;
            if (layer.Terraces > 0) ++terraces;
        }
        propLayers += props;
        // The comparison adds 1 for a look with props however many of its layers have them,
        // whereas propLayers counts the layers themselves.
        propLooks += props > 0;
        terraceLayers += terraces;
        terraceLooks += terraces > 0;
    }
    // The counts add up to the 65 looks: 13 + 6 + 20 + 25 + 1.
    EXPECT_EQ(layers, (std::map<std::size_t, int>{{0, 13}, {1, 6}, {2, 20}, {3, 25}, {4, 1}}));
    // There is no key 0, so each of these looks has at least one emitter.
    EXPECT_EQ(emitters, (std::map<std::size_t, int>{{1, 37}, {2, 18}, {3, 10}}));
    EXPECT_EQ(bodies, (std::map<int, int>{{0, 31}, {1, 21}, {2, 7}, {3, 3}, {4, 3}}));
    EXPECT_EQ(noise, 22);
    EXPECT_EQ(bokeh, 6);
    EXPECT_EQ(floors, (std::map<int, int>{{0, 54}, {1, 6}, {2, 1}, {3, 4}}));
    // 32 layers in 25 looks means that some looks have props on more than one layer.
    EXPECT_EQ(propLayers, 32);
    EXPECT_EQ(propLooks, 25);
    EXPECT_EQ(terraceLayers, 2);
    EXPECT_EQ(terraceLooks, 1);
}

// Every colour text of the catalog parses, and no two designs share a sky.
TEST(BackgroundLooks, EveryDesignIsItsOwnAndHasNoBadColour) {
    // A sky is told apart by the red, green and blue of its top and bottom colours. Two designs
    // that differ only in SkyMid or SkyLow would count as sharing one.
    std::set<std::tuple<float, float, float, float, float, float>> skies;
    for (const BackgroundLook* look : BackgroundLooks::All()) {
        const BackgroundLook& l = *look;
        const std::vector<Color> colours{l.SkyTop,     l.SkyMid,     l.SkyLow,        l.SkyBottom,   l.StarsColor,
                                         l.NoiseA,     l.NoiseB,     l.RaysColor,     l.GlowColor,   l.Glow2Color,
                                         l.BodyColor2, l.BokehColor, l.PatternColor,  l.SprinkleColor, l.WindowColor,
                                         l.RimColor,   l.FloorA,     l.FloorB,        l.FloorC,      l.FloorLine,
                                         l.VignetteColor};
        for (const Color& c : colours) EXPECT_FALSE(IsMagenta(c)) << l.Id;
        // Kind 4 is the rainbow, whose BodyColor is not read from a colour text, so there is no
        // parsing to check.
        if (l.Body.w != 4) {
            EXPECT_FALSE(IsMagenta(l.BodyColor)) << l.Id;
        }
        for (const auto& layer : l.Layers) {
            EXPECT_FALSE(IsMagenta(layer.Top) || IsMagenta(layer.Low)) << l.Id;
        }
        for (const ParticleSpec& spec : l.Particles) {
            EXPECT_GT(spec.Count, 0) << l.Id;
            // A band must run from a lower to a higher bound, so equal or reversed bounds fail
            // too.
            EXPECT_LT(spec.Band.x, spec.Band.y) << l.Id;
            for (const Color& c : spec.Colors) EXPECT_FALSE(IsMagenta(c)) << l.Id;
        }
        // The default SkyTop has alpha 0, so alpha 1 proves that Sky was called.
        EXPECT_EQ(l.SkyTop.a, 1) << l.Id << " begins with Sky";
        // emplace reports false in second when the same six numbers are already in the set, so the
        // failure names the later of the two designs.
        EXPECT_TRUE(skies.emplace(l.SkyTop.r, l.SkyTop.g, l.SkyTop.b, l.SkyBottom.r, l.SkyBottom.g, l.SkyBottom.b).second)
            << l.Id << " shares its sky with another design";
    }
}

}  // namespace
}  // namespace Brimwell::View
