/*
 * Tests the screens around a running stage: the HUD with its assist buttons and move counter, the
 * offer popup that sells assists, and the pause and stuck popups. StageScreens wires them
 * together, so a tap on the HUD or the stuck popup can be followed into the offer, the session and
 * the game state. A test starts a stage, makes real pours or changes the wallet, and then steps
 * frames to sample animations. Several checks read values straight after a call, with no frame
 * between, to show that the call itself did the work.
 */
#include "ScreenHarness.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "tests/fixtures/StageFixtures.h"
#include "view/kit/PersianNumbers.h"
#include "view/screens/HudScreen.h"
#include "view/screens/OfferPopup.h"
#include "view/screens/PausePopup.h"
#include "view/screens/StuckPopup.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Brimwell;
using namespace Brimwell::View;
using View::Testing::ScreenHarness;
using Economy::AssistStatus;
using Economy::AssistType;

namespace {

// The screens of a stage as the view root stands them up: the HUD, the offer popup above it.
struct StageScreens {
    // All four screens are added before the Connect calls, which hand one screen to another: the
    // HUD gets the offer popup, and the stuck popup gets the HUD.
    explicit StageScreens(View::Testing::HarnessOptions options = {}) : h(std::move(options)) {
        hud = &h.AddScreen<HudScreen>("Hud");
        stuck = &h.AddScreen<StuckPopup>("Stuck");
        pause = &h.AddScreen<PausePopup>("Pause");
        offer = &h.AddScreen<OfferPopup>("Offer");
        hud->Connect(offer);
        stuck->Connect(hud);
    }

    // Binds the session before showing, so the HUD has a play to read when it appears. It can be
    // called again on the same screens to move to another stage, as some tests do.
    std::shared_ptr<Gameplay::PuzzleSession> Play(int stageId) {
        auto play = h.StartStage(stageId);
        hud->Bind(play);
        hud->SetVisible(true);
        h.Frame();
        return play;
    }

    ScreenHarness h;
    HudScreen* hud = nullptr;
    StuckPopup* stuck = nullptr;
    PausePopup* pause = nullptr;
    OfferPopup* offer = nullptr;
};

// For a turn about z alone, the quaternion holds the sine and cosine of half the angle in z and w,
// hence the doubling. At 90 degrees both are about 0.707, atan2 gives 45 degrees, and twice that
// is 90.
float ZAngle(const Engine::Transform& t) {
    const Engine::Quat q = t.LocalRotation();
    return 2 * std::atan2(q.z, q.w) * 180 / 3.14159265f;
}

// Frames until the transform tilts; the largest tilt seen over `frames`.
float LargestTilt(ScreenHarness& h, const Engine::Transform& t, int frames = 20) {
    // Both directions count, since the absolute angle is kept. All the frames are run even after a
    // tilt is seen, so the call also moves simulated time on.
    float most = 0;
    for (int i = 0; i < frames; ++i) {
        h.Frame();
        most = std::max(most, std::fabs(ZAngle(t)));
    }
    return most;
}

Puzzle::StageDefinition LimitOf20() {
    Puzzle::StageDefinition stage = Fixtures::MoveLimitStage();
    // Relies on the fixture stage already having modifiers; only its limit is replaced.
    stage.modifiers->moveLimit = 20;
    return stage;
}

// Shuffles the top of container 3 between the two empty bottles without solving anything.
void ShuffleMoves(Gameplay::PuzzleSession& play, int count) {
    // The first pour goes from 3 to 4, then odd steps go from 4 to 5 and even steps back. A count
    // of 3 gives 3 to 4, 4 to 5, 5 to 4. One move is made even for a count below 1.
    ASSERT_TRUE(play.TryMove(3, 4));
    for (int i = 1; i < count; ++i) ASSERT_TRUE(i % 2 ? play.TryMove(4, 5) : play.TryMove(5, 4)) << i;
}

}  // namespace

