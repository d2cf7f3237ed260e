/*
 * Ties the running puzzle play to the game states, the player data and the store. StartStage
 * builds a play, swaps it in and attaches handlers; from then on the play's events count pours,
 * mark the store dirty and move the state between Playing and StageFailed, until DropSession
 * detaches them. Marking is separate from writing: a change marks the store dirty, and Tick or a
 * pause later takes a snapshot of the play and saves. The store answers through Saved, SaveFailed
 * and Reloaded, which set the timers Tick reads. Handlers must be removed while session_ still
 * points to the play they were added to.
 */
#include "game/flow/GameFlow.h"

#include "core/Errors.h"
#include "core/Saturating.h"
#include "core/Text.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/analytics/AnalyticsExtensions.h"
#include "game/analytics/AnalyticsParameters.h"
#include "game/economy/AssistanceService.h"
#include "game/hints/HintService.h"
#include "game/progression/ProgressionService.h"
#include "game/rewards/StreakService.h"
#include "game/save/PlayerDataStore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Brimwell::Core {

using Keys = Analytics::AnalyticsParameters;
using Names = Analytics::AnalyticsEvents;
using Analytics::AnalyticsExtensions;
using Gameplay::PuzzleSession;

// The handles of the flow's seven subscriptions to the running play; attached and detached together.
struct GameFlow::Subscription {
    Event<Puzzle::PourRecord>::Handle moveApplied = 0;
    Event<Puzzle::PourRecord>::Handle moveUndone = 0;
    Event<int>::Handle extraBottleAdded = 0;
    Event<int>::Handle movesGranted = 0;
    Event<>::Handle restarted = 0;
    Event<>::Handle solved = 0;
    Event<bool>::Handle stuckChanged = 0;
};

namespace {

template <typename T>
T* Require(T* service, const char* name)
{
    if (service == nullptr) throw ArgumentNullError(name);
    return service;
}

// Analytics carry play time as whole seconds, halves to the even neighbour, in a double.
double WholeSeconds(double seconds) { return std::nearbyint(seconds); }

std::int32_t Increment(std::int32_t counter) { return SaturatingAdd<std::int32_t>(counter, 1); }

}  // namespace

GameFlow::GameFlow(const GameFlowServices& services) : services_(services)
{
    Require(services_.Session, "services.Session");
    Require(services_.Stars, "services.Stars");
    Require(services_.Economy, "services.Economy");
    Require(services_.Store, "services.Store");
    Require(services_.Progression, "services.Progression");
    Require(services_.Streak, "services.Streak");
    Require(services_.Wallet, "services.Wallet");
    Require(services_.Cosmetics, "services.Cosmetics");
    Require(services_.Achievements, "services.Achievements");
    Require(services_.Hints, "services.Hints");
    Require(services_.Assistance, "services.Assistance");
    Require(services_.Interstitials, "services.Interstitials");
    Require(services_.Ads, "services.Ads");
    Require(services_.Analytics, "services.Analytics");
    Require(services_.States, "services.States");
    Require(services_.Back, "services.Back");
    // Every check stands before the first subscription. A constructor that throws gets no
    // destructor call, so a handler added earlier would stay in the store holding a dangling this.
    savedHandle_ = services_.Store->Saved.Add([this] {
        sinceSave_ = 0.0;
        retryWait_ = 0.0;
    });
    // Storage that is full or read-only fails every attempt alike: trying again each frame would only
    // rewrite the whole record sixty times a second, so each failure doubles the wait.
    saveFailedHandle_ = services_.Store->SaveFailed.Add([this] {
        // Zero means no failure is pending, so the first failure seeds the wait. Failures in a row
        // give 1, 2, 4, 8, 16 and 32 seconds, then 60, where doubling to 64 meets the cap.
        retryWait_ = retryWait_ <= 0.0 ? AutosaveRetrySeconds : std::min(AutosaveRetryMaxSeconds, retryWait_ * 2.0);
        sinceFailure_ = 0.0;
    });
    // Only the retry wait ends here; sinceSave_ keeps running, because a reload is not a save.
    reloadedHandle_ = services_.Store->Reloaded.Add([this] { retryWait_ = 0.0; });
    // The store's first save (a new player's) may have failed before anyone listened.
    if (services_.Store->SaveFailing()) {
        retryWait_ = AutosaveRetrySeconds;
        sinceFailure_ = 0.0;
    }
}

GameFlow::~GameFlow()
{
    // The store outlives the flow and these handlers capture this. Detach follows for the same
    // reason: a SessionStarted handler may have kept the play, which could then raise events after
    // the flow is gone.
    services_.Store->Saved.Remove(savedHandle_);
    services_.Store->SaveFailed.Remove(saveFailedHandle_);
    services_.Store->Reloaded.Remove(reloadedHandle_);
    Detach();
}

