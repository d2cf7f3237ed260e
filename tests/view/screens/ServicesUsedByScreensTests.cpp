// What the screens read and call of the puzzle rules and the game services, line by line, against a
// container built as the game builds it: if a name, a type or a rule the screens rely on drifts, this
// program stops building or these checks fail here rather than on a screen.
#include "game/GameServices.h"
#include "game/cosmetics/CosmeticContent.h"
#include "game/cosmetics/CosmeticNames.h"
#include "game/flow/StageOutcome.h"
#include "game/hints/AsyncHintRunner.h"
#include "game/progression/StageNode.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "puzzle/Move.h"
#include "puzzle/StageRuleFlags.h"
#include "tests/fixtures/StageFixtures.h"
#include "tests/game/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>
#include <vector>

using namespace Brimwell;
using Economy::AssistPayment;
using Economy::AssistStatus;
using Economy::AssistType;

namespace {

// The fixture is declared before the services because their initialiser calls fixture.Build(), and
// members are initialised in declaration order. Destruction runs the other way, so the services go
// while the fixture they were built from still exists. Booting in the constructor lets each test
// begin at the Home state.
struct Built {
    Brimwell::Testing::ServicesFixture fixture;
    std::unique_ptr<Core::GameServices> services = fixture.Build();
    Built() { services->Flow().Boot(); }
};

}  // namespace

TEST(ServicesUsedByScreens, PuzzleRules) {
    using F = Puzzle::StageRuleFlags;
    // Each value after None is a distinct power of two, so rules combine into one mask without
    // overlapping: MoveLimit with Bombs is 8 + 128 = 136. Renumbering a flag would change the
    // meaning of a combined value.
    const std::pair<F, int> flags[] = {{F::None, 0},          {F::HiddenLayers, 1}, {F::FrozenBottles, 2}, {F::LockedBottles, 4},
                                       {F::MoveLimit, 8},     {F::ColorCaps, 16},   {F::NarrowNecks, 32},  {F::Stones, 64},
                                       {F::Bombs, 128},       {F::Tight, 256}};
    for (const auto& [flag, value] : flags) EXPECT_EQ(static_cast<int>(flag), value);

    const auto bombs = Fixtures::BombsStage();
    const auto rules = bombs.GetRules();
    EXPECT_EQ(bombs.id, 8);
    // The flags the rules object reports must equal the mask held in the stage record; the two are
    // separate reads of the same fact.
    EXPECT_EQ(rules->Flags(), bombs.specialRules);
    EXPECT_EQ(rules->MaxBomb(), 3);
    EXPECT_EQ(rules->BombMoves(0), 3);
    EXPECT_EQ(rules->BombMoves(99), 0);  // beyond the rules: none
    // Colours use -1 for "none" because 0 is a real colour, as the locked stage below shows. Move
    // counts use 0 for "none" instead, so the two kinds of lookup need different tests.
    EXPECT_EQ(rules->CapColor(99), -1);
    EXPECT_EQ(rules->LockColor(99), -1);
    EXPECT_EQ(rules->FrozenMoves(99), 0);
    EXPECT_EQ(Fixtures::CappedStage().GetRules()->CapColor(4), 1);
    EXPECT_EQ(Fixtures::LockedStage().GetRules()->LockColor(1), 0);
    EXPECT_EQ(Fixtures::FrozenStage().GetRules()->FrozenMoves(4), 3);
    EXPECT_EQ(Fixtures::MoveLimitStage().GetRules()->MoveLimit(), 9);
    // A stage without a limit may report zero or a negative number, so only a value above zero
    // counts as a limit.
    EXPECT_LE(Fixtures::PlainStage().GetRules()->MoveLimit(), 0);
}

