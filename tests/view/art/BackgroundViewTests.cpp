/*
 * Drives a background view through a small test scene and counts two things: how often it bakes
 * and how often it announces a change. Show acts at once, while a new screen size, a regained
 * focus or a lost picture is dealt with on the next frame, so those tests step the scene before
 * they look. Other tests cover the reduced first picture and its full-size successor, the size
 * rounding behind it, and the plain colour shown when no shader is found. Renderer and shader
 * library are global, so tests that change them put them back at the end.
 */
#include "view/art/BackgroundView.h"

#include "../ViewTestDevice.h"
#include "../kit/KitScene.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "view/art/BackdropParticles.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackgroundLook.h"
#include "view/art/BackgroundLooks.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace Brimwell::View {
namespace {

// Holds a view in a 108 x 240 scene, a tenth of the design size. The counter starts at zero and
// moves only with announcements, so it can be compared with Bakes() directly.
class BackgroundViewTest : public ::testing::Test {
protected:
    BackgroundViewTest() : kit(108, 240) {
        BackdropRenderer::Setup(nullptr);
        view = &BackgroundView::Create(kit.Root(), nullptr);
        // The listener captures the fixture, so the view must not announce anything after the
        // fixture is gone.
        view->Changed.Add([this] { ++changes; });
    }
    // Destroys the view while the counter its listener writes to still exists.
    ~BackgroundViewTest() override { kit.scene.DestroyAll(); }

    Testing::KitScene kit;
    BackgroundView* view = nullptr;
    int changes = 0;
};

// Follows one view through no design, a first design, the same one again and another. Only a
// change of design may bake or announce.
TEST_F(BackgroundViewTest, ShowingTheDesignAlreadyShownCostsNothing) {
    EXPECT_EQ(view->Object().Name(), "Background");
    EXPECT_FALSE(view->Picture()->raycastTarget);
    EXPECT_EQ(view->Texture(), nullptr);
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 0);  // nothing before the first Show

    view->Show("bg_space");
    EXPECT_EQ(view->Bakes(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view->Look(), &BackgroundLooks::Get("bg_space"));
    ASSERT_NE(view->Texture(), nullptr);
    EXPECT_EQ(view->Picture()->texture, view->Texture());
    EXPECT_EQ(view->Target()->Width(), 108);
    EXPECT_EQ(view->Target()->Height(), 240);
    // The frame after the repeated call matters too: it shows that no bake was merely put off.
    view->Show("bg_space");
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 1);
    EXPECT_EQ(changes, 1);

    // The particles of a design shown again go on from where they were.
    view->Show("bg_bubblegum");
    kit.Frame(4);
    // Particle motion is compared with the snapshot, which is the layout they start from. After
    // four frames the height differs, so a restart by the next Show would be noticed.
    const float y = view->Particles()->Particles().front().Origin.y;
    EXPECT_NE(y, ParticleField::Snapshot(view->Look()).front().Position.y);  // they have risen
    view->Show("bg_bubblegum");
    EXPECT_EQ(view->Particles()->Particles().front().Origin.y, y);
    EXPECT_EQ(view->Bakes(), 2);
}

// What counts as already shown is the look, not the id. The classic id, the unknown one and no id
// at all lead to the same look, so three calls cost one bake, and only the id reported by the view
// changes.
TEST_F(BackgroundViewTest, AnUnknownIdShowsTheClassicLookAndKeepsTheIdAsPassed) {
    view->Show("bg_classic");
    view->Show("bg_not_a_design");
    EXPECT_EQ(view->Bakes(), 1);
    EXPECT_EQ(view->ShownId(), "bg_not_a_design");
    EXPECT_EQ(view->Look(), &BackgroundLooks::Get("bg_classic"));
    view->Show(std::nullopt);
    EXPECT_FALSE(view->ShownId().has_value());
    view->Show("bg_candy");
    EXPECT_EQ(view->Bakes(), 2);
    EXPECT_EQ(changes, 2);
}