Save::PlayerData& GameFlow::Data() const { return services_.Store->Data(); }

std::int32_t GameFlow::ResumableStageId() const
{
    const auto& snapshot = Data().activeSession;
    if (!snapshot || snapshot->stageId <= 0) return 0;
    return services_.Progression->IsUnlocked(snapshot->stageId) ? snapshot->stageId : 0;
}

// ---- lifecycle ----

void GameFlow::Boot()
{
    services_.Streak->RecordActivity();
    AnalyticsExtensions::Log(services_.Analytics, Names::GameStarted,
                             {{Keys::StageId, services_.Progression->CurrentStage()}});
    services_.States->TryTransition(GameState::Home);
    // Comes last so that one write takes in whatever the steps above left dirty.
    SaveIfDirty();
}

std::shared_ptr<PuzzleSession> GameFlow::BuildPlay(const std::shared_ptr<const Puzzle::StageDefinition>& stage,
                                                    bool resumeIfPossible) const
{
    // Building has no side effects, so it comes before anything changes: a stage whose texts do not
    // parse must leave the old play and the state as they were rather than strand the game in
    // LoadingStage with no play at all.
    try {
        const auto& snapshot = Data().activeSession;
        if (resumeIfPossible && snapshot && snapshot->stageId == stage->id) {
            // A null result means the snapshot does not fit; control then falls through to a fresh
            // play of the same stage.
            if (auto restored = PuzzleSession::Restore(stage, &*snapshot, services_.Session)) return restored;
        }
        return std::make_shared<PuzzleSession>(stage, services_.Session);
    } catch (const std::exception& error) {
        if (Log) Log(Text::Format("Stage {0} could not be started: {1}", stage->id, error.what()));
        return nullptr;
    }
}

bool GameFlow::StartStage(std::int32_t stageId, bool resumeIfPossible)
{
    if (!services_.Progression->IsUnlocked(stageId)) return false;
    const auto stage = services_.Progression->Stages().Get(stageId);
    if (!stage) return false;
    // Only asks. The transition itself waits until the play is built, so each refusal up to that
    // point leaves the state and the old play alone.
    if (!services_.States->CanTransition(GameState::LoadingStage)) return false;
    const auto play = BuildPlay(stage, resumeIfPossible);
    if (!play) return false;

    if (!services_.States->TryTransition(GameState::LoadingStage)) return false;
    if (session_) DropSession();

    session_ = play;
    // StartNextStage has already read the stage id out of the old outcome, and a bonus claim still
    // waiting for its advertisement holds its own pointer to it.
    lastOutcome_.reset();
    services_.Hints->ClearCache();
    Attach(play);

    services_.States->Transition(GameState::Playing);
    // Checked here because OnStuckChanged hears only events raised after Attach, and a play can be
    // stuck from the position it starts in.
    if (play->IsStuck()) services_.States->TryTransition(GameState::StageFailed);

    AnalyticsExtensions::Log(services_.Analytics, Names::StageStarted,
                             {{Keys::StageId, stage->id}, {Keys::Tier, Puzzle::ToString(stage->tier)}});
    // Raised last, so a handler finds the play attached and the state settled.
    SessionStarted.Raise(play);
    return true;
}

bool GameFlow::StartNextStage()
{
    // With an outcome for stage 4 this starts 5; with no outcome and stage 7 running it starts 8;
    // with neither, 0 + 1 starts stage 1.
    std::int32_t previous = 0;
    if (lastOutcome_) {
        previous = lastOutcome_->StageId;
    } else if (session_) {
        previous = session_->Stage().id;
    }
    return StartStage(SaturatingAdd<std::int32_t>(previous, 1), false);
}

void GameFlow::Pause()
{
    const auto play = session_;
    if (!play) return;
    // The transition table is the guard: where it refuses Paused, neither the play nor its
    // snapshot is touched.
    if (!services_.States->TryTransition(GameState::Paused)) return;
    play->SetPaused(true);
    PersistSession();
}

void GameFlow::Resume()
{
    const auto play = session_;
    if (!play || services_.States->Current() != GameState::Paused) return;
    play->SetPaused(false);
    services_.States->Transition(play->IsStuck() ? GameState::StageFailed : GameState::Playing);
}

