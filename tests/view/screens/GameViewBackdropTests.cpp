// Page backdrops follow the live background the view root registers: its picture and its look, at
// every re-bake, and the fallback colour without one.
#include "GameViewScene.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "game/GameServices.h"
#include "view/art/BackdropParticles.h"
#include "view/art/BackgroundView.h"
#include "view/screens/PageChrome.h"

#include <gtest/gtest.h>

namespace Brimwell::View::Testing {
namespace {

// Each test gets its own scene, whose constructor has already run the first frame, so the view
// root has registered its background before a test body begins.
class GameViewBackdropTest : public ::testing::Test {
protected:
    GameViewScene game;

    // The name becomes the page's last path part under the safe area, which is how a test can find
    // and destroy that page later.
    PageChrome::PartsPtr BuildPage(const char* name) {
        Engine::SceneObject& root = game.scene.CreateObject(name, game.Find("View/UI/SafeArea"));
        return PageChrome::Build(root, *game.view->Art(), nullptr, [] {});
    }
};

TEST_F(GameViewBackdropTest, APageShowsTheLiveBackgroundAndFollowsEveryReBake) {
    BackgroundView* live = game.view->Background();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(PageChrome::Background(), live);
    game.Frame(2);
    ASSERT_NE(live->Texture(), nullptr) << "the live background has baked";

    const PageChrome::PartsPtr page = BuildPage("Page");
    EXPECT_EQ(page->Backdrop->texture, live->Texture());
    EXPECT_EQ(page->Backdrop->color, Engine::Color::White());
    EXPECT_EQ(page->ParticlesLook, live->Look());

    Cosmetics::CosmeticService& cosmetics = game.Services().Cosmetics();
    ASSERT_TRUE(cosmetics.Grant("bg_candy", "test"));
    // The old look is noted before the selection, so the later comparison proves that the look
    // itself changed and not just the page.
    const BackgroundLook* before = live->Look();
    ASSERT_TRUE(cosmetics.Select("bg_candy"));
    game.Frame(2);
    EXPECT_NE(live->Look(), before);
    EXPECT_EQ(page->ParticlesLook, live->Look()) << "the page took the new look at the re-bake";
    EXPECT_EQ(page->Backdrop->texture, live->Texture());
}

TEST_F(GameViewBackdropTest, WithoutALiveBackgroundPagesShowTheFallbackColour) {
    game.Frame(2);
    // The page is built while the live background is registered, so the fallback seen below can
    // only come from the refresh.
    const PageChrome::PartsPtr page = BuildPage("Page");
    BackgroundView* live = game.view->Background();
    // A registration holds one subscription on Changed, so taking it away must lower the count by
    // exactly one.
    const std::size_t handlers = live->Changed.HandlerCount();
    PageChrome::SetBackground(nullptr);
    EXPECT_EQ(live->Changed.HandlerCount(), handlers - 1) << "the old view no longer refreshes the pages";
    PageChrome::RefreshAll();
    EXPECT_EQ(page->Backdrop->texture, nullptr);
    EXPECT_EQ(page->Backdrop->color, PageChrome::Fallback);
    EXPECT_EQ(page->ParticlesLook, nullptr);

    // Registering subscribes again; Bake then raises Changed, and that brings the picture back to
    // the page without a frame.
    PageChrome::SetBackground(live);
    live->Bake();
    EXPECT_EQ(page->Backdrop->texture, live->Texture()) << "registered again, the next bake reaches the page";
}

TEST_F(GameViewBackdropTest, ADestroyedPageIsForgottenAtTheNextRefresh) {
    // The view's own screens may have pages too, so the counts are compared with this starting
    // number.
    const std::size_t pages = PageChrome::PageCount();
    const PageChrome::PartsPtr kept = BuildPage("Kept");
    const PageChrome::PartsPtr gone = BuildPage("Gone");
    EXPECT_EQ(PageChrome::PageCount(), pages + 2);
    // No frame runs between Destroy and Bake, so the refresh itself has to notice that the page is
    // gone.
    game.Find("View/UI/SafeArea/Gone")->Destroy();
    game.view->Background()->Bake();
    EXPECT_EQ(PageChrome::PageCount(), pages + 1);
    EXPECT_EQ(kept->Backdrop->texture, game.view->Background()->Texture());
}

TEST(GameViewBackdropStartTest, ABackgroundViewThatIsGoneReadsAsNone) {
    GameViewScene game;
    ASSERT_NE(PageChrome::Background(), nullptr);
    // Nobody calls SetBackground(nullptr) here: the registration has to stop answering once the
    // frame has collected the view.
    game.Find("View")->Destroy();
    game.Frame();
    EXPECT_EQ(PageChrome::Background(), nullptr);
    PageChrome::RefreshAll();  // nothing to reach, nothing to crash on
}

}  // namespace
}  // namespace Brimwell::View::Testing
