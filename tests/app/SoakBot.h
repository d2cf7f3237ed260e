#pragma once
// A player that never tires: it plays stage after stage of the real game through a GameSceneDriver,
// only by tapping what is on screen, the bottles' screen points and the back key (and, now and then, by
// sending the application to the background), along each stage's stored solution with random detours:
// wrong taps, undos, restarts, bought hints, extra bottles, extra moves once the limit is spent, the
// pause popup, the back key, leaving for Home and coming back, and on Home visits to the map, the
// shop, the achievements, the daily popup, settings and the exit popup (never its Exit).
//
// It reads the game (state, play, board, dialogs) to decide, never to act. After every stage, once the
// store has nothing unsaved, it checks that the save file reads back to exactly the live player data.
// Anything that does not go as a player would expect (a tap the game ignores, a popup that never comes,
// a stage that does not end, a save that differs) is a failure line in the report; the run goes on from
// wherever the game is, so one fault does not hide the next.
//
// Deterministic for a seed: the driver's frames are fixed steps and the bot's choices come from its own
// seeded generator.
#include "tests/app/GameSceneDriver.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Brimwell::Testing {

struct SoakOptions {
    // Stages to complete in this run, and the stage to start from (made reachable before the first).
    int stages = 5;
    int firstStage = 1;
    std::uint32_t seed = 1;
    // Chance, before each stored-solution move, of one detour (below 1, or no stage would end); and of
    // a detour on Home.
    double detourChance = 0.25;
    double homeDetourChance = 0.5;
    // What one stage may take before it counts as stuck for good (StageFrameBudget).
    int stageFrames = 2400;
    int framesPerMove = 120;
    int framesPerDetour = 900;
    // Called after every stage with a one-line account (progress of a long run); may be empty.
    std::function<void(const std::string&)> progress;
};

struct SoakReport {
    int stagesPlayed = 0;
    std::uint64_t frames = 0;
    std::size_t errorLines = 0;
    std::size_t warningLines = 0;
    long peakResidentKb = 0;
    long warmResidentKb = 0;   // after the first stage (warm-up done)
    long finalResidentKb = 0;
    double frameCpuP50 = 0;
    double frameCpuP99 = 0;
    double frameCpuMax = 0;
    int detours = 0;
    int saveChecks = 0;
    std::vector<std::string> failures;
    std::vector<std::string> errorSamples;  // the first error lines seen

    // The figures, one per line.
    std::string Summary() const;
};

// The frames a stage may take: its fixed part, a part for each move of its stored solution, and for
// each detour the bot takes a part of its own and one for each pour it made and each move it added to
// the way to the end (moves off the solution to undo, the moves a restart or a walk Home throws away).
// A long stage with many detours so gets the time it really needs, and a stage that does not end
// still runs out.
class StageFrameBudget {
public:
    StageFrameBudget(const SoakOptions& options, int solutionMoves);
    void AddDetour(int moves);
    std::uint64_t Frames() const noexcept { return frames_; }

private:
    std::uint64_t framesPerMove_;
    std::uint64_t framesPerDetour_;
    std::uint64_t frames_;
};

// This process's resident set now and at its peak, in kB (0 when /proc cannot tell).
long ResidentKb();
long PeakResidentKb();
// What the C library's allocator holds for live blocks, in kB: freed memory it keeps does not count.
long HeapInUseKb();

class SoakBot {
public:
    SoakBot(GameSceneDriver& game, SoakOptions options);
    SoakReport Run();

private:
    // ---- places
    bool ReachHome();
    void HomeDetour();
    bool StartStageFromHome();
    bool PlayStage(int stageId);
    bool FinishResult(int stageId);
    // ---- detours in a stage
    void StageDetour();
    void WrongTaps();
    bool UndoByButton();
    void BuyHint();
    void BuyExtraBottle();
    void SpendMovesAndBuyMore();
    void PauseAndResume();
    void LeaveAndComeBack();
    // ---- helpers
    bool Pour(int from, int to);
    bool GetBackOnSolution();
    void HandleStuck();
    // Pays for the open offer with coins when they reach, else with an advertisement; false when no
    // offer opened within the wait.
    bool AcceptOffer(int waitFrames = 90);
    void CloseDialogs();
    void DismissTips();
    bool WaitState(int state, int maxFrames);
    bool Chance(double p);
    int Pick(int count);
    void Fail(const std::string& what);
    void CheckSave(int stageId);
    int State() const;

    GameSceneDriver& game_;
    SoakOptions options_;
    std::mt19937 random_;
    SoakReport report_;
    std::uint64_t lastBudget_ = 0;  // the frame budget of the stage played last
};

}  // namespace Brimwell::Testing