void GameFlow::Restart()
{
    const auto play = session_;
    // A solved play has already been through the completion pipeline, so it cannot be played over
    // under the same session; StartStage makes a new one.
    if (!play || play->IsSolved()) return;
    if (services_.States->Current() == GameState::Paused) play->SetPaused(false);
    play->Restart();

    auto& statistics = Data().statistics;
    statistics.restarts = Increment(statistics.restarts);
    services_.Store->MarkDirty();

    // A fresh attempt can be stuck from its first position; it belongs in StageFailed then, as a
    // stuck play does after a start or a resume.
    const GameState target = play->IsStuck() ? GameState::StageFailed : GameState::Playing;
    // A StuckChanged event raised during the restart may already have moved the state through
    // OnStuckChanged, so the transition is tried only when it is still needed. It also takes a
    // paused play out of Paused.
    if (services_.States->Current() != target) services_.States->TryTransition(target);

    AnalyticsExtensions::Log(services_.Analytics, Names::StageRestarted,
                             {{Keys::StageId, play->Stage().id}, {Keys::Restarts, play->Restarts()}});
}

void GameFlow::ExitStage(GameState destination)
{
    if (const auto play = session_) {
        // OnSolved has already added a solved play's time and cleared its snapshot; doing it again
        // here would count a 90-second clear as 180 seconds.
        if (!play->IsSolved()) {
            // Shares its event name with a play that runs out of moves; the reason tells them
            // apart. A play that gets stuck and is then left logs both.
            AnalyticsExtensions::Log(services_.Analytics, Names::StageFailed,
                                     {{Keys::StageId, play->Stage().id},
                                      {Keys::Reason, "quit"},
                                      {Keys::Moves, play->MoveCount()},
                                      {Keys::Seconds, WholeSeconds(play->ElapsedSeconds())}});
            Data().statistics.playSeconds += play->ElapsedSeconds();
            Data().activeSession.reset();
            services_.Store->MarkDirty();
        }
        DropSession();
    }
    services_.States->TryTransition(destination);
    SaveIfDirty();
}

void GameFlow::EndSession()
{
    if (session_) DropSession();
}

void GameFlow::NavigateBack()
{
    switch (services_.States->Current()) {
    case GameState::WorldSelection:
    case GameState::StageSelection:
        services_.States->TryTransition(GameState::Home);
        break;
    case GameState::StageCompleted:
        // The solved play goes before the state moves, so the stage map is entered with no
        // session.
        EndSession();
        services_.States->TryTransition(GameState::StageSelection);
        break;
    default:
        break;
    }
}

BackAction GameFlow::HandleBack()
{
    const BackAction action = services_.Back->HandleBack();
    switch (action) {
    case BackAction::NavigateBack: NavigateBack(); break;
    case BackAction::Resume: Resume(); break;
    case BackAction::Pause: Pause(); break;
    // CloseDialog was carried out by the navigator, None needs nothing, and ShowExitConfirmation
    // is left to the subscribers of the event below.
    default: break;
    }
    BackActionRequested.Raise(action);
    return action;
}

// ---- saving ----

void GameFlow::PersistSession()
{
    // The completion pipeline clears the stored snapshot; without the solved check, a later save
    // would put the finished play back as resumable.
    if (session_ && !session_->IsSolved()) {
        Data().activeSession = session_->CreateSnapshot();
        services_.Store->MarkDirty();
    }
    SaveIfDirty();
}

void GameFlow::Tick(double deltaSeconds)
{
    if (session_ && !session_->IsPaused() && !session_->IsSolved() && deltaSeconds > 0) session_->Tick(deltaSeconds);
    if (deltaSeconds > 0) {
        sinceSave_ += deltaSeconds;
        sinceFailure_ += deltaSeconds;
    }
    // The time runs from the last successful save, not from the change. After five quiet seconds a
    // pour is therefore written on the next frame, while pours in quick succession are written
    // about once a second.
    if (!services_.Store->IsDirty() || sinceSave_ < AutosaveSeconds) return;
    // With a wait of 4 seconds, 3.5 since the failure returns and 4.0 tries again. Only this clock
    // observes the wait: pausing, leaving a stage or RetrySave goes to the store at once.
    if (retryWait_ > 0.0 && sinceFailure_ < retryWait_) return;
    PersistSession();
}

bool GameFlow::RetrySave()
{
    if (session_ && !session_->IsSolved()) {
        Data().activeSession = session_->CreateSnapshot();
        services_.Store->MarkDirty();
    }
    // Saved even when clean: the player wants to know whether storage takes a save again.
    services_.Store->SaveNow();
    return !services_.Store->SaveFailing();
}

void GameFlow::OnApplicationPaused()
{
    // A rewarded advertisement takes the application to the background by showing itself; the play
    // must not come back paused from an advertisement the player chose to watch.
    if (services_.States->Current() != GameState::Playing || services_.Assistance->IsShowingRewardedAd()) {
        PersistSession();
    } else {
        Pause();
    }
    // Pause returns early without saving when there is no play, so dirty data on that path is
    // written here.
    SaveIfDirty();
}