TEST(ServicesUsedByScreens, FlowStatesBackAndSession) {
    Built b;
    auto& s = *b.services;
    EXPECT_EQ(s.States().Current(), Core::GameState::Home);
    EXPECT_TRUE(s.States().CanTransition(Core::GameState::StageSelection));
    int started = 0, ended = 0;
    s.Flow().SessionStarted.Add([&](const auto&) { ++started; });
    s.Flow().SessionEnded.Add([&](const auto&) { ++ended; });
    // The refused start must also stay silent: started is still expected to be 1 after the
    // successful start that follows, so this call may not raise SessionStarted.
    EXPECT_FALSE(s.Flow().StartStage(5, false));  // locked
    ASSERT_TRUE(s.Flow().StartStage(1, false));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(s.States().Current(), Core::GameState::Playing);
    const auto play = s.Flow().Session();
    ASSERT_NE(play, nullptr);
    const Puzzle::IBoardView& board = play->Board();
    EXPECT_EQ(board.ContainerCount(), 5);
    EXPECT_FALSE(play->HasMoveLimit());
    // Without a limit the count is the largest int, not zero, so a screen has to ask
    // HasMoveLimit() before it displays the number or does arithmetic with it.
    EXPECT_EQ(play->MovesLeft(), std::numeric_limits<int>::max());
    EXPECT_FALSE(play->CanUndo());
    EXPECT_TRUE(play->CanAddExtraBottle());
    EXPECT_EQ(play->SelectedContainer(), -1);
    EXPECT_TRUE(play->IsOnStoredSolution());
    const Puzzle::Move first = play->NextStoredSolutionMove();
    // A move is two taps: the first only selects the source, the second pours and makes undo
    // available.
    play->Tap(first.From);
    EXPECT_EQ(play->SelectedContainer(), first.From);
    play->Tap(first.To);
    EXPECT_EQ(play->TotalPours(), 1);
    EXPECT_TRUE(play->CanUndo());
    EXPECT_FALSE(play->IsStuck());
    EXPECT_FALSE(play->IsOutOfMoves());

    // The back key: a registered popup first, then the state's rule.
    auto& back = s.Back();
    // An empty dialog name is refused with an exception.
    EXPECT_THROW(back.PushDialog("", {}), std::exception);
    int closes = 0;
    // Names need not be unique. With two entries called "a", RemoveDialog takes away one without
    // running its callback, and the back press then closes the other, which is why closes ends at
    // 1 and not 2. Once the list is empty, the next back press falls through to the Playing
    // state's own rule and pauses.
    back.PushDialog("a", [&] { ++closes; });
    back.PushDialog("a", [&] { ++closes; });
    EXPECT_EQ(back.OpenDialogCount(), 2);
    EXPECT_TRUE(back.RemoveDialog("a"));
    EXPECT_FALSE(back.RemoveDialog("b"));
    EXPECT_EQ(s.Flow().HandleBack(), Core::BackAction::CloseDialog);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(s.Flow().HandleBack(), Core::BackAction::Pause);
    EXPECT_TRUE(play->IsPaused());
    s.Flow().Resume();
    EXPECT_EQ(s.States().Current(), Core::GameState::Playing);
    // Restart resets the existing session instead of replacing it: the pointer taken before the
    // restart reads zero moves and is the one played to completion below.
    s.Flow().Restart();
    EXPECT_EQ(play->MoveCount(), 0);
    EXPECT_EQ(s.Flow().ResumableStageId(), 1);  // the interrupted play's snapshot

    int lastOutcomeStage = 0;
    // The handler runs during the winning move, so the captured stage number is already set when
    // the solution helper returns.
    s.Flow().StageCompleted.Add([&](const Core::StageOutcome& o) { lastOutcomeStage = o.StageId; });
    Brimwell::Testing::PlayStoredSolution(play);
    EXPECT_EQ(s.States().Current(), Core::GameState::StageCompleted);
    ASSERT_NE(s.Flow().LastOutcome(), nullptr);
    const Core::StageOutcome& outcome = *s.Flow().LastOutcome();
    EXPECT_EQ(outcome.StageId, 1);
    EXPECT_EQ(lastOutcomeStage, 1);
    EXPECT_GE(outcome.Stars, 1);
    EXPECT_GT(outcome.Coins, 0);
    // Checked while compiling. decltype on a member gives its declared type, so the const of the
    // outcome reference does not enter the comparison.
    static_assert(std::is_same_v<decltype(outcome.Achievements), std::vector<Achievements::AchievementDefinition>>);
    static_assert(std::is_same_v<decltype(outcome.Cosmetics), std::vector<Cosmetics::CosmeticDefinition>>);
    int continued = 0;
    // With no interstitial to show, the continuation is called before ContinueFromResult returns,
    // so it can be counted on the next line.
    b.fixture.ads->InterstitialAvailable = false;
    s.Flow().ContinueFromResult([&] { ++continued; });
    EXPECT_EQ(continued, 1);

    // Stage 2 is startable only because completing stage 1 has unlocked it.
    ASSERT_TRUE(s.Flow().StartStage(2, false));
    s.Flow().ExitStage(Core::GameState::Home);
    EXPECT_GE(ended, 1);
    EXPECT_EQ(s.States().Current(), Core::GameState::Home);
    // Leaving a running stage is recorded as a failure, told apart from other failures by its
    // reason.
    EXPECT_EQ(b.fixture.analytics->Last("stage_failed")->Find("reason")->AsText(), "quit");
    EXPECT_EQ(s.Flow().ResumableStageId(), 0);  // quitting drops the snapshot
}