// Each cause is followed by extra frames, which show that it is answered once and not on every
// frame.
TEST_F(BackgroundViewTest, RebakesOnceForANewSizeARegainedFocusOrALostPicture) {
    view->Show("bg_ocean");
    const std::shared_ptr<Engine::Texture> first = view->Texture();

    Engine::Screen::SetSize(120, 240);
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view->Target()->Width(), 120);
    kit.Frame(2);
    EXPECT_EQ(view->Bakes(), 2);

    // Losing the focus alone does nothing. The bake comes with the return, when the picture may
    // have to be made again.
    view->OwnerScene().DeliverAppFocus(false);
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 2);
    view->OwnerScene().DeliverAppFocus(true);
    kit.Frame(2);
    EXPECT_EQ(view->Bakes(), 3);
    EXPECT_EQ(changes, 3);

    const std::shared_ptr<Engine::Texture> texture = view->Texture();
    // Simulates a target whose pixels are gone while its object lives on. The view repairs that
    // same object, so others holding the texture need not fetch it again.
    view->Target()->SimulateLossForTests();
    EXPECT_FALSE(view->Target()->IsCreated());
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 4);
    EXPECT_TRUE(view->Target()->IsCreated());
    EXPECT_EQ(view->Texture(), texture);  // the same texture object, made again and redrawn
    // The size change earlier did replace the texture, unlike the repair after a loss.
    EXPECT_NE(first, texture);

    // A lost picture is not "already shown": the same design bakes again at once.
    view->Target()->SimulateLossForTests();
    // No frame is stepped here: Show itself notices the loss and bakes, even though the design is
    // the same.
    view->Show("bg_ocean");
    EXPECT_EQ(view->Bakes(), 5);
}

TEST_F(BackgroundViewTest, DestroyingTheViewReleasesItsPicture) {
    view->Show("bg_toy");
    // This shared pointer keeps the target object alive past the view, so the test can ask it
    // whether its picture was released. Dropping the last reference is not what releases it.
    const std::shared_ptr<Engine::RenderTarget> target = view->Target();
    view->Object().Destroy();
    EXPECT_FALSE(target->IsCreated());
}

// Halves go to the even neighbour, so 1079.5 goes up to 1080 and 2400.5 down to 2400. The minimum
// applies to each side on its own: a quarter of 20 x 60 is 5 x 15, which becomes 8 x 15.
TEST(BackgroundViewSize, RoundsHalvesToEvenAndKeepsEightPixels) {
    EXPECT_EQ(BackgroundView::RoundPixelSize(1079.5f, 2400.5f), (BakeSize{1080, 2400}));
    EXPECT_EQ(BackgroundView::RoundPixelSize(1080.4f, 1919.6f), (BakeSize{1080, 1920}));
    EXPECT_EQ(BackgroundView::RoundPixelSize(3, 7.5f), (BakeSize{8, 8}));
    EXPECT_EQ(BackgroundView::ReducedSize({1080, 1920}, 0.25f), (BakeSize{270, 480}));
    EXPECT_EQ(BackgroundView::ReducedSize({1080, 2400}, 0.25f), (BakeSize{270, 600}));
    EXPECT_EQ(BackgroundView::ReducedSize({20, 60}, 0.25f), (BakeSize{8, 15}));
    EXPECT_EQ(BackgroundView::ReducedSize({108, 240}, 1.0f), (BakeSize{108, 240}));
}

// Makes the target active for the read and then restores the previous one, so reading has no
// effect on later drawing.
Engine::Image Read(Engine::RenderTarget& target) {
    Engine::RenderTarget* previous = Engine::Graphics::ActiveTarget();
    Engine::Graphics::SetActiveTarget(&target);
    Engine::Image image = Engine::Graphics::ReadPixels();
    Engine::Graphics::SetActiveTarget(previous);
    return image;
}

// The reduced picture stretched over the screen: bilinear, as the raw image samples it.
std::array<int, 4> Stretched(const Engine::Image& small, int x, int y, int width, int height) {
    // Maps the centre of a screen pixel to the small picture, where texel centres lie at whole
    // numbers after the - 0.5. From 27 to 108 pixels, x = 2 gives 2.5 * 0.25 - 0.5 = 0.125, an
    // eighth of the way from texel 0 to texel 1.
    const float u = (static_cast<float>(x) + 0.5f) * static_cast<float>(small.Width()) / static_cast<float>(width) - 0.5f;
    const float v = (static_cast<float>(y) + 0.5f) * static_cast<float>(small.Height()) / static_cast<float>(height) - 0.5f;
    // At the border the position can fall below 0, as x = 0 gives -0.375 in the same example.
    // Clamping the index and the fraction then repeats the edge texel.
    const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, small.Width() - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, small.Height() - 1);
    const int x1 = std::min(x0 + 1, small.Width() - 1);
    const int y1 = std::min(y0 + 1, small.Height() - 1);
    const float fx = std::clamp(u - static_cast<float>(x0), 0.0f, 1.0f);
    const float fy = std::clamp(v - static_cast<float>(y0), 0.0f, 1.0f);
    std::array<int, 4> out{};
    for (std::size_t c = 0; c < 4; ++c) {
        // Rows count upwards, so the higher row y1 is the top one.
        const float top = small.At(x0, y1)[c] * (1 - fx) + small.At(x1, y1)[c] * fx;
        const float bottom = small.At(x0, y0)[c] * (1 - fx) + small.At(x1, y0)[c] * fx;
        out[c] = static_cast<int>(std::lround(bottom * (1 - fy) + top * fy));
    }
    return out;
}

