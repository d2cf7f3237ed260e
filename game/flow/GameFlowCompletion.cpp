// The completion pipeline of a solved play and the result screen's two operations.
#include "game/flow/GameFlow.h"

#include "core/Saturating.h"
#include "game/ads/AdPlacements.h"
#include "game/ads/IAdService.h"
#include "game/achievements/AchievementService.h"
#include "game/ads/InterstitialPolicy.h"
#include "game/cosmetics/CosmeticService.h"
#include "game/economy/AssistanceService.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/config/EconomyConfig.h"
#include "game/economy/RewardCalculator.h"
#include "game/economy/Wallet.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/StarConfig.h"
#include "game/session/StarRating.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Brimwell::Core {

using Keys = Analytics::AnalyticsParameters;
using Names = Analytics::AnalyticsEvents;
using Analytics::AnalyticsExtensions;

namespace {

// Containers that are full and of one colour, extra bottles included; empty ones do not count.
std::int32_t CompleteContainers(const Puzzle::IBoardView& board)
{
    std::int32_t count = 0;
    for (int c = 0; c < board.ContainerCount(); ++c) {
        if (board.IsComplete(c)) ++count;
    }
    return count;
}

}  // namespace

void GameFlow::OnSolved(Gameplay::PuzzleSession& play)
{
    const Puzzle::StageDefinition& stage = play.Stage();
    const std::int32_t moves = play.MoveCount();

    const int stars = Gameplay::StarRating::Calculate(moves, stage.minimumMoves, play.ExtraBottlesUsed() > 0,
                                                      play.HintsUsed(), services_.Stars);
    const Progression::CompletionRecord record = services_.Progression->RecordCompletion(stage.id, stars, moves);
    const Economy::CompletionReward reward = Economy::RewardCalculator::ForCompletion(
        *services_.Economy, stage.tier, record.FirstCompletion, record.FirstThreeStars);
    const std::int32_t coins = reward.Total();
    services_.Wallet->Add(coins, StageRewardSource);

    auto& statistics = Data().statistics;
    statistics.totalCompletions = SaturatingAdd<std::int32_t>(statistics.totalCompletions, 1);
    {
        Save::StageProgress& progress = Data().GetOrAddStage(stage.id);
        if (play.HintsUsed() == 0 && !progress.clearedWithoutHints) {
            progress.clearedWithoutHints = true;
            statistics.stagesWithoutHints = SaturatingAdd<std::int32_t>(statistics.stagesWithoutHints, 1);
        }
        if (play.UndosUsed() == 0 && !progress.clearedWithoutUndo) {
            progress.clearedWithoutUndo = true;
            statistics.stagesWithoutUndo = SaturatingAdd<std::int32_t>(statistics.stagesWithoutUndo, 1);
        }
    }
    statistics.playSeconds += play.ElapsedSeconds();
    statistics.bottlesFilled = SaturatingAdd<std::int32_t>(statistics.bottlesFilled, CompleteContainers(play.Board()));
    Data().activeSession.reset();
    // The save below is unconditional; marking keeps a failed save retried by the autosave.
    services_.Store->MarkDirty();
    services_.Interstitials->RecordStageCompleted();

    std::vector<Cosmetics::CosmeticDefinition> designs;
    if (record.FirstCompletion) {
        designs = services_.Cosmetics->UnlockStageRewards(services_.Progression->HighestClearedStage());
    }
    // Last, so that it sees the coins, statistics and designs of this clear.
    std::vector<Achievements::AchievementDefinition> achievements = services_.Achievements->Evaluate();

    auto outcome = std::make_shared<StageOutcome>();
    outcome->StageId = stage.id;
    outcome->Tier = stage.tier;
    outcome->Moves = moves;
    outcome->MinimumMoves = stage.minimumMoves;
    outcome->Stars = stars;
    outcome->PreviousStars = record.PreviousStars;
    outcome->Coins = coins;
    outcome->StarBonus = reward.StarBonus;
    outcome->FirstCompletion = record.FirstCompletion;
    outcome->NewBestMoves = record.NewBestMoves;
    outcome->UnlockedStage = record.UnlockedStage;
    outcome->Seconds = play.ElapsedSeconds();
    outcome->Achievements = std::move(achievements);
    outcome->Cosmetics = std::move(designs);
    // The star bonus is never multiplied. Formed in 64 bits: a configured multiplier is authored data.
    const std::int64_t steps = std::max<std::int64_t>(std::int64_t{services_.Economy->rewardedCompletionMultiplier} - 1, 0);
    outcome->BonusCoinsOffer = ClampTo<std::int32_t>(steps * reward.BaseCoins);
    outcome->BonusClaimed = false;
    lastOutcome_ = outcome;

    AnalyticsExtensions::Log(services_.Analytics, Names::StageCompleted,
                             {{Keys::StageId, stage.id},
                              {Keys::Tier, Puzzle::ToString(stage.tier)},
                              {Keys::Moves, moves},
                              {Keys::MinimumMoves, stage.minimumMoves},
                              {Keys::Stars, stars},
                              {Keys::Seconds, std::nearbyint(play.ElapsedSeconds())},
                              {Keys::UndosUsed, play.UndosUsed()},
                              {Keys::HintsUsed, play.HintsUsed()},
                              {Keys::ExtraBottles, play.ExtraBottlesUsed()},
                              {Keys::Restarts, play.Restarts()},
                              {Keys::Coins, coins}});

    services_.States->TryTransition(GameState::StageCompleted);
    services_.Store->SaveNow();
    StageCompleted.Raise(*outcome);
}

