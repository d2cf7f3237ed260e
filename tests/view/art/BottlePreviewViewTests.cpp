/*
 * Checks the bottle preview of the interface: the size of its baked texture, the halo, sweep and
 * glints that follow a look, their motion, and the freeing of the texture while hidden. The
 * fixture hangs views under one holder object with a canvas; a test passes a look to Show, then
 * reads the picture, the material and the child nodes back. The baking goes through a renderer
 * with static state, so the fixture sets that up before a look is shown. Expected positions and
 * animation values are worked out again here from the catalog's measures and the current time.
 */
#include "view/art/BottlePreviewView.h"

#include "../ViewTestDevice.h"
#include "../kit/KitScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "view/art/ArtCatalog.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/kit/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace Brimwell::View {
namespace {

using namespace Brimwell::Engine;

// The static local reads the project's assets once per process. Later calls share that one
// catalog, so a test must leave it as it found it.
std::shared_ptr<const ArtCatalog> ProjectArt() {
    static const auto art = ArtCatalogReader::Read(Testing::ProjectAssets()).catalog;
    return art;
}

// A look with every effect on: four sparkles (six glints), a sweep and a halo.
std::shared_ptr<const BottleLook> Sparkling() {
    // The entry of BottleLooks is copied, so the effects set below do not reach tests that fetch
    // the same look.
    auto look = std::make_shared<BottleLook>(*BottleLooks::Get("bottle_champion"));
    BottleFx& fx = look->Motion();
    fx.Shimmer = 0.6f;
    fx.ShimmerPeriod = 2.5f;
    fx.ShimmerColor = {1, 0.9f, 0.5f, 1};
    fx.Hue = 0.25f;
    fx.Glow = 0.5f;
    fx.Pulse = 0.3f;
    fx.Sparkles = 4;
    // Glints pick their colour by index, so glint 1 is expected in the second colour, green.
    fx.SparkleColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    return look;
}

// Starts from the same look as Sparkling but drops the effects, so a switch between the two
// isolates them.
std::shared_ptr<const BottleLook> Plain() {
    auto look = std::make_shared<BottleLook>(*BottleLooks::Get("bottle_champion"));
    look->Fx.reset();
    return look;
}

class BottlePreviewViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        art = ProjectArt();
        ASSERT_TRUE(art);
        // The renderer's set-up is static and outlives a test. Setting it again here keeps the
        // canvas measures of an earlier test's catalog from leaking into this one.
        BottleSkinRenderer::Setup(art.get());
        holder = &kit.scene.CreateObject("Holder");
        canvas = &holder->Add<Canvas>();
    }

    // The scale factor goes in before Create, because Scale() is read as soon as the view exists.
    // Views share the one holder, so a test that makes several destroys each before the next.
    BottlePreviewView& Make(Vec2 size, float scale, Vec2 position = {0, 0}) {
        canvas->SetScaleFactor(scale);
        return BottlePreviewView::Create(holder, *art, position, size);
    }

    Testing::KitScene kit;
    std::shared_ptr<const ArtCatalog> art;
    // Points into kit.scene, as does the canvas below, so neither may be used after the kit is
    // gone.
    SceneObject* holder = nullptr;
    Canvas* canvas = nullptr;
};

// The target measures size times scale, with the scale held between 0.5 and 3, each side rounded
// half to even and kept at 8 or more. For 10 units at 0.5 the product is 5, so the side becomes 8.
TEST_F(BottlePreviewViewTest, BakesAtTheCanvasPixelDensity) {
    struct Case {
        Vec2 size;
        float scale;
        int width, height;
    };
    const Case cases[] = {
        {{300, 790}, 2.0f, 600, 1580},    // the shop's preview on a phone of twice the reference density
        {{300, 790}, 0.25f, 150, 395},    // too coarse a canvas: clamped to half
        {{300, 790}, 4.0f, 900, 2370},    // clamped to three times
        {{10, 10}, 0.5f, 8, 8},           // never below the smallest target
        {{300.5f, 790}, 1.0f, 300, 790},  // half to even, down
        {{301, 790}, 1.5f, 452, 1185},    // 451.5 half to even, up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " at " << c.scale);
        BottlePreviewView& view = Make(c.size, c.scale);
        EXPECT_FLOAT_EQ(view.Scale(), std::clamp(c.scale, 0.5f, 3.0f));
        view.Show(Sparkling());
        ASSERT_TRUE(view.Target());
        EXPECT_EQ(view.Target()->Width(), c.width);
        EXPECT_EQ(view.Target()->Height(), c.height);
        EXPECT_EQ(view.Picture().texture, view.Target()->ColorTexture());
        // The next case changes the scale of the same canvas, so this view has to go first.
        view.Object().Destroy();
    }
}