// Start-up shows a quarter-size first picture; one frame after it has been on screen the full size
// replaces it, once, and everyone who shows the picture hears of it.
TEST_F(BackgroundViewTest, AReducedFirstBakeIsFollowedByTheFullSizeAFrameLater) {
    // Has to come before the first Show, since that is the bake it affects. The scale is a quarter
    // here, which makes 108 x 240 into 27 x 60.
    view->ReduceFirstBake(BackgroundView::FirstBakeScale);
    view->Show("bg_ocean");
    EXPECT_TRUE(view->ShowsReducedBake());
    EXPECT_EQ(view->Bakes(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view->Target()->Width(), 27);
    EXPECT_EQ(view->Target()->Height(), 60);
    EXPECT_EQ(view->Picture()->texture, view->Texture());
    // Kept so that the test can check its release after the view has moved on to the full-size
    // target.
    const std::shared_ptr<Engine::RenderTarget> reduced = view->Target();

    kit.Frame();
    EXPECT_FALSE(view->ShowsReducedBake());
    EXPECT_EQ(view->Bakes(), 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view->Target()->Width(), 108);
    EXPECT_EQ(view->Target()->Height(), 240);
    EXPECT_EQ(view->Picture()->texture, view->Texture());
    EXPECT_FALSE(reduced->IsCreated()) << "the reduced picture is let go";
    // The later frames show that the switch happens once and does not bake again on each frame.
    kit.Frame(3);
    EXPECT_EQ(view->Bakes(), 2);

    // Only the first bake is reduced: a design chosen later bakes at the full size at once.
    view->Show("bg_space");
    EXPECT_EQ(view->Bakes(), 3);
    EXPECT_EQ(view->Target()->Width(), 108);
}

// A second design arrives before the full-size bake of the first. It replaces that pending bake:
// the total stays at two, one reduced and one full, even after two more frames.
TEST_F(BackgroundViewTest, AReducedFirstBakeInterruptedByAnotherDesignBakesThatAtFullSize) {
    view->ReduceFirstBake(0.5f);
    view->Show("bg_ocean");
    EXPECT_EQ(view->Target()->Width(), 54);
    view->Show("bg_toy");
    EXPECT_FALSE(view->ShowsReducedBake());
    EXPECT_EQ(view->Target()->Width(), 108);
    kit.Frame(2);
    EXPECT_EQ(view->Bakes(), 2);
}

// The two pictures must look alike, or the switch shows as a jump: every look, baked with the game's
// art at half a phone's size and at the reduced size stretched over it, differs little on the whole and
// in few pixels. Stars and thin lines finer than the reduced pixels show soft until the full size
// follows, so no single pixel is bounded but the starting design's.
TEST(BackgroundViewReducedBake, LooksLikeTheFullSizeBake) {
    Testing::EnsureDevice();
    const ArtCatalogLoad load = ArtCatalogReader::Read(Testing::ProjectAssets());
    BackdropRenderer::Setup(load.catalog.get());
    const BakeSize full{540, 960};
    // A quarter of 540 x 960 is 135 x 240, so each reduced pixel is stretched over 4 x 4 screen
    // pixels.
    const BakeSize reduced = BackgroundView::ReducedSize(full, BackgroundView::FirstBakeScale);
    for (const BackgroundLook* look : BackgroundLooks::All()) {
        SCOPED_TRACE(look->Id);
        const auto big = BackdropRenderer::CreateTarget(full.width, full.height, "full");
        const auto small = BackdropRenderer::CreateTarget(reduced.width, reduced.height, "reduced");
        ASSERT_TRUE(BackdropRenderer::Bake(look, big.get(), false));
        ASSERT_TRUE(BackdropRenderer::Bake(look, small.get(), false));
        const Engine::Image a = Read(*big);
        const Engine::Image b = Read(*small);
        int worst = 0;
        int far = 0;
        double total = 0;
        for (int y = 0; y < full.height; ++y)
            for (int x = 0; x < full.width; ++x) {
                const std::array<int, 4> s = Stretched(b, x, y, full.width, full.height);
                const auto p = a.At(x, y);
                int most = 0;
                // A pixel is judged by its worst colour channel, so it counts once as far off
                // however many channels differ. Alpha is left out.
                for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(s[c] - p[c]));
                far += most > 24;
                for (std::size_t c = 0; c < 3; ++c) {
                    const int d = std::abs(s[c] - p[c]);
                    worst = std::max(worst, d);
                    total += d;
                }
            }
        const double pixels = static_cast<double>(full.width) * full.height;
        // The total sums three channels per pixel, hence the division by three. The mean limits
        // the overall difference and the share below it the area that may differ clearly, up to 8
        // % of the picture.
        EXPECT_LT(total / (3 * pixels), 4.0);
        EXPECT_LT(far / pixels, 0.08);
        // The design a new player starts on has nothing finer than the reduced pixels.
        if (look->Id == "bg_classic") {
            EXPECT_LE(worst, 24);
        }
    }
    // Takes the catalog's art off the shared material and sets the renderer up without a catalog
    // again, as the fixtures expect it.
    BackdropRenderer::Material()->SetTexture("_Props", nullptr);
    BackdropRenderer::Setup(nullptr);
}

