/*
 * Holds subscriptions to the flow, wallet and assists for the router's whole life, and to one play
 * between Attach and Release. The flow's start and end events drive Attach and Detach, and the
 * play's own events then lead to Emit. The handlers capture this, so they must be removed before
 * the router goes. The presentation flag is read when an event arrives, so switching it takes
 * effect in the middle of a play.
 */
#include "game/feedback/FeedbackRouter.h"

#include "core/Errors.h"
#include "game/economy/AssistanceService.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameFlow.h"
#include "game/session/PuzzleSession.h"

namespace Brimwell::Core {

using Gameplay::PuzzleSession;

// Handles kept for Remove. The first six last as long as the router; the others are overwritten by
// Attach and are valid only while session_ is set.
struct FeedbackRouter::Subscriptions {
    Event<>::Handle sessionStarted = 0;
    Event<>::Handle sessionEnded = 0;
    Event<>::Handle stageCompleted = 0;
    Event<>::Handle balanceChanged = 0;
    Event<>::Handle granted = 0;
    Event<>::Handle rewardEarned = 0;

    // Of the play being followed.
    Event<>::Handle selectionChanged = 0;
    Event<>::Handle moveApplied = 0;
    Event<>::Handle containerCompleted = 0;
    Event<>::Handle invalidMove = 0;
    Event<>::Handle moveUndone = 0;
    Event<>::Handle extraBottleAdded = 0;
};

FeedbackRouter::FeedbackRouter(GameFlow* flow, Economy::Wallet* wallet, Economy::AssistanceService* assistance)
    : flow_(flow), wallet_(wallet), assistance_(assistance), subscriptions_(std::make_unique<Subscriptions>())
{
    // Checked before anything is subscribed, so a throw here leaves no handler pointing at a
    // router that was never built.
    if (flow_ == nullptr) throw ArgumentNullError("flow");

    auto& s = *subscriptions_;
    s.sessionStarted = flow_->SessionStarted.Add([this](const std::shared_ptr<PuzzleSession>& play) { Attach(play); });
    s.sessionEnded = flow_->SessionEnded.Add([this](const std::shared_ptr<PuzzleSession>& play) { Detach(play); });
    s.stageCompleted = flow_->StageCompleted.Add([this](const StageOutcome&) {
        if (!presentationTimesCues_) Emit(FeedbackCue::StageComplete);
    });

    if (wallet_ != nullptr) {
        s.balanceChanged = wallet_->BalanceChanged.Add(
            [this](std::int64_t previous, std::int64_t next, const std::string& source) {
                OnBalanceChanged(previous, next, source);
            });
    }

    if (assistance_ != nullptr) {
        s.granted = assistance_->Granted.Add([this](Economy::AssistType type, Economy::AssistPayment payment) {
            // An advertisement-paid assist has already cued through RewardEarned; undo and the extra
            // bottle cue through their play events.
            if (type == Economy::AssistType::Hint) {
                // Cues for either payment, so a hint paid by advertisement gives both
                // RewardGranted and Hint.
                Emit(FeedbackCue::Hint);
            } else if (type == Economy::AssistType::ExtraMoves && payment == Economy::AssistPayment::Coins) {
                Emit(FeedbackCue::RewardGranted);
            }
        });
        // The placement is ignored: an advertisement that pays for no assist cues as well.
        s.rewardEarned = assistance_->RewardEarned.Add([this](const auto&) { Emit(FeedbackCue::RewardGranted); });
    }
}

FeedbackRouter::~FeedbackRouter()
{
    // The play is shared and may outlive the router, so its handlers must go too.
    Release();
    const auto& s = *subscriptions_;
    flow_->SessionStarted.Remove(s.sessionStarted);
    flow_->SessionEnded.Remove(s.sessionEnded);
    flow_->StageCompleted.Remove(s.stageCompleted);
    if (wallet_ != nullptr) wallet_->BalanceChanged.Remove(s.balanceChanged);
    if (assistance_ != nullptr) {
        assistance_->Granted.Remove(s.granted);
        assistance_->RewardEarned.Remove(s.rewardEarned);
    }
}

void FeedbackRouter::Attach(const std::shared_ptr<PuzzleSession>& started)
{
    // Comes before subscribing, as attaching the same play again would otherwise double its
    // handlers and its cues.
    Release();
    if (started == nullptr) return;

    session_ = started;
    auto& play = *session_;
    auto& s = *subscriptions_;
    s.selectionChanged = play.SelectionChanged.Add([this](int, int current) {
        // A change from 2 to 4 cues, one from 2 to -1 stays silent.
        if (current >= 0) Emit(FeedbackCue::Select);
    });
    s.moveApplied = play.MoveApplied.Add([this](const Puzzle::PourRecord&) {
        if (!presentationTimesCues_) Emit(FeedbackCue::Pour);
    });
    s.containerCompleted = play.ContainerCompleted.Add([this](int, int) {
        if (!presentationTimesCues_) Emit(FeedbackCue::CorrectPour);
    });
    // This cue and the two after it ignore the presentation flag, as selection does.
    s.invalidMove = play.InvalidMove.Add([this](int, int, Puzzle::PourFailure) { Emit(FeedbackCue::InvalidMove); });
    s.moveUndone = play.MoveUndone.Add([this](const Puzzle::PourRecord&) { Emit(FeedbackCue::Undo); });
    s.extraBottleAdded = play.ExtraBottleAdded.Add([this](int) { Emit(FeedbackCue::ExtraBottle); });
}

void FeedbackRouter::Detach(const std::shared_ptr<PuzzleSession>& ended)
{
    // A late end for an earlier play must not silence the one attached since, so the pointers are
    // compared.
    if (ended == nullptr || ended != session_) return;
    Release();
}

void FeedbackRouter::Release()
{
    if (session_ == nullptr) return;
    auto& play = *session_;
    auto& s = *subscriptions_;
    play.SelectionChanged.Remove(s.selectionChanged);
    play.MoveApplied.Remove(s.moveApplied);
    play.ContainerCompleted.Remove(s.containerCompleted);
    play.InvalidMove.Remove(s.invalidMove);
    play.MoveUndone.Remove(s.moveUndone);
    play.ExtraBottleAdded.Remove(s.extraBottleAdded);
    // Last, because play refers to the object session_ holds, and dropping it sooner could destroy
    // the events still being unsubscribed.
    session_.reset();
}

bool FeedbackRouter::IsStageReward(std::string_view source) noexcept
{
    // "stage_bonus_ad" and "daily_reward" match neither test, so their coins cue here even while a
    // presentation times cues.
    return source == "stage_complete" || source.starts_with("achievement_");
}

void FeedbackRouter::OnBalanceChanged(std::int64_t previous, std::int64_t next, std::string_view source) const
{
    // Spending, or an addition the cap swallowed.
    if (next <= previous) return;
    // The result and achievement screens play the coin cue with their coin animation.
    if (presentationTimesCues_ && IsStageReward(source)) return;
    Emit(FeedbackCue::Coin);
}

}  // namespace Brimwell::Core
