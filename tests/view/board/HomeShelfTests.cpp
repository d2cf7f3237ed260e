/*
 * Checks a shelf of five bottles that places itself from the camera's view height and the screen's
 * safe area. ShelfScene sets the screen up first, then adds a camera and a shelf to a BottleScene.
 * Tests read the bottles' transforms and glow, or change the screen and camera and step the scene
 * to see the shelf follow. Screen size and safe area are global, so the destructor puts them back
 * for the tests that run afterwards.
 */
#include "view/board/HomeShelf.h"

#include "BottleScene.h"
#include "engine/core/Screen.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteDrawer.h"
#include "view/board/BottleView.h"

#include <gtest/gtest.h>

namespace Brimwell::View::Testing {
namespace {

using Engine::Vec3;

struct ShelfScene : BottleScene {
    Engine::Camera* camera = nullptr;
    HomeShelf* shelf = nullptr;
    ShelfScene(int width, int height, float safeBottom) {
        Engine::Screen::SetSize(width, height);
        // The rectangle is x, y, width and height, with y counted from the bottom. A 2400 high
        // screen with safeBottom 100 gives {0, 100, 1080, 2180}, which leaves 120 pixels at the
        // top.
        Engine::Screen::SetSafeArea({0, safeBottom, static_cast<float>(width), static_cast<float>(height) - safeBottom - 120});
        Engine::SceneObject& eye = scene.CreateObject("Camera");
        eye.Transform().SetLocalPosition({0, 0, -10});
        camera = &eye.Add<Engine::Camera>();
        camera->halfHeight = 6;
        shelf = &scene.CreateObject("HomeShelf").Add<HomeShelf>();
        shelf->Build(GameArt(), camera);
    }
    ~ShelfScene() {
        Engine::Screen::ClearSafeArea();
        Engine::Screen::SetSize(1080, 1920);
    }
};

TEST(HomeShelf, FiveBottlesStandAboveTheSafeAreaAndTakeNoTaps) {
    ShelfScene s(1080, 2400, 100);
    ASSERT_EQ(s.shelf->Bottles().size(), 5u);
    // The view is 12 units high, so a pixel is 12 / 2400 = 0.005 units and the inset 0.5: the base
    // is 0.5 - 6 + 0.55 = -4.95.
    const float base = 12.0f / 2400 * 100 - 6 + 0.55f;
    const float xs[] = {-2.44f, -1.22f, 0, 1.22f, 2.44f};
    for (std::size_t i = 0; i < 5; ++i) {
        const BottleView& bottle = *s.shelf->Bottles()[i];
        const Vec3 p = bottle.Transform().LocalPosition();
        EXPECT_NEAR(p.x, xs[i], 1e-5f);
        EXPECT_NEAR(p.y, base, 1e-5f);
        EXPECT_EQ(bottle.Transform().LocalScale(), (Vec3{0.92f, 0.92f, 0.92f}));
        // The point lies 1.5 units above the base, within the bottle, so a null result means that
        // no collider there can catch a tap.
        EXPECT_EQ(Engine::Physics2D::PointQuery({p.x, p.y + 1.5f}, &s.scene), nullptr);
    }
}

TEST(HomeShelf, CompleteBottlesGlowInTheirColourTheShortOneStaysWhite) {
    ShelfScene s(1080, 1920, 0);
    // The expected colour index for each bottle, with -1 for one that must not show as complete.
    const int glow[] = {0, -1, 4, -1, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const BottleView& bottle = *s.shelf->Bottles()[i];
        EXPECT_EQ(bottle.CompleteShown(), glow[i] >= 0);
        EXPECT_FALSE(bottle.CelebrationRunning());
        if (glow[i] < 0) continue;
        const Engine::Color want = GameArt()->Liquid(glow[i]);
        const Engine::Color got = bottle.Glow().color;
        // Alpha is set to 1 on both sides, so only the colour channels are compared.
        EXPECT_EQ((Engine::Color{got.r, got.g, got.b, 1}), (Engine::Color{want.r, want.g, want.b, 1}));
    }
    // Without a bottom inset the base line is 0.55 above the view's bottom edge.
    EXPECT_NEAR(s.shelf->Bottles()[0]->Transform().LocalPosition().y, -6 + 0.55f, 1e-5f);
}

TEST(HomeShelf, PlacesAgainWhenTheViewOrTheSafeAreaMovesAndBobs) {
    ShelfScene s(1080, 1920, 0);
    s.stepper.Step();
    Engine::Screen::SetSize(1080, 2400);
    s.camera->halfHeight = 7.5f;
    s.stepper.Step();
    EXPECT_NEAR(s.shelf->Bottles()[0]->Transform().LocalPosition().y, -7.5f + 0.55f, 1e-5f);
    Engine::Screen::SetSafeArea({0, 240, 1080, 2000});
    s.stepper.Step();
    // 15 / 2400 * 240 = 1.5 units of inset, so the base rises from -6.95 to -5.45.
    EXPECT_NEAR(s.shelf->Bottles()[0]->Transform().LocalPosition().y, 15.0f / 2400 * 240 - 7.5f + 0.55f, 1e-5f);
    float low = 1, high = -1;
    for (int f = 0; f < 240; ++f) {
        s.stepper.Step();
        // The bob moves the visual inside the bottle and not the bottle's own transform, so it
        // doesn't disturb the placement checked above.
        const float y = s.shelf->Bottles()[2]->Visual().Transform().LocalPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high, HomeShelf::BobHeight, 0.002f);
    EXPECT_NEAR(low, -HomeShelf::BobHeight, 0.002f);
}

TEST(HomeShelf, WithoutACameraTheBottlesAreBuiltButNotPlaced) {
    BottleScene s;
    HomeShelf& shelf = s.scene.CreateObject("HomeShelf").Add<HomeShelf>();
    shelf.Build(GameArt(), nullptr);
    ASSERT_EQ(shelf.Bottles().size(), 5u);
    EXPECT_EQ(shelf.Bottles()[4]->Transform().LocalPosition(), Vec3{});
    s.stepper.Step();
    // Setting the skin it already has must also cope without a camera and leave the bottles at the
    // origin.
    shelf.SetSkin(shelf.Bottles()[0]->SkinId());
    EXPECT_EQ(shelf.Bottles()[4]->Transform().LocalPosition(), Vec3{});
}

}  // namespace
}  // namespace Brimwell::View::Testing
