/*
 * Checks the parts that screens share: building and showing, dialogs with their back-key entry,
 * the pop-in, page chrome and the coin counter. Three small screens stand in for real ones;
 * CountingScreen counts its hooks, PanelDialog uses the centred panel style and PageDialog the
 * full-page style. AddScreen sets a screen up and builds it while still hidden, after which the
 * tests show it, advance time and tap through the harness. PageChrome keeps a static list of
 * pages, so the test that counts them resets it first and last.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/CoinCounterLabel.h"
#include "view/screens/DialogView.h"
#include "view/screens/HudScreen.h"
#include "view/screens/PageChrome.h"
#include "../ViewTestDevice.h"

#include <gtest/gtest.h>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;
namespace VT = Brimwell::View::Testing;

namespace {

// Draws nothing itself, so it also serves as an empty parent for the pop-in test.
class CountingScreen final : public ScreenView {
public:
    int builds = 0;
    int shown = 0;

protected:
    void Build() override { ++builds; }
    void OnShown() override { ++shown; }
};

class PanelDialog final : public DialogView {
public:
    // Counts the overridden hook apart from the Closed event, since a close must reach both
    // exactly once.
    int closedHooks = 0;
    std::string_view DialogId() const override { return "test_dialog"; }

protected:
    void Build() override { BuildPanel({700, 500}, 20, Art()->stuckTitle); }
    void OnClosed() override { ++closedHooks; }
};

// The title stays null in these tests, so the page is built without a title sprite. The pill is
// stored during Build and can therefore be used as soon as AddScreen returns, before the page is
// opened.
class PageDialog final : public DialogView {
public:
    std::shared_ptr<Engine::Sprite> title;
    std::string_view DialogId() const override { return "test_page"; }
    Engine::RectNode* Pill() const { return pill_; }

protected:
    void Build() override {
        BuildPage(title);
        pill_ = AddCoinCounter({});
    }

private:
    Engine::RectNode* pill_ = nullptr;
};

float ScaleOf(const Engine::RectNode& node) { return node.Transform().LocalScale().x; }

}  // namespace

// Building belongs to setup and happens once, while OnShown follows each change from hidden to
// shown. Asking a visible screen to show again changes nothing.
TEST(ScreenFramework, SetupBuildsOnceAndShowingRunsOnShownOncePerShow) {
    ScreenHarness h;
    auto& screen = h.AddScreen<CountingScreen>("Counting");
    EXPECT_EQ(screen.builds, 1);
    EXPECT_FALSE(screen.IsShown());
    EXPECT_FALSE(screen.Object().IsActiveSelf());
    EXPECT_EQ(screen.Services(), h.services);

    screen.SetVisible(true);
    screen.SetVisible(true);
    EXPECT_EQ(screen.shown, 1);
    EXPECT_TRUE(screen.Object().IsActiveSelf());
    screen.SetVisible(false);
    EXPECT_FALSE(screen.Object().IsActiveSelf());
    screen.SetVisible(true);
    EXPECT_EQ(screen.shown, 2);
    EXPECT_EQ(screen.builds, 1);
}

// The dialog can be closed by code, the back key, the close button or the dimmer. Each way has to
// remove the navigator's entry and raise Closed a single time; closing a hidden dialog does
// neither.
TEST(ScreenFramework, DialogRegistersOnceAndEveryCloseRaisesClosedOnce) {
    ScreenHarness h;
    auto& dialog = h.AddScreen<PanelDialog>("Dialog");
    int closed = 0;
    dialog.Closed.Add([&] { ++closed; });
    auto& back = h.services->Back();

    dialog.Close();  // hidden: nothing at all
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(dialog.closedHooks, 0);

    dialog.Open();
    // The second Open adds no entry, so the one Close below is enough to empty the navigator.
    dialog.Open();
    EXPECT_EQ(back.OpenDialogCount(), 1);
    dialog.Close();
    EXPECT_EQ(back.OpenDialogCount(), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialog.closedHooks, 1);

    // The back key: the navigator pops the entry and the dialog hides without touching it again.
    dialog.Open();
    h.Frame();
    EXPECT_EQ(h.Back(), Core::BackAction::CloseDialog);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(back.OpenDialogCount(), 0);
    EXPECT_EQ(closed, 2);

    // The close button and a tap on the dimmer, through the event system.
    dialog.Open();
    // Waits for the pop-in, so that the button has its full size when tapped.
    h.Seconds(0.5f);
    ASSERT_TRUE(h.Tap("UI/SafeArea/Dialog/Panel/Close"));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(closed, 3);
    dialog.Open();
    h.Seconds(0.5f);
    h.TapPixel(h.ui.Pixel(0, 850));  // above the panel, on the dimmer
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(closed, 4);
    EXPECT_EQ(back.OpenDialogCount(), 0);

    // A tap on the panel itself does not reach the dimmer.
    dialog.Open();
    h.Seconds(0.5f);
    // The panel is 700 by 500 around (0, 20), so it covers x from -350 to 350 and y from -230 to
    // 270. This point lies inside it and clear of the close button.
    h.TapPixel(h.ui.Pixel(-200, 0));
    EXPECT_TRUE(dialog.IsShown());
}

TEST(ScreenFramework, PanelStyleLayout) {
    ScreenHarness h;
    auto& dialog = h.AddScreen<PanelDialog>("Dialog");
    ASSERT_NE(dialog.Panel(), nullptr);
    EXPECT_EQ(dialog.Panel()->AnchoredPosition(), (Engine::Vec2{0, 20}));
    EXPECT_EQ(dialog.Panel()->Size(), (Engine::Vec2{700, 500}));
    EXPECT_NE(h.Find("UI/SafeArea/Dialog/Dimmer"), nullptr);
    auto* title = h.Find("UI/SafeArea/Dialog/Panel/Title");
    ASSERT_NE(title, nullptr);
    // Offsets follow from the panel's half size of 350 by 250: the title sits 20 below the top
    // edge (250 - 20), and the close button 40 in from the right and top edges (310, 210).
    EXPECT_EQ(title->Get<Engine::RectNode>()->AnchoredPosition(), (Engine::Vec2{0, 230}));
    EXPECT_EQ(dialog.CloseButton()->Object().Get<Engine::RectNode>()->AnchoredPosition(), (Engine::Vec2{310, 210}));
    EXPECT_FALSE(dialog.IsPage());
}

// A pop-in keeps its panel at zero during the delay, swells it from about 0.7 past full size and
// ends at exactly 1. The screen counts as unsettled until that end.
TEST(ScreenFramework, PopInHoldsScaleZeroThroughItsDelayAndEndsAtOne) {
    ScreenHarness h;
    auto& screen = h.AddScreen<CountingScreen>("Pop");
    screen.SetVisible(true);
    Engine::RectNode& panel = Ui::Place(Ui::Node("Panel", &screen.Object()), Ui::Center, {0, 0}, {100, 100});

    EXPECT_TRUE(screen.IsSettled());
    // The routine's first step runs inside StartRoutine, so the panel is at zero before any frame
    // could draw it at full size.
    screen.StartRoutine(screen.PopIn(panel, 0.5f));
    EXPECT_EQ(ScaleOf(panel), 0.0f);
    h.Frame(29);  // 0.483 s
    EXPECT_EQ(ScaleOf(panel), 0.0f);
    // Brings the total to 32 frames, 0.533 s, just past the 0.5 s delay.
    h.Frame(3);
    EXPECT_GT(ScaleOf(panel), 0.69f);
    EXPECT_FALSE(screen.IsSettled()) << "settled while its panel still swells";
    h.Seconds(0.4f);
    EXPECT_EQ(ScaleOf(panel), 1.0f);
    EXPECT_TRUE(screen.IsSettled());

    // A pop-in cut short by hiding the screen leaves it settled the next time it shows.
    screen.StartRoutine(screen.PopIn(panel, 0));
    h.Frame(3);
    // Hiding stops the routine before it can report its end. The screen stays unsettled while
    // hidden, and it is the next showing that clears this; otherwise it would never settle again.
    screen.SetVisible(false);
    EXPECT_FALSE(screen.IsSettled());
    screen.SetVisible(true);
    EXPECT_TRUE(screen.IsSettled());

    screen.StartRoutine(screen.PopIn(panel, 0));
    h.Frame();
    EXPECT_GE(ScaleOf(panel), 0.7f);  // no delay: the swell starts at once
    float peak = 0;
    // Looks at each of 25 frames, about 0.42 s, because the overshoot lasts too briefly to be
    // caught by a single check.
    for (int i = 0; i < 25; ++i) {
        h.Frame();
        peak = std::max(peak, ScaleOf(panel));
    }
    EXPECT_GT(peak, 1.0f);  // the back-ease overshoot
    EXPECT_EQ(ScaleOf(panel), 1.0f);
}

TEST(ScreenFramework, PageStyleSlidesInAndFitsItsTitleBesideTheCoinCounter) {
    ScreenHarness h;
    PageChrome::ResetStatics();
    auto& page = h.AddScreen<PageDialog>("WidePage");
    (void)page;
    // A page joins the list when it is built, even though it has not been shown.
    EXPECT_EQ(PageChrome::PageCount(), 1u);

    // Titles fit: wide ones shrink to 360 next to the pill (a gap before its "+"), narrow ones keep their size.
    Engine::RectNode& root = Ui::Fill("Loose", &h.SafeArea());
    auto wide = PageChrome::Build(root.Object(), *h.art, VT::BlankSprite(1200, 300, 100), {});
    PageChrome::AddCoinCounter(*wide, root.Object(), *h.art, h.services, {});
    // The 1200 by 300 title is scaled by 360 / 1200 = 0.3, which gives a height of 90 and keeps
    // its proportions.
    EXPECT_EQ(wide->Title->Node().Size(), (Engine::Vec2{360, 90}));
    auto narrow = PageChrome::Build(root.Object(), *h.art, VT::BlankSprite(300, 100, 100), {});
    PageChrome::AddCoinCounter(*narrow, root.Object(), *h.art, h.services, {});
    EXPECT_EQ(narrow->Title->Node().Size(), (Engine::Vec2{300, 100}));
    EXPECT_EQ(wide->Backdrop->color, PageChrome::Fallback);

    // A destroyed page leaves the list at the next refresh.
    EXPECT_EQ(PageChrome::PageCount(), 3u);
    wide->Backdrop->Object().Destroy();
    PageChrome::RefreshAll();
    EXPECT_EQ(PageChrome::PageCount(), 2u);

    auto& shown = h.AddScreen<PageDialog>("Page");
    ASSERT_TRUE(shown.IsPage());
    shown.Open();
    auto* group = shown.Object().Get<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Checked right after Open, before any frame: the page starts left of its place and mostly
    // transparent, and 0.3 s later it is at rest and opaque.
    EXPECT_LT(group->alpha, 0.5f);
    EXPECT_LT(shown.Panel()->AnchoredPosition().x, -30.0f);
    h.Seconds(0.3f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(shown.Panel()->AnchoredPosition(), (Engine::Vec2{0, 0}));
    // A page has no separate close button; its back button takes that role.
    EXPECT_EQ(shown.CloseButton(), shown.Page()->Back.Get());
    ASSERT_TRUE(h.Tap("UI/SafeArea/Page/Back"));
    EXPECT_FALSE(shown.IsShown());
    PageChrome::ResetStatics();
}

// The label listens to the wallet between Open and Close. Opening reads the current balance, which
// makes up for changes missed while it was hidden.
TEST(ScreenFramework, CoinCounterFollowsTheWalletOnlyWhileShown) {
    ScreenHarness h;
    auto& page = h.AddScreen<PageDialog>("Page");
    auto* amount = page.Pill()->Object().FindChild("Amount")->Get<Engine::Label>();
    auto* label = page.Pill()->Object().Get<CoinCounterLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->IsListening());

    auto& wallet = h.services->Wallet();
    // Adds the difference, so the balance is exactly 1234567 whatever the harness started with.
    wallet.Add(1234567 - wallet.Balance(), "test");
    page.Open();
    EXPECT_TRUE(label->IsListening());
    EXPECT_EQ(amount->text, PersianNumbers::FormatGrouped(1234567));
    // A seven-digit amount has to fit the pill, with half a unit allowed for rounding.
    EXPECT_LE(amount->PreferredWidth(), HudScreen::CoinTextWidth + 0.5f);
    h.services->Wallet().Add(10, "test");
    EXPECT_EQ(amount->text, PersianNumbers::FormatGrouped(1234577));
    page.Close();
    EXPECT_FALSE(label->IsListening());
    // The wallet now holds 1234582, but the closed page keeps showing 1234577 until it is opened
    // again.
    h.services->Wallet().Add(5, "test");
    EXPECT_EQ(amount->text, PersianNumbers::FormatGrouped(1234577));
    page.Open();
    EXPECT_EQ(amount->text, PersianNumbers::FormatGrouped(1234582));
}

TEST(ScreenFramework, CoinPillLayout) {
    ScreenHarness h;
    Engine::RectNode& root = Ui::Fill("Pills", &h.SafeArea());
    Engine::Label* amount = nullptr;
    Engine::Button& left = HudScreen::CoinCounterButton(root.Object(), *h.art, {}, amount, true);
    auto* rect = left.Object().Get<Engine::RectNode>();
    EXPECT_EQ(rect->AnchorMin(), Ui::TopLeft);
    EXPECT_EQ(rect->AnchoredPosition(), (Engine::Vec2{175, -112}));
    EXPECT_EQ(rect->Size(), (Engine::Vec2{300, 128}));
    const float coinW = Ui::NativeSize(h.art->coin).x, plusW = Ui::NativeSize(h.art->plusButton).x;
    // The amount is centred between the plus's right edge and the coin's left edge. If both
    // sprites were 100 wide, those edges would be -128 + 41 = -87 and 112 - 45 = 67, and the
    // middle -10.
    const float expected = ((-128 + 0.82f * plusW / 2) + (112 - 0.9f * coinW / 2)) / 2;
    EXPECT_NEAR(amount->Node().AnchoredPosition().x, expected, 1e-3f);
    EXPECT_EQ(amount->FontSize(), HudScreen::CoinFontSize);
    // Overwrites amount with the second pill's label, so checks on the first pill's text have to
    // come before this call.
    Engine::Button& right = HudScreen::CoinCounterButton(root.Object(), *h.art, {}, amount, false);
    EXPECT_EQ(right.Object().Get<Engine::RectNode>()->AnchoredPosition(), (Engine::Vec2{-175, -112}));
}