TEST(Hud, NoExtraBottleStageShowsTheSignDimsTheButtonAndWobblesOnTap) {
    StageScreens s;
    s.Play(10);
    EXPECT_TRUE(s.hud->NoBottleShown());
    EXPECT_FALSE(s.h.Find("UI/SafeArea/Hud/AddBottle/Badge")->IsActiveSelf());
    // The pointer is kept and read again after the second Play, because the HUD rebinds the same
    // button and does not build a new one.
    auto* image = s.hud->AddBottleButton()->Object().Get<Engine::UiImage>();
    EXPECT_EQ(image->color, HudScreen::DimTint);
    EXPECT_EQ(s.hud->StageText(), PersianNumbers::Format(10));

    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Hud/AddBottle"));
    EXPECT_FALSE(s.offer->IsShown());
    EXPECT_GT(LargestTilt(s.h, s.hud->AddBottleButton()->Transform()), 3.0f);
    // The wobble must settle on exactly zero, not merely close to it.
    s.h.Seconds(0.4f);
    EXPECT_EQ(ZAngle(s.hud->AddBottleButton()->Transform()), 0.0f);

    // A stage that offers bottles shows the price instead, undimmed.
    s.Play(1);
    EXPECT_FALSE(s.hud->NoBottleShown());
    EXPECT_TRUE(s.h.Find("UI/SafeArea/Hud/AddBottle/Badge")->IsActiveSelf());
    EXPECT_EQ(s.hud->BottleBadgeText(), PersianNumbers::Format(250));
    EXPECT_EQ(image->color, Engine::Color::White());
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Hud/AddBottle"));
    EXPECT_TRUE(s.offer->IsShown());
    EXPECT_EQ(s.offer->Type(), AssistType::ExtraBottle);
}