TEST(ServicesUsedByScreens, AssistsAndCoins) {
    Built b;
    auto& s = *b.services;
    ASSERT_TRUE(s.Flow().StartStage(1, false));
    const auto play = s.Flow().Session();
    const auto& config = s.Assistance().Config();
    EXPECT_EQ(config.undoCoinCost, 100);
    EXPECT_EQ(config.hintCoinCost, 100);
    EXPECT_EQ(config.extraBottleCoinCost, 250);
    EXPECT_EQ(config.extraMovesCoinCost, 100);
    EXPECT_EQ(config.extraMovesCount, 5);
    EXPECT_TRUE(config.undoAdEnabled && config.hintAdEnabled && config.extraBottleAdEnabled && config.extraMovesAdEnabled);

    std::int64_t changes = 0;
    s.Wallet().BalanceChanged.Add([&](std::int64_t, std::int64_t, const std::string&) { ++changes; });
    // Adding the difference brings the balance to exactly 1000 whatever the new profile started
    // with, so the later sums are fixed.
    s.Wallet().Add(1000 - s.Wallet().Balance(), "test");
    EXPECT_EQ(s.Wallet().Balance(), 1000);

    const Economy::AssistOffer offer = s.Assistance().GetOffer(play, AssistType::ExtraBottle);
    EXPECT_EQ(offer.CoinCost, 250);
    EXPECT_TRUE(offer.CanAffordCoins);
    // The offer must agree with the ad service asked about the same placement, whichever answer
    // that gives.
    EXPECT_EQ(offer.AdAvailable, s.Ads().IsRewardedAvailable(Economy::AssistanceService::Placement(AssistType::ExtraBottle)));
    EXPECT_FALSE(offer.LimitReached);
    // Stage 1 has no move limit, so extra moves are presented as used up from the start.
    EXPECT_TRUE(s.Assistance().GetOffer(play, AssistType::ExtraMoves).LimitReached);

    // Nothing has been poured yet, so there is no move to take back.
    EXPECT_EQ(s.Assistance().RequestUndo(play), AssistStatus::NotNeeded);
    // Starts at a value that none of the checks below expects, so reading Granted proves the
    // callback ran before the purchase call returned. The price comes off once: 1000 - 250 = 750.
    AssistStatus status = AssistStatus::Inactive;
    s.Assistance().BuyExtraBottle(play, AssistPayment::Coins, [&](AssistStatus st) { status = st; });
    EXPECT_EQ(status, AssistStatus::Granted);
    EXPECT_EQ(s.Wallet().Balance(), 750);
    EXPECT_GT(changes, 0);
    s.Assistance().BuyExtraMoves(play, AssistPayment::Coins, [&](AssistStatus st) { status = st; });
    EXPECT_EQ(status, AssistStatus::NotNeeded);

    b.fixture.ads->RewardSucceeds = false;
    // A pour is made first so that an undo is really needed; otherwise the request could end as
    // NotNeeded before the failing advertisement matters.
    const Puzzle::Move move = play->NextStoredSolutionMove();
    play->Tap(move.From);
    play->Tap(move.To);
    s.Assistance().BuyUndo(play, AssistPayment::RewardedAd, [&](AssistStatus st) { status = st; });
    EXPECT_EQ(status, AssistStatus::AdNotCompleted);
    // Starts as true, so a false afterwards shows that the callback was called with the failure.
    bool watched = true;
    s.Assistance().ShowRewarded("test", [&](bool ok) { watched = ok; });
    EXPECT_FALSE(watched);

    // Hints: on the stored solution the next stored move; bought with coins.
    const Gameplay::HintResult hint = s.Hints().ComputeNow(*play);
    EXPECT_EQ(hint.Kind, Gameplay::HintKind::Move);
    // Taking a request from the session and computing it separately must give the same kind of
    // hint as the single call above.
    const Gameplay::HintResult again = s.Hints().Compute(s.Hints().CreateRequest(*play));
    EXPECT_EQ(again.Kind, hint.Kind);
    // The 750 coins left cover the hint's 100. Status last held AdNotCompleted, so Granted can
    // only come from this callback.
    s.Assistance().BuyHint(play, hint, AssistPayment::Coins, [&](AssistStatus st, const Gameplay::HintResult&) { status = st; });
    EXPECT_EQ(status, AssistStatus::Granted);
    // Only the constructor's signature is checked; no runner is created.
    static_assert(std::is_constructible_v<Gameplay::AsyncHintRunner, std::shared_ptr<Gameplay::HintService>, Gameplay::IMainThreadDispatcher*>);
}

