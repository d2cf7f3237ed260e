#pragma once
// Every screen state of the game, each with the way a player gets there from a fresh start: Home during
// and after its intro, the map (and further on), the tutorial hand, a pour in flight, the result (with
// three stars, one, and a design won) and the toast, the HUD with and without a move limit (and with
// it nearly spent), the largest board, a bought bottle design in play, each mechanic's tip, both stuck
// popups, the pause, each assist offer (and one with no advertisement to watch), the exit and settings
// popups, the daily popup before and after a claim and on the week's last day, the achievements and
// the shop's two tabs at their tops and their ends, and a preview of each tab. The gallery photographs
// them; the frame benchmark times them.
//
// A stop's `reach` runs on a driver that has just booted (a new player on a fresh folder) and answers
// whether the state was reached; a screen that is not built yet shows whatever is there, and `reach`
// says false. The ways in are the player's: taps on what is shown, taps on bottles, swipes, the back
// key. Where a state needs a player further on (a later stage, days of daily rewards, stages cleared),
// the save data is set before Home's Play or the page opens, as a returning player's save would have
// it. The one state no stored stage reaches by a few taps (stuck with moves left: no productive pour)
// plays a small stage stood in through the host's stages hook.
#include "tests/app/GameSceneDriver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brimwell::Testing {

struct TourStop {
    std::string name;   // file name and caption: "home", "stuck-moves", ...
    std::string note;   // what is shown, for the caption
    std::function<bool(GameSceneDriver&)> reach;
    // Changes the boot before the driver is made (a stage stood in through the host's stages hook);
    // may be empty.
    std::function<void(GameSceneOptions&)> prepare;
};

std::vector<TourStop> ScreenTour();

// ---- the steps the stops are made of, open to tests and tools
// Waits for Home's intro to end.
bool WaitForHome(GameSceneDriver& game);
// From Home: makes `stageId` the stage Play starts (a save that reached it) and taps Play; waits for
// the play. Tips stay up unless `dismissTips`.
bool PlayStage(GameSceneDriver& game, int stageId, bool dismissTips = true);
// Pours the running stage's stored solution by taps on the bottles, settling between pours; stops
// before the last pour when `leaveLast` (so the next tap solves it).
bool PourStoredSolution(GameSceneDriver& game, bool leaveLast = false);
// Leaves in `folder` what a device whose save cannot be read has: a folder where the save file should
// be and, beside it, a readable backup of a player who has reached `stage` with `coins` coins.
void SeedUnreadableSaveWithBackup(const std::string& folder, int stage, std::int64_t coins);
// From a running stage: makes every later save fail (a folder takes the temporary file's name) and
// pours once, so the autosave meets the failure; waits for the save notice.
bool FailSavesMidStage(GameSceneDriver& game);
// The first stage (from 2) whose record matches; 0 when none does.
int FirstStageWhere(GameSceneDriver& game, const std::function<bool(const Puzzle::StageDefinition&)>& matches);

}  // namespace Brimwell::Testing