TEST(Hud, LowMovesBeatAndBoughtMovesFlashThePill) {
    View::Testing::HarnessOptions options;
    options.stages[9] = LimitOf20();
    StageScreens s(std::move(options));
    auto play = s.Play(9);
    // A stage with a move limit adds the moves bar to the space taken at the top.
    EXPECT_EQ(s.hud->TopInset(), HudScreen::TopBarHeight + HudScreen::MovesBarHeight);
    ASSERT_TRUE(s.hud->MovesText().has_value());
    EXPECT_EQ(*s.hud->MovesText(), PersianNumbers::Format(20));

    // 17 of the 20 moves are used, which leaves the 3 expected below and puts the counter in its
    // low state.
    ShuffleMoves(*play, 17);
    s.h.Frame();
    EXPECT_EQ(*s.hud->MovesText(), "۳");
    EXPECT_EQ(s.hud->MovesLabel()->color, HudScreen::LowMoves);
    float largest = 0;
    // The beat is sampled over many frames because a single frame could fall between beats.
    for (int i = 0; i < 40; ++i) {
        s.h.Frame();
        largest = std::max(largest, s.hud->MovesPill()->Transform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.03f);

    // Makes sure the coins button in the offer can be paid.
    s.h.services->Wallet().Add(500, "test");
    s.hud->BuyMoves(s.hud->UndoButton());
    ASSERT_TRUE(s.offer->IsShown());
    EXPECT_EQ(s.offer->Type(), AssistType::ExtraMoves);
    s.h.Seconds(0.4f);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Offer/Panel/Coins"));
    EXPECT_FALSE(s.offer->IsShown());
    // The 3 moves left plus the 5 bought make 8, which is no longer low, so the label turns white
    // again.
    EXPECT_EQ(*s.hud->MovesText(), "۸");
    EXPECT_EQ(s.hud->MovesLabel()->color, Engine::Color::White());
    // Reset so that a peak from the earlier beat cannot pass for the flash.
    largest = 0;
    for (int i = 0; i < 20; ++i) {
        s.h.Frame();
        largest = std::max(largest, s.hud->MovesPill()->Transform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f);  // the flash, above the beat's 1.06
    s.h.Seconds(0.5f);
    // With 8 moves left the beat has stopped as well, so the pill rests at exactly 1.
    EXPECT_EQ(s.hud->MovesPill()->Transform().LocalScale().x, 1.0f);
}

TEST(Hud, UndoIsFreeWhileFreeUndosLastThenGoesThroughTheOffer) {
    StageScreens s;
    auto play = s.Play(1);
    EXPECT_EQ(s.hud->UndoButton()->Object().Get<Engine::UiImage>()->color, HudScreen::DimTint);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Hud/Undo"));  // nothing to undo: a wobble, no offer
    EXPECT_FALSE(s.offer->IsShown());
    EXPECT_GT(LargestTilt(s.h, s.hud->UndoButton()->Transform()), 3.0f);

    // Taken from the session, so the loop follows whatever number of free undos the stage gives.
    const int free = play->UndosRemaining();
    ASSERT_GT(free, 0);
    for (int i = 0; i < free; ++i) {
        ASSERT_TRUE(s.h.PlayStoredMove());
        // Read before the tap, so it still counts the undo about to be used. With 3 free undos the
        // badge would read 3, 2, 1 and then change to the price.
        EXPECT_EQ(s.hud->UndoBadgeText(), PersianNumbers::Format(free - i));
        ASSERT_TRUE(s.h.Tap("UI/SafeArea/Hud/Undo"));
        // Each undo returns the board to its start, which lets the same stored move be played in
        // every round.
        EXPECT_EQ(play->MoveCount(), 0);
        EXPECT_FALSE(s.offer->IsShown());
    }
    EXPECT_EQ(s.hud->UndoBadgeText(), PersianNumbers::Format(100));
    ASSERT_TRUE(s.h.PlayStoredMove());
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Hud/Undo"));
    EXPECT_TRUE(s.offer->IsShown());
    EXPECT_EQ(s.offer->Type(), AssistType::Undo);
    // Opening the offer must not undo anything yet; the move stays until the player pays.
    EXPECT_EQ(play->MoveCount(), 1);

    // No second offer while one is open; none at all while paused.
    const auto ticket = s.offer->CurrentTicket();
    s.hud->Undo(s.hud->UndoButton());
    // A newly opened offer would carry another ticket, so an equal one shows that the first is
    // still in place.
    EXPECT_EQ(s.offer->CurrentTicket(), ticket);
    // Closed before pausing, so that the open offer cannot be the reason the next undo is refused.
    s.offer->Close();
    s.h.services->Flow().Pause();
    s.hud->Undo(s.hud->UndoButton());
    EXPECT_FALSE(s.offer->IsShown());
}

TEST(Hud, HidingMidAnimationLeavesEveryButtonStraightAndUnscaled) {
    StageScreens s;
    s.Play(10);
    // Starts three separate animations, on the bottle button, the hint button and the coin
    // counter, and five frames leave them under way.
    s.hud->Report(AssistStatus::LimitReached, s.hud->AddBottleButton());
    s.hud->Suggest(s.hud->HintButton());
    s.hud->FlashCoins();
    s.h.Frame(5);
    s.hud->SetVisible(false);
    // No frame runs after hiding, so the hide call itself must reset the transforms.
    EXPECT_EQ(ZAngle(s.hud->AddBottleButton()->Transform()), 0.0f);
    EXPECT_EQ(s.hud->HintButton()->Transform().LocalScale().x, 1.0f);
    EXPECT_EQ(s.hud->CoinCounter()->Transform().LocalScale().x, 1.0f);

    // A balance change while hidden is picked up on the next showing.
    s.h.services->Wallet().Add(77, "test");
    s.hud->SetVisible(true);
    EXPECT_EQ(s.hud->CoinsText(), PersianNumbers::FormatGrouped(s.h.services->Wallet().Balance()));
}

TEST(PausePopup, ResumeReturnsToPlayingAndHomeEndsTheStageAsQuit) {
    StageScreens s;
    s.Play(1);
    s.h.services->Flow().Pause();
    s.pause->SetVisible(true);
    s.h.Seconds(0.4f);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Pause/Panel/Resume"));
    EXPECT_EQ(s.h.services->States().Current(), Core::GameState::Playing);

    int settings = 0;
    s.pause->SettingsRequested.Add([&] { ++settings; });
    s.h.services->Flow().Pause();
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Pause/Panel/Settings"));
    EXPECT_EQ(settings, 1);
    // Asking for settings must leave the game paused; only Resume and Home change the state.
    EXPECT_EQ(s.h.services->States().Current(), Core::GameState::Paused);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Pause/Panel/Home"));
    EXPECT_EQ(s.h.services->States().Current(), Core::GameState::Home);
    const auto* failed = s.h.fixture.analytics->Last("stage_failed");
    // Each pointer is checked fatally before the next line follows it.
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(failed->Find("reason"), nullptr);
    EXPECT_EQ(failed->Find("reason")->AsText(), "quit");
    EXPECT_EQ(s.h.services->Flow().Session(), nullptr);
}

TEST(StuckPopup, OffersMovesWhenOutOfMovesElseABottleAndActsThroughTheHud) {
    View::Testing::HarnessOptions options;
    options.stages[9] = LimitOf20();
    options.config = Core::GameConfig::CreateDefault();
    // Twelve differs from the 5 moves sold under the default setup in the HUD test, so the label
    // must take its number from the config.
    options.config->assistance.extraMovesCount = 12;
    StageScreens s(std::move(options));
    auto play = s.Play(9);
    // Uses up the limit of 20 exactly, which ends the play as failed before the popup is shown.
    ShuffleMoves(*play, 20);
    ASSERT_TRUE(play->IsOutOfMoves());
    EXPECT_EQ(s.h.services->States().Current(), Core::GameState::StageFailed);
    s.stuck->SetVisible(true);
    EXPECT_TRUE(s.stuck->MovesButton()->Object().IsActiveSelf());
    EXPECT_FALSE(s.stuck->AddBottleButton()->Object().IsActiveSelf());
    EXPECT_EQ(s.stuck->MovesCountText(), "+" + PersianNumbers::Format(12));
    // Read right after showing, with no frame run, so the panel must start small at once and not
    // flash at full size.
    EXPECT_LT(s.stuck->PanelNode()->Transform().LocalScale().x, 0.75f);  // popping in
    s.h.Seconds(0.4f);
    EXPECT_EQ(s.stuck->PanelNode()->Transform().LocalScale().x, 1.0f);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Stuck/Panel/Moves"));
    EXPECT_TRUE(s.offer->IsShown());
    EXPECT_EQ(s.offer->Type(), AssistType::ExtraMoves);
    // Closed without buying, so the next part starts with no offer open and can check that none
    // appears.
    s.offer->Close();
    s.stuck->SetVisible(false);

    // A play with moves left: the bottle variant; on a stage without bottles the HUD refuses and
    // the stuck popup's own button wobbles.
    s.Play(10);
    s.stuck->SetVisible(true);
    EXPECT_FALSE(s.stuck->MovesButton()->Object().IsActiveSelf());
    EXPECT_TRUE(s.stuck->AddBottleButton()->Object().IsActiveSelf());
    s.h.Seconds(0.4f);
    ASSERT_TRUE(s.h.Tap("UI/SafeArea/Stuck/Panel/AddBottle"));
    EXPECT_FALSE(s.offer->IsShown());
    EXPECT_GT(LargestTilt(s.h, s.stuck->AddBottleButton()->Transform()), 3.0f);
    // The refusal has to show on the button that was pressed. The HUD's own bottle button stays
    // straight, because the popup passes its own button along.
    EXPECT_EQ(ZAngle(s.hud->AddBottleButton()->Transform()), 0.0f);

    // Without a session: the bottle variant.
    s.stuck->SetVisible(false);
    // Ends the session first, so the popup must choose a variant with no play to ask about moves.
    s.h.services->Flow().ExitStage(Core::GameState::Home);
    s.stuck->SetVisible(true);
    EXPECT_TRUE(s.stuck->AddBottleButton()->Object().IsActiveSelf());
}