TEST(ServicesUsedByScreens, ProgressionRewardsDesignsSettingsAndFeedback) {
    Built b;
    auto& s = *b.services;
    EXPECT_EQ(s.Progression().CurrentStage(), 1);
    EXPECT_TRUE(s.Progression().IsUnlocked(1));
    EXPECT_FALSE(s.Progression().IsUnlocked(2));
    EXPECT_EQ(s.Progression().Stages().Count(), 10);
    ASSERT_NE(s.Progression().Stages().Get(3), nullptr);
    std::vector<Progression::StageNode> nodes;
    s.Progression().GetStageNodes(0, 3, nodes);
    // The size is asserted before indexing, so a short list ends the test instead of being read
    // past its end. Arguments 0 and 3 yield neither a stage 0 nor stage 3.
    ASSERT_EQ(nodes.size(), 2u);  // stages 1 and 2
    EXPECT_EQ(nodes[0].State, Progression::StageNodeState::Current);
    EXPECT_EQ(nodes[1].State, Progression::StageNodeState::Locked);
    static_assert(std::is_same_v<decltype(nodes[0].Tier), Puzzle::DifficultyTier>);
    ASSERT_NE(s.Progression().Worlds().ForStage(1), nullptr);
    EXPECT_EQ(s.Progression().Worlds().ForStage(1)->number, 1);
    // The world table reaches beyond the ten fixture stages, so a world can be looked up even when
    // its stages are not in the catalog.
    EXPECT_EQ(s.Progression().Worlds().Get(10)->firstStage, 901);

    const auto daily = s.DailyRewards().GetStatus();
    EXPECT_TRUE(daily.CanClaim);
    EXPECT_EQ(daily.Coins, s.DailyRewards().RewardForDay(daily.DayIndex));
    EXPECT_EQ(s.DailyRewards().RewardForDay(6), 1000);
    EXPECT_EQ(s.DailyRewards().Claim(false), daily.Coins);
    // A second claim on the same day pays 0 and is not counted, which keeps totalClaims at 1.
    EXPECT_EQ(s.DailyRewards().Claim(false), 0);
    EXPECT_EQ(s.Store().Data().dailyReward.totalClaims, 1);
    EXPECT_GE(s.Streak().CurrentStreak(), 0);
    (void)s.Clock().LocalNow();

    auto& designs = s.Cosmetics();
    EXPECT_EQ(designs.GetSelected(Cosmetics::CosmeticCategory::Background), std::string(Cosmetics::CosmeticContent::DefaultBackground));
    EXPECT_TRUE(designs.IsOwned(Cosmetics::CosmeticContent::DefaultBottle));
    EXPECT_EQ(designs.Catalog().Get("nope"), nullptr);
    EXPECT_EQ(Cosmetics::CosmeticContent::StageBackgrounds().size(), 50u);
    EXPECT_EQ(Cosmetics::CosmeticContent::PremiumBottles().size(), 20u);
    EXPECT_TRUE(Cosmetics::CosmeticNames::Get(Cosmetics::CosmeticContent::AchievementBackground).has_value());
    // Taken as a copy, so the id and price stay valid whether or not the list itself is a
    // temporary.
    const auto premium = Cosmetics::CosmeticContent::PremiumBackgrounds().front();
    EXPECT_EQ(designs.TryBuyWithCoins(premium.id), Cosmetics::CosmeticPurchaseResult::InsufficientCoins);
    // Adding the full price is enough whatever the balance was, so the second attempt cannot fail
    // for lack of coins.
    s.Wallet().Add(premium.price, "test");
    EXPECT_EQ(designs.TryBuyWithCoins(premium.id), Cosmetics::CosmeticPurchaseResult::Purchased);
    EXPECT_TRUE(designs.Select(premium.id));
    EXPECT_FALSE(designs.Select("nope"));
    designs.MarkSeen(Cosmetics::CosmeticCategory::Background);
    // The design just bought no longer counts as new once its category has been marked as seen.
    EXPECT_EQ(designs.NewCount(Cosmetics::CosmeticCategory::Background), 0);

    EXPECT_EQ(s.Achievements().Definitions().size(), 85u);
    const auto unlocked = s.Achievements().Evaluate();
    // Whatever Evaluate() returns must already be unlocked when it returns, so a screen can
    // present the list without checking again.
    for (const auto& a : unlocked) EXPECT_TRUE(s.Achievements().IsUnlocked(a.id));
    s.Achievements().MarkSeen();
    EXPECT_EQ(s.Achievements().NewCount(), 0);
    EXPECT_GE(s.Achievements().GetProgress(s.Achievements().Definitions().front()), 0);

    int changed = 0;
    s.Settings().Changed.Add([&] { ++changed; });
    EXPECT_TRUE(s.Settings().SfxEnabled());
    s.Settings().SetSfxEnabled(false);
    // Setting the value it already has raises no event, so two calls leave the count at 1.
    s.Settings().SetSfxEnabled(false);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(s.Store().Data().settings.sfxEnabled);

    // The store: screens mark it dirty; nothing else sets the flag for them.
    s.Store().MarkDirty();
    EXPECT_TRUE(s.Store().IsDirty());
    // Saving reports success through its return value, which is separate from the dirty flag.
    EXPECT_TRUE(s.Store().SaveNow());
    EXPECT_EQ(s.Store().Data().seenMechanics, 0);

    int cues = 0;
    s.Feedback().Cue.Add([&](Core::FeedbackCue) { ++cues; });
    EXPECT_FALSE(s.Feedback().PresentationTimesCues());
    s.Feedback().Emit(Core::FeedbackCue::Achievement);
    EXPECT_EQ(cues, 1);
    // The number itself is pinned: inserting a cue ahead of this one would shift it and fail here.
    EXPECT_EQ(static_cast<int>(Core::FeedbackCue::Purchase), 22);
}