void GameFlow::OnApplicationResumed()
{
    if (services_.Streak->RecordActivity()) SaveIfDirty();
}

void GameFlow::OnApplicationQuit()
{
    OnApplicationPaused();
    SaveIfDirty();
}

void GameFlow::SaveIfDirty()
{
    if (services_.Store->IsDirty()) services_.Store->SaveNow();
}

// ---- the play's events ----

void GameFlow::Attach(const std::shared_ptr<PuzzleSession>& play)
{
    // session_ is already the new play at this point, so Detach could not reach the events of an
    // older one. StartStage must have removed those through DropSession first.
    Detach();
    // The handlers hold the play by plain pointer: they are removed before the flow lets go of it,
    // and a play raising an event keeps itself alive for the length of the raise.
    PuzzleSession* raw = play.get();
    auto subscription = std::make_unique<Subscription>();
    subscription->moveApplied = raw->MoveApplied.Add([this, raw](const Puzzle::PourRecord& record) { OnMoveApplied(*raw, record); });
    // For this event and the next three the flow only marks the store dirty; the new position
    // reaches the player data when PersistSession next takes a snapshot.
    subscription->moveUndone = raw->MoveUndone.Add([this](const Puzzle::PourRecord&) { services_.Store->MarkDirty(); });
    subscription->extraBottleAdded = raw->ExtraBottleAdded.Add([this](int) { services_.Store->MarkDirty(); });
    subscription->movesGranted = raw->MovesGranted.Add([this](int) { services_.Store->MarkDirty(); });
    subscription->restarted = raw->Restarted.Add([this] { services_.Store->MarkDirty(); });
    subscription->solved = raw->Solved.Add([this, raw] { OnSolved(*raw); });
    subscription->stuckChanged = raw->StuckChanged.Add([this, raw](bool stuck) { OnStuckChanged(*raw, stuck); });
    subscription_ = std::move(subscription);
}

void GameFlow::Detach()
{
    // The handles mean something only to the play in session_. Without one there is nothing to
    // remove them from, and they are simply discarded.
    if (!subscription_ || !session_) {
        subscription_.reset();
        return;
    }
    PuzzleSession& play = *session_;
    play.MoveApplied.Remove(subscription_->moveApplied);
    play.MoveUndone.Remove(subscription_->moveUndone);
    play.ExtraBottleAdded.Remove(subscription_->extraBottleAdded);
    play.MovesGranted.Remove(subscription_->movesGranted);
    play.Restarted.Remove(subscription_->restarted);
    play.Solved.Remove(subscription_->solved);
    play.StuckChanged.Remove(subscription_->stuckChanged);
    subscription_.reset();
}

void GameFlow::DropSession()
{
    // This copy keeps the play alive through the reset, which may run inside one of the play's own
    // events, and is what the handlers receive. Detach needs session_ and so precedes the reset;
    // the raise follows it, so that a handler sees no running play and can start another.
    const auto play = session_;
    Detach();
    session_.reset();
    SessionEnded.Raise(play);
}

void GameFlow::OnMoveApplied(const PuzzleSession& play, const Puzzle::PourRecord& record)
{
    auto& statistics = Data().statistics;
    // Counts pours made, not pours kept: undoing does not lower it, so three pours and one undo
    // add 3.
    statistics.totalMoves = SaturatingAdd<std::int64_t>(statistics.totalMoves, 1);
    services_.Store->MarkDirty();
    AnalyticsExtensions::Log(services_.Analytics, Names::MoveMade,
                             {{Keys::StageId, play.Stage().id},
                              {Keys::From, record.From},
                              {Keys::To, record.To},
                              {Keys::Amount, record.Amount}});
}

void GameFlow::OnStuckChanged(const PuzzleSession& play, bool stuck)
{
    if (!stuck) {
        // Moves only out of StageFailed. A play freed while paused stays in Paused, and Resume
        // picks the state from IsStuck.
        if (services_.States->Current() == GameState::StageFailed) services_.States->TryTransition(GameState::Playing);
        return;
    }
    if (services_.States->Current() == GameState::Playing) services_.States->TryTransition(GameState::StageFailed);
    // Logged whether or not the state moved. Neither the time nor the snapshot is settled here,
    // because the play can still become unstuck; ExitStage does that if the player leaves.
    AnalyticsExtensions::Log(services_.Analytics, Names::StageFailed,
                             {{Keys::StageId, play.Stage().id},
                              {Keys::Reason, "no_moves"},
                              {Keys::Moves, play.MoveCount()}});
}

}  // namespace Brimwell::Core