// The loose object has no canvas, so the scale falls back to 1 and 120 by 300 units become 120 by
// 300 texels.
TEST_F(BottlePreviewViewTest, OutsideACanvasBakesOneTexelPerUnit) {
    SceneObject& loose = kit.scene.CreateObject("Loose");
    BottlePreviewView& view = BottlePreviewView::Create(&loose, *art, {0, 0}, {120, 300});
    EXPECT_FLOAT_EQ(view.Scale(), 1.0f);
    view.Show(Plain());
    ASSERT_TRUE(view.Target());
    EXPECT_EQ(view.Target()->Width(), 120);
    EXPECT_EQ(view.Target()->Height(), 300);
}

TEST_F(BottlePreviewViewTest, CreatedEmptyWithItsOwnShineMaterial) {
    BottlePreviewView& view = Make({300, 790}, 1);
    EXPECT_EQ(view.Object().Name(), "BottlePreview");
    EXPECT_EQ(view.Look(), nullptr);
    EXPECT_FALSE(view.Target());
    EXPECT_FALSE(view.ShimmerShown());
    EXPECT_FALSE(view.Halo().Object().IsActiveSelf());
    EXPECT_EQ(view.GlintCount(), 0);
    const SceneObject& node = view.Object();
    // Later code finds the three nodes by position as well as by name, so both the count and the
    // order are pinned.
    ASSERT_EQ(node.ChildCount(), 3u);
    EXPECT_EQ(node.Child(0).Name(), "Halo");
    EXPECT_EQ(node.Child(1).Name(), "Picture");
    EXPECT_EQ(node.Child(2).Name(), "Shine");
    EXPECT_FALSE(view.Picture().raycastTarget);
    EXPECT_FALSE(view.Shine().raycastTarget);
    EXPECT_FALSE(view.Halo().raycastTarget);
    EXPECT_EQ(view.Object().Get<RectNode>()->Size(), (Vec2{300, 790}));
    // The halo reaches past the bottle on each side: 2.2 widths, 300 x 2.2 = 660, by 1.3 heights.
    EXPECT_EQ(view.Halo().Object().Get<RectNode>()->Size(), (Vec2{660, 790 * 1.3f}));
    ASSERT_TRUE(view.ShineMaterial());
    ASSERT_TRUE(art->uiShimmerMaterial);
    // Same shader but a separate material, which lets the view write sweep values without touching
    // the catalog's one.
    EXPECT_NE(view.ShineMaterial(), art->uiShimmerMaterial);
    EXPECT_EQ(view.ShineMaterial()->GetShader(), art->uiShimmerMaterial->GetShader());
    EXPECT_EQ(view.Shine().material, view.ShineMaterial());
    // Nothing to bake or animate yet.
    view.Bake();
    view.Animate();
    EXPECT_FALSE(view.Target());
}

TEST_F(BottlePreviewViewTest, ShowsTheEffectsOfTheLookAndDropsThemForAPlainOne) {
    BottlePreviewView& view = Make({300, 790}, 1);
    const auto look = Sparkling();
    view.Show(look);
    EXPECT_EQ(view.Look(), look);
    EXPECT_TRUE(view.Halo().Object().IsActiveSelf());
    EXPECT_TRUE(view.ShimmerShown());
    EXPECT_EQ(view.Shine().texture, view.Target()->ColorTexture());
    EXPECT_EQ(view.GlintCount(), 6);
    EXPECT_EQ(view.Spots().size(), 6u);
    EXPECT_EQ(view.Glints().at(5)->Object().Name(), "Glint5");
    const PropertySheet& sheet = view.ShineMaterial()->Properties();
    // The vector packs the sweep: x is the period of 2.5, z carries the strength, set as 0.6 and
    // arriving as 0.66, and w is the hue of 0.25.
    const Vec4 sweep = sheet.GetVector(BottlePreviewView::SweepId);
    EXPECT_FLOAT_EQ(sweep.x, 2.5f);
    EXPECT_FLOAT_EQ(sweep.y, 0.08f);
    EXPECT_FLOAT_EQ(sweep.z, 0.66f);
    EXPECT_FLOAT_EQ(sweep.w, 0.25f);
    EXPECT_EQ(sheet.GetColor(BottlePreviewView::SweepColorId), (Color{1, 0.9f, 0.5f, 1}));
    // The catalog's own material is shared with the home screen and must not pick up this look.
    EXPECT_FALSE(art->uiShimmerMaterial->Properties().GetVector(BottlePreviewView::SweepId) == sweep);
    // The alpha belongs to the flash animation and depends on the time, so it is replaced by 1 and
    // only the colour itself is compared.
    const Color odd = view.Glints()[1]->color;
    EXPECT_EQ((Color{odd.r, odd.g, odd.b, 1}), (Color{0, 1, 0, 1}));

    const auto before = view.Target();
    view.Show(Plain());
    EXPECT_FALSE(view.Halo().Object().IsActiveSelf());
    EXPECT_FALSE(view.ShimmerShown());
    EXPECT_EQ(view.GlintCount(), 0);
    EXPECT_EQ(view.Glints().size(), 6u);  // kept for the next look
    EXPECT_EQ(view.Target(), before);    // same size: the texture is reused
    EXPECT_EQ(view.Picture().texture, before->ColorTexture());

    // A null look clears the look and the glints, but the picture keeps the texture baked last.
    view.Show(nullptr);
    EXPECT_EQ(view.Look(), nullptr);
    EXPECT_EQ(view.GlintCount(), 0);
    EXPECT_EQ(view.Picture().texture, before->ColorTexture());
}

