#pragma once
// Drives at most one play at a time through the game states: the start-up step, starting (fresh or
// resumed), pausing, resuming, restarting and leaving stages, the back key's actions, counting and
// logging every pour, keeping the resumable snapshot of the running play in the player data, the
// application going to the background and back, and the autosave clock. When the play is solved it
// runs the completion pipeline (rating, progression, coins, statistics, stage-reward designs,
// achievements, the outcome, the save) and offers the result screen's two operations.
//
// Ownership: the service container builds the one flow with the services it reaches and keeps them
// alive longer than the flow. The flow owns the running play as a shared_ptr and may drop or replace
// it from inside the play's own events (a StageCompleted handler that starts the next stage); a
// handler of SessionStarted or SessionEnded may keep the play it is given.
//
// Errors raised by event handlers reach the caller of the operation that raised the event; StartStage
// alone answers false instead of letting a stage that cannot be built escape to the interface.
// Main thread only: advertisement answers, the host's frame and pause callbacks and the input all
// arrive there.
#include "core/Event.h"
#include "game/flow/BackAction.h"
#include "game/flow/BackNavigator.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/StageOutcome.h"
#include "game/session/PuzzleSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Brimwell::Ads {
class IAdService;
class InterstitialPolicy;
}  // namespace Brimwell::Ads
namespace Brimwell::Analytics {
class IAnalyticsService;
}
namespace Brimwell::DailyRewards {
class StreakService;
}
namespace Brimwell::Economy {
class AssistanceService;
class Wallet;
struct EconomyConfig;
}  // namespace Brimwell::Economy
namespace Brimwell::Gameplay {
struct StarConfig;
class HintService;
}  // namespace Brimwell::Gameplay
namespace Brimwell::Achievements {
class AchievementService;
}
namespace Brimwell::Cosmetics {
class CosmeticService;
}
namespace Brimwell::Progression {
class ProgressionService;
}
namespace Brimwell::Save {
class PlayerData;
class PlayerDataStore;
}  // namespace Brimwell::Save

namespace Brimwell::Core {

// The services the flow reaches; the service container fills every field from what it holds and
// keeps each alive as long as the flow. The configuration records are read, never copied, so a test
// may change them between plays.
struct GameFlowServices {
    const Gameplay::SessionConfig* Session = nullptr;
    const Gameplay::StarConfig* Stars = nullptr;
    const Economy::EconomyConfig* Economy = nullptr;
    Save::PlayerDataStore* Store = nullptr;
    Progression::ProgressionService* Progression = nullptr;
    DailyRewards::StreakService* Streak = nullptr;
    Economy::Wallet* Wallet = nullptr;
    Cosmetics::CosmeticService* Cosmetics = nullptr;
    Achievements::AchievementService* Achievements = nullptr;
    Gameplay::HintService* Hints = nullptr;
    Economy::AssistanceService* Assistance = nullptr;
    Ads::InterstitialPolicy* Interstitials = nullptr;
    Ads::IAdService* Ads = nullptr;
    Analytics::IAnalyticsService* Analytics = nullptr;
    GameStateMachine* States = nullptr;
    BackNavigator* Back = nullptr;
};

class GameFlow {
public:
    static constexpr double AutosaveSeconds = 1.0;
    // After a failed save the autosave waits this long before it tries again, twice as long after
    // each further failure, up to AutosaveRetryMaxSeconds; a successful save or reload ends the wait.
    static constexpr double AutosaveRetrySeconds = 1.0;
    static constexpr double AutosaveRetryMaxSeconds = 60.0;
    static constexpr const char* StageRewardSource = "stage_complete";
    static constexpr const char* BonusRewardSource = "stage_bonus_ad";

    // Every field of `services` is required: a missing one throws ArgumentNullError naming it
    // ("services.Store"). Subscribes to the store's Saved event, which restarts the autosave wait,
    // and to its SaveFailed and Reloaded events, which lengthen and end the wait after a failure.
    explicit GameFlow(const GameFlowServices& services);
    ~GameFlow();
    GameFlow(const GameFlow&) = delete;
    GameFlow& operator=(const GameFlow&) = delete;

    // ---- the play ----

    // The running play, or null.
    const std::shared_ptr<Gameplay::PuzzleSession>& Session() const noexcept { return session_; }
    // The result of the play solved since the last stage start, or null.
    std::shared_ptr<const StageOutcome> LastOutcome() const noexcept { return lastOutcome_; }
    GameStateMachine& States() const noexcept { return *services_.States; }
    Save::PlayerData& Data() const;
    // The stage of the stored snapshot when there is one with a stage id above 0 that is unlocked;
    // else 0.
    std::int32_t ResumableStageId() const;

    // ---- lifecycle ----

