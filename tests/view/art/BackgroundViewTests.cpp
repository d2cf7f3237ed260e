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
#include "view/art/BackgroundLooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace Brimwell::View {
namespace {

class BackgroundViewTest : public ::testing::Test {
protected:
    BackgroundViewTest() : kit(108, 240) {
        BackdropRenderer::Setup(nullptr);
        view = &BackgroundView::Create(kit.Root(), nullptr);
        view->Changed.Add([this] { ++changes; });
    }
    ~BackgroundViewTest() override { kit.scene.DestroyAll(); }

    Testing::KitScene kit;
    BackgroundView* view = nullptr;
    int changes = 0;
};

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
    view->Show("bg_space");
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 1);
    EXPECT_EQ(changes, 1);

    // The particles of a design shown again go on from where they were.
    view->Show("bg_bubblegum");
    kit.Frame(4);
    const float y = view->Particles()->Particles().front().Origin.y;
    EXPECT_NE(y, ParticleField::Snapshot(view->Look()).front().Position.y);  // they have risen
    view->Show("bg_bubblegum");
    EXPECT_EQ(view->Particles()->Particles().front().Origin.y, y);
    EXPECT_EQ(view->Bakes(), 2);
}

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

    view->OwnerScene().DeliverAppFocus(false);
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 2);
    view->OwnerScene().DeliverAppFocus(true);
    kit.Frame(2);
    EXPECT_EQ(view->Bakes(), 3);
    EXPECT_EQ(changes, 3);

    const std::shared_ptr<Engine::Texture> texture = view->Texture();
    view->Target()->SimulateLossForTests();
    EXPECT_FALSE(view->Target()->IsCreated());
    kit.Frame();
    EXPECT_EQ(view->Bakes(), 4);
    EXPECT_TRUE(view->Target()->IsCreated());
    EXPECT_EQ(view->Texture(), texture);  // the same texture object, made again and redrawn
    EXPECT_NE(first, texture);

    // A lost picture is not "already shown": the same design bakes again at once.
    view->Target()->SimulateLossForTests();
    view->Show("bg_ocean");
    EXPECT_EQ(view->Bakes(), 5);
}

TEST_F(BackgroundViewTest, DestroyingTheViewReleasesItsPicture) {
    view->Show("bg_toy");
    const std::shared_ptr<Engine::RenderTarget> target = view->Target();
    view->Object().Destroy();
    EXPECT_FALSE(target->IsCreated());
}

TEST(BackgroundViewSize, RoundsHalvesToEvenAndKeepsEightPixels) {
    EXPECT_EQ(BackgroundView::RoundPixelSize(1079.5f, 2400.5f), (BakeSize{1080, 2400}));
    EXPECT_EQ(BackgroundView::RoundPixelSize(1080.4f, 1919.6f), (BakeSize{1080, 1920}));
    EXPECT_EQ(BackgroundView::RoundPixelSize(3, 7.5f), (BakeSize{8, 8}));
}

// Without the backdrop shader (and no material in an art catalog) the view shows its fallback colour.
TEST(BackgroundViewFallback, ShowsThePlainColourAndStillAnnouncesEachBake) {
    Testing::KitScene kit(108, 240);
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / ("brimwell-no-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    BackdropRenderer::ForgetMaterialForTests();
    Engine::ShaderLibrary::SetRoot(empty.string());
    Engine::ShaderLibrary::Clear();
    BackgroundView& view = BackgroundView::Create(kit.Root(), nullptr);
    EXPECT_FALSE(BackdropRenderer::IsReady());
    int changes = 0;
    view.Changed.Add([&] { ++changes; });

    view.Show("bg_bubblegum");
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
    view.OwnerScene().DeliverAppFocus(true);
    kit.Frame();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view.Bakes(), 0);
    view.Show("bg_candy");
    EXPECT_EQ(changes, 3);

    kit.scene.DestroyAll();
    Engine::ShaderLibrary::SetRoot(Testing::ProjectAssets() + "/shaders");
    Engine::ShaderLibrary::Clear();
    BackdropRenderer::Setup(nullptr);
    EXPECT_TRUE(BackdropRenderer::IsReady());
}

}  // namespace
}  // namespace Brimwell::View