// Without the backdrop shader (and no material in an art catalog) the view shows its fallback colour.
TEST(BackgroundViewFallback, ShowsThePlainColourAndStillAnnouncesEachBake) {
    Testing::KitScene kit(108, 240);
    // The process id in the name keeps test runs at the same time from sharing the folder.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / ("brimwell-no-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // All three steps are needed: the material already made is dropped, the library is pointed at
    // a folder without shaders, and its cached ones are cleared. Any one left out could let the
    // renderer find its shader again.
    BackdropRenderer::ForgetMaterialForTests();
    Engine::ShaderLibrary::SetRoot(empty.string());
    Engine::ShaderLibrary::Clear();
    BackgroundView& view = BackgroundView::Create(kit.Root(), nullptr);
    EXPECT_FALSE(BackdropRenderer::IsReady());
    int changes = 0;
    view.Changed.Add([&] { ++changes; });

    view.Show("bg_bubblegum");
    // No bake is counted, yet the change is announced and the particles run, so listeners and
    // motion do not depend on the shader.
    EXPECT_EQ(view.Bakes(), 0);
    EXPECT_EQ(view.Texture(), nullptr);
    EXPECT_EQ(view.Picture()->texture, nullptr);
    EXPECT_EQ(view.Picture()->color, BackgroundView::Fallback);
    EXPECT_EQ(view.Picture()->color, (Engine::Color{0x4E / 255.0f, 0x38 / 255.0f, 0xC8 / 255.0f, 1}));
    EXPECT_EQ(changes, 1);
    EXPECT_GT(view.Particles()->Count(), 0);
    kit.Frame(3);
    const float y = view.Particles()->Particles().front().Origin.y;

    view.Show("bg_bubblegum");  // the same design: no restart, no second announcement
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.Particles()->Particles().front().Origin.y, y);
    kit.Frame();
    EXPECT_EQ(changes, 1);
    // A regained focus is announced as well, although there is still nothing to bake. The bake
    // count stays at zero while the announcements go on.
    view.OwnerScene().DeliverAppFocus(true);
    kit.Frame();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view.Bakes(), 0);
    view.Show("bg_candy");
    EXPECT_EQ(changes, 3);

    // The view goes first, while the counter captured by its listener is still in scope.
    kit.scene.DestroyAll();
    // Undoes the setup in order: the real folder and a cleared cache must be in place before Setup
    // looks for the shader. The last check shows that later tests get a working renderer.
    Engine::ShaderLibrary::SetRoot(Testing::ProjectAssets() + "/shaders");
    Engine::ShaderLibrary::Clear();
    BackdropRenderer::Setup(nullptr);
    EXPECT_TRUE(BackdropRenderer::IsReady());
}

}  // namespace
}  // namespace Brimwell::View