TEST_F(BottlePreviewViewTest, GlintsSitAroundTheBottleByTheTighterFit) {
    const BottleSkinRenderer::Size canvasSize = BottleSkinRenderer::CanvasSize(art->bottle.baseCapacity);
    const float cw = static_cast<float>(canvasSize.width), ch = static_cast<float>(canvasSize.height);
    const float top = art->bottle.interiorTop;
    // Tall (width-limited, the shop) and wide (height-limited): the glints land on the baked bottle.
    for (const Vec2 size : {Vec2{300, 790}, Vec2{800, 400}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        BottlePreviewView& view = Make(size, 1);
        view.Show(Sparkling());
        // Interface units per canvas pixel. The smaller ratio wins so that the whole bottle fits:
        // on a canvas of 204 by 538, a size of 800 by 400 would give min(3.92, 0.74) = 0.74.
        const float l = std::min(size.x / cw, size.y / ch);
        const auto& spots = view.Spots();
        ASSERT_EQ(spots.size(), 6u);
        const float u0 = BottlePreviewView::GlintHash(0);
        const float u1 = BottlePreviewView::GlintHash(1);
        const float u5 = BottlePreviewView::GlintHash(5);
        // Glint 0 sits 8 pixels left of the liquid. Its height runs from 80 to top - 40 with the
        // hash; adding the 16 pixel bottom margin and taking off half the canvas turns it into an
        // offset from the centre.
        EXPECT_NEAR(spots[0].x, -l * (art->bottle.liquidWidth / 2 + 8), 1e-3f);
        EXPECT_NEAR(spots[0].y, l * (80 + (top - 120) * u0 + 16 - ch / 2), 1e-3f);
        // Glint 1 floats 9 pixels above the interior's top, 10 to 66 pixels right of the middle.
        EXPECT_NEAR(spots[1].x, l * (10 + 56 * u1), 1e-3f);
        EXPECT_NEAR(spots[1].y, l * (top + 9 + 16 - ch / 2), 1e-3f);
        // Glint 5 stays 24 pixels below the interior's top and up to 40 pixels right of the
        // middle.
        EXPECT_NEAR(spots[5].x, l * 40 * u5, 1e-3f);
        EXPECT_NEAR(spots[5].y, l * (top - 24 + 16 - ch / 2), 1e-3f);
        for (std::size_t i = 0; i < spots.size(); ++i) {
            EXPECT_LE(std::abs(spots[i].x), size.x / 2);
            EXPECT_LE(std::abs(spots[i].y), size.y / 2);
            EXPECT_EQ(view.Glints()[i]->Object().Get<RectNode>()->AnchoredPosition(), spots[i]);
        }
        view.Object().Destroy();
    }
    for (int i = 0; i < 50; ++i) {
        const float u = BottlePreviewView::GlintHash(i);
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
    }
}

TEST_F(BottlePreviewViewTest, AnimatesTheHaloAndTheGlintsOnUnscaledTime) {
    BottlePreviewView& view = Make({300, 790}, 1);
    view.Show(Sparkling());
    kit.Frame(37);
    const float t = Time::UnscaledTime();
    // At time 0 the halo's sine is 0 whatever its speed, so the check needs a clock that has
    // moved.
    ASSERT_GT(t, 0.5f);
    // The breath swings between 0.7 and 1. Times the glow of 0.5 and the factor 1.3, the halo's
    // alpha stays between 0.455 and 0.65.
    const float breath = (1 - 0.3f) + 0.3f * (0.5f + 0.5f * std::sin(2.1f * t));
    EXPECT_NEAR(view.Halo().color.a, breath * 0.5f * 1.3f, 1e-4f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Phase of glint i within its cycle, from 0 to 1. The cycle lasts 1.7 s for glint 0 and
        // 3.02 s for glint 4, and glint 5 is back at 1.7 s; the 0.37 offset keeps them from
        // flashing together.
        const float p = std::fmod(0.37f * static_cast<float>(i) + t / (1.7f + 0.33f * static_cast<float>(i % 5)), 1.0f);
        // One half sine over the first 35 % of the cycle, with its peak at p = 0.175, then dark
        // until the next cycle.
        const float d = p < 0.35f ? std::sin(std::numbers::pi_v<float> * p / 0.35f) : 0.0f;
        const UiImage& glint = *view.Glints()[static_cast<std::size_t>(i)];
        EXPECT_NEAR(glint.color.a, d, 1e-3f);
        EXPECT_NEAR(glint.Object().Transform().LocalScale().x, 0.25f + 0.5f * d, 1e-3f);
        const Quat q = glint.Object().Transform().LocalRotation();
        // For a turn about z alone, twice atan2(z, w) gives the angle back. The glint turns a
        // quarter circle per cycle.
        EXPECT_NEAR(2 * std::atan2(q.z, q.w) * 180 / std::numbers::pi_v<float>, p * 90, 0.05f);
    }
}

TEST_F(BottlePreviewViewTest, HidingFreesTheTextureAndShowingBakesItAgain) {
    BottlePreviewView& view = Make({300, 790}, 2);
    const auto look = Sparkling();
    view.Show(look);
    // Holding the first target lets the test ask whether its storage was released, and keeps its
    // address from being reused, so the later inequality proves a new object.
    const auto first = view.Target();
    ASSERT_TRUE(first);
    view.Object().SetActive(false);
    EXPECT_FALSE(view.Target());
    EXPECT_FALSE(first->IsCreated());
    EXPECT_EQ(view.Picture().texture, nullptr);
    // The look survives hiding; that is what lets activation bake again without another Show.
    EXPECT_EQ(view.Look(), look);

    view.Object().SetActive(true);
    ASSERT_TRUE(view.Target());
    EXPECT_NE(view.Target(), first);
    EXPECT_TRUE(view.Target()->IsCreated());
    EXPECT_EQ(view.Target()->Width(), 600);
    EXPECT_EQ(view.Picture().texture, view.Target()->ColorTexture());
    EXPECT_EQ(view.Shine().texture, view.Target()->ColorTexture());
    EXPECT_EQ(view.GlintCount(), 6);
    EXPECT_EQ(view.Spots().size(), 6u);

    // A parent hidden counts as hidden too.
    holder->SetActive(false);
    EXPECT_FALSE(view.Target());
    holder->SetActive(true);
    EXPECT_TRUE(view.Target());
}

// Unlike hiding, a loss keeps the target object: the next frame recreates its storage in place, so
// pointers to it stay valid.
TEST_F(BottlePreviewViewTest, ALostTextureIsBakedAgainOnTheNextFrame) {
    BottlePreviewView& view = Make({300, 790}, 1);
    view.Show(Sparkling());
    const auto target = view.Target();
    target->SimulateLossForTests();
    kit.Frame();
    EXPECT_EQ(view.Target(), target);
    EXPECT_TRUE(target->IsCreated());
}

TEST_F(BottlePreviewViewTest, WithoutGlowArtOrShineMaterialThoseStayOff) {
    ArtCatalog bare;  // no sprites, no materials
    // The renderer keeps the project's catalog and can still bake; only the view is given the bare
    // one.
    BottleSkinRenderer::Setup(art.get());
    canvas->SetScaleFactor(1);
    BottlePreviewView& view = BottlePreviewView::Create(holder, bare, {0, 0}, {300, 790});
    // Without a catalog material the view may or may not have one of its own. Both outcomes pass,
    // as long as the sweep shows exactly when the material exists.
    if (view.ShineMaterial()) {
        EXPECT_EQ(view.ShineMaterial()->GetShader()->Name(), "Brimwell/UiShimmer");
    }
    view.Show(Sparkling());
    EXPECT_FALSE(view.Halo().Object().IsActiveSelf());
    EXPECT_EQ(view.ShimmerShown(), view.ShineMaterial() != nullptr);
    EXPECT_EQ(view.GlintCount(), 6);
    EXPECT_TRUE(view.Target());
}

}  // namespace
}  // namespace Brimwell::View