void GameFlow::ClaimBonusCoins(std::function<void(bool)> completed)
{
    const std::shared_ptr<StageOutcome> outcome = lastOutcome_;
    if (!outcome || outcome->BonusClaimed || outcome->BonusCoinsOffer <= 0 ||
        !services_.Ads->IsRewardedAvailable(Ads::AdPlacements::DoubleCoins)) {
        if (completed) completed(false);
        return;
    }
    // The outcome is held by the answer itself: it may come after the next stage has started.
    // The assist service shows it: it logs the advertisement, counts it watched and passes on only
    // the first answer.
    services_.Assistance->ShowRewarded(Ads::AdPlacements::DoubleCoins,
                                       [this, outcome, completed = std::move(completed)](bool success) {
                                           if (success && !outcome->BonusClaimed) {
                                               outcome->BonusClaimed = true;
                                               services_.Wallet->Add(outcome->BonusCoinsOffer, BonusRewardSource);
                                               services_.Store->SaveNow();
                                           }
                                           if (completed) completed(success);
                                       });
}

void GameFlow::ContinueFromResult(std::function<void()> continuation)
{
    const std::int32_t stageId = lastOutcome_ ? lastOutcome_->StageId : 0;
    if (!services_.Interstitials->ShouldShow(stageId) || !services_.Ads->IsInterstitialAvailable()) {
        if (continuation) continuation();
        return;
    }
    // One flag per call, shared by every copy of the answer: a late or second answer runs nothing.
    auto continued = std::make_shared<bool>(false);
    auto run = std::make_shared<std::function<void()>>(std::move(continuation));
    try {
        services_.Ads->ShowInterstitial([this, stageId, continued, run](bool shown) {
            if (*continued) return;
            *continued = true;
            if (shown) {
                services_.Interstitials->RecordShown();
                AnalyticsExtensions::Log(services_.Analytics, Names::InterstitialShown,
                                         {{Keys::StageId, stageId}, {Keys::Placement, Ads::AdPlacements::Interstitial}});
            }
            if (*run) (*run)();
        });
    } catch (...) {
        // A network that fails to show must not hold the player on the result screen.
        if (!*continued) {
            *continued = true;
            if (*run) (*run)();
        }
    }
}

}  // namespace Brimwell::Core