    // Start-up: counts today's activity, logs "game_started", moves Boot -> Home, saves if dirty.
    void Boot();
    // Starts `stageId`, restoring the stored snapshot of that stage when `resumeIfPossible` is set and
    // it still fits. False, with nothing changed, when the stage is locked, unknown, cannot be built,
    // or LoadingStage cannot be reached from the current state. Neither saves nor clears the snapshot.
    bool StartStage(std::int32_t stageId, bool resumeIfPossible);
    // Starts, without resuming, the stage after the last outcome's, else after the running play's,
    // else stage 1.
    bool StartNextStage();
    // Pauses a play in Playing or StageFailed and stores its snapshot; nothing otherwise.
    void Pause();
    // Resumes a paused play into Playing, or StageFailed when it is stuck; nothing otherwise.
    void Resume();
    // Starts the running, unsolved play over (unpausing it first) and lands in Playing, or in
    // StageFailed when the fresh attempt is stuck already.
    void Restart();
    // Leaves the running play, counting an unsolved one as given up (logged, its time counted, its
    // snapshot dropped), and moves to `destination` when the table allows; saves if dirty.
    void ExitStage(GameState destination);
    // Drops the running play without any bookkeeping.
    void EndSession();
    // One screen back: a map to Home, the result to the stage map (ending the solved play).
    void NavigateBack();
    // One press of the back key: the navigator's decision, carried out, then BackActionRequested.
    BackAction HandleBack();

    // ---- saving ----

    // Stores the snapshot of a running, unsolved play and saves if dirty.
    void PersistSession();
    // Once per frame with the unscaled frame time: advances the play's clock and the autosave wait,
    // and persists dirty data once AutosaveSeconds have passed since the last successful save and,
    // after a failed save, the retry wait since that failure.
    void Tick(double deltaSeconds);
    // The player asked to try again: persists the running play and saves now, whatever the wait
    // (retrying the load first while it fails). True when progress is kept again.
    bool RetrySave();
    // How long the autosave waits after the last failure before its next attempt; 0 while saving works.
    double RetryWaitSeconds() const noexcept { return retryWait_; }
    // The application goes to the background (also called on quit): pauses a play in Playing, or
    // only stores the snapshot elsewhere and while a rewarded advertisement shows; saves if dirty.
    void OnApplicationPaused();
    // The application is back: counts today's activity and, when that changed the streak, saves.
    void OnApplicationResumed();
    // The application quits: as OnApplicationPaused, then any data still dirty is saved.
    void OnApplicationQuit();

    // ---- the result screen ----

    // After a rewarded advertisement pays the outcome's bonus once; `completed` (may be empty)
    // receives whether the advertisement succeeded, false at once when no bonus can be had.
    void ClaimBonusCoins(std::function<void(bool)> completed);
    // Shows a paced interstitial when one is due and available, then runs `continuation` (may be
    // empty) exactly once, whatever the advertisement answers or raises.
    void ContinueFromResult(std::function<void()> continuation);

    // ---- events ----

    Event<const std::shared_ptr<Gameplay::PuzzleSession>&> SessionStarted;
    Event<const std::shared_ptr<Gameplay::PuzzleSession>&> SessionEnded;
    // Raised once per solved play, last in the completion pipeline.
    Event<const StageOutcome&> StageCompleted;
    // Raised for every back press, None included; showing the exit confirmation is the subscribers' work.
    Event<BackAction> BackActionRequested;

    // Receives a message for the log when a stage cannot be started; nothing is logged while unset.
    std::function<void(const std::string&)> Log;

private:
    struct Subscription;

    std::shared_ptr<Gameplay::PuzzleSession> BuildPlay(const std::shared_ptr<const Puzzle::StageDefinition>& stage,
                                                       bool resumeIfPossible) const;
    void Attach(const std::shared_ptr<Gameplay::PuzzleSession>& play);
    void Detach();
    // Detaches, clears Session and raises SessionEnded with the play.
    void DropSession();
    void SaveIfDirty();

    void OnMoveApplied(const Gameplay::PuzzleSession& play, const Puzzle::PourRecord& record);
    void OnStuckChanged(const Gameplay::PuzzleSession& play, bool stuck);
    // The completion pipeline.
    void OnSolved(Gameplay::PuzzleSession& play);

    GameFlowServices services_;
    double sinceSave_ = 0.0;
    double retryWait_ = 0.0;
    double sinceFailure_ = 0.0;
    std::shared_ptr<Gameplay::PuzzleSession> session_;
    std::shared_ptr<StageOutcome> lastOutcome_;
    std::unique_ptr<Subscription> subscription_;
    Event<>::Handle savedHandle_ = 0, saveFailedHandle_ = 0, reloadedHandle_ = 0;
};

}  // namespace Brimwell::Core
