/*
 * Plays stages end to end through the game's own controls and records what goes wrong. Run reaches
 * Home, starts a stage, and PlayStage follows its stored solution, mixing in random detours such
 * as undos, purchases, pauses and trips Home. Whatever a detour leaves behind, the play is brought
 * back onto the stored solution before the next stored pour. Failures are collected in one report
 * and the run goes on to the next stage, while a frame budget that grows with detours ends a stage
 * that hangs. Once a stage is solved, the save file is compared with the live data.
 */
#include "tests/app/SoakBot.h"

#include "engine/core/SceneObject.h"
#include "game/economy/Wallet.h"
#include "game/flow/BackNavigator.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateMachine.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "view/board/BoardView.h"
#include "view/screens/HomeScreen.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace Brimwell::Testing {
namespace {

using Core::GameState;

// The names a player's eye finds on screen.
constexpr const char* HomePlay = "UI/SafeArea/Home/PlayRoot/Play";
constexpr const char* HomeMenu = "UI/SafeArea/Home/Menu";
constexpr const char* HomeSettings = "UI/SafeArea/Home/Settings";
constexpr const char* HudUndo = "UI/SafeArea/Hud/Undo";
constexpr const char* HudRestart = "UI/SafeArea/Hud/Restart";
constexpr const char* HudHint = "UI/SafeArea/Hud/Hint";
constexpr const char* HudAddBottle = "UI/SafeArea/Hud/AddBottle";
constexpr const char* HudHome = "UI/SafeArea/Hud/Home";
// The bare popup paths, such as this one, serve to ask whether the popup is up; the paths below
// them name the buttons to tap.
constexpr const char* Offer = "UI/SafeArea/Offer";
constexpr const char* OfferCoins = "UI/SafeArea/Offer/Panel/Coins";
constexpr const char* OfferAd = "UI/SafeArea/Offer/Panel/Ad";
constexpr const char* PauseResume = "UI/SafeArea/Pause/Panel/Resume";
constexpr const char* PauseHome = "UI/SafeArea/Pause/Panel/Home";
constexpr const char* Stuck = "UI/SafeArea/Stuck";
constexpr const char* StuckRestart = "UI/SafeArea/Stuck/Panel/Restart";
constexpr const char* StuckMoves = "UI/SafeArea/Stuck/Panel/Moves";
constexpr const char* StuckAddBottle = "UI/SafeArea/Stuck/Panel/AddBottle";
constexpr const char* Result = "UI/SafeArea/Result";
constexpr const char* ResultNext = "UI/SafeArea/Result/Panel/Next";
constexpr const char* Tip = "UI/SafeArea/Tip";
constexpr const char* ExitStay = "UI/SafeArea/Exit/Panel/Stay";

// Reads one numeric field of the process status that Linux publishes as text. A line "VmRSS:
// 51200 kB" gives 51200, since extraction skips the blanks and stops before the unit. An absent
// field or a file that cannot be opened gives 0, so 0 means unknown rather than no memory.
long ProcField(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon belongs to the key so that a field whose name merely begins with the wanted one
    // does not match.
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            std::istringstream in(line.substr(key.size()));
            long kb = 0;
            in >> kb;
            return kb;
        }
    }
    return 0;
}

// The pours the bot still makes to solve the play along its stored solution: the moves off it undone,
// then the rest of the solution.
int MovesToSolve(const Gameplay::PuzzleSession& play)
{
    // Counts how far history and solution agree from the start. What follows the first difference
    // has to be undone, even if later pours happen to match the solution again.
    const auto& solution = play.StoredSolution();
    const auto& history = play.History();
    std::size_t prefix = 0;
    while (prefix < solution.size() && prefix < history.size() && history[prefix].From == solution[prefix].From &&
           history[prefix].To == solution[prefix].To)
        ++prefix;
    // With a solution of 10 pours, 6 pours made and the first 4 matching, this gives 6 - 4 + 10 -
    // 4 = 8: two undos and six pours.
    return static_cast<int>(history.size() - prefix + solution.size() - prefix);
}

}  // namespace

long ResidentKb() { return ProcField("VmRSS"); }
// Adds the bytes in use in malloc's arenas to those it mapped separately for large blocks, so big
// buffers count too. Unlike resident memory, this leaves out freed memory that the allocator still
// holds, which helps tell a leak from a heap that has merely not shrunk.
long HeapInUseKb()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}
// The kernel's high-water mark covers the whole life of the process, so it includes whatever ran
// before the bot.
long PeakResidentKb() { return ProcField("VmHWM"); }

// Fixed figures go through a bounded buffer, which snprintf truncates rather than overruns;
// failures and error samples have no length limit and are appended to the string afterwards.
std::string SoakReport::Summary() const
{
    char text[1024];
    std::snprintf(text, sizeof text,
                  "stages played: %d\nframes: %llu\ncrashes: 0\nfailures: %zu\nerror lines: %zu\nwarning lines: %zu\n"
                  "detours: %d\nsave checks: %d\nresident memory: after warm-up %ld kB, peak %ld kB, final %ld kB\n"
                  "frame CPU: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                  stagesPlayed, static_cast<unsigned long long>(frames), failures.size(), errorLines, warningLines,
                  detours, saveChecks, warmResidentKb, peakResidentKb, finalResidentKb, frameCpuP50, frameCpuP99,
                  frameCpuMax);
    std::string out = text;
    for (const std::string& f : failures) out += "failure: " + f + "\n";
    for (const std::string& e : errorSamples) out += "error line: " + e + "\n";
    return out;
}

// Starts with a fixed allowance plus a share for each stored pour: with stageFrames 600,
// framesPerMove 100 and 12 pours it is 1800 frames. Negative options are raised to 0 before the
// cast, as they would otherwise turn into huge unsigned numbers. The sum reads framesPerMove_, so
// that member has to be declared before frames_.
StageFrameBudget::StageFrameBudget(const SoakOptions& options, int solutionMoves)
    : framesPerMove_(static_cast<std::uint64_t>(std::max(0, options.framesPerMove))),
      framesPerDetour_(static_cast<std::uint64_t>(std::max(0, options.framesPerDetour))),
      frames_(static_cast<std::uint64_t>(std::max(0, options.stageFrames)) +
              framesPerMove_ * static_cast<std::uint64_t>(std::max(0, solutionMoves)))
{
}

// A detour earns its own allowance plus one for each extra pour it caused, so the budget only
// grows and a wandering bot is not mistaken for a hung stage.
void StageFrameBudget::AddDetour(int moves)
{
    frames_ += framesPerDetour_ + framesPerMove_ * static_cast<std::uint64_t>(std::max(0, moves));
}

// The seed is read from options_ because the parameter has been moved from by then; options_ must
// therefore be declared before random_. Random choices all draw from this one generator, so adding
// or removing a draw shifts every later choice for the same seed.
SoakBot::SoakBot(GameSceneDriver& game, SoakOptions options)
    : game_(game), options_(std::move(options)), random_(options_.seed)
{
}

// Gives -1 while there are no services. That equals no state the bot waits for, so callers can
// compare without a null check.
int SoakBot::State() const
{
    const auto services = game_.Services();
    return services ? static_cast<int>(services->States().Current()) : -1;
}

bool SoakBot::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

// Answers 0 to count - 1. A count of 1 or less gives 0 without using up a random number, and
// avoids an invalid range for the distribution.
int SoakBot::Pick(int count) { return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(random_); }

// Records the failure with state, stage and frame, and returns: it neither throws nor stops the
// run, so the caller decides whether to go on. Services and session may both be absent here, hence
// the checks.
void SoakBot::Fail(const std::string& what)
{
    const auto services = game_.Services();
    std::string where = " (state " + std::to_string(State());
    if (services && services->Flow().Session()) where += ", stage " + std::to_string(services->Flow().Session()->Stage().id);
    report_.failures.push_back(what + where + ", frame " + std::to_string(game_.FramesRun()) + ")");
}

bool SoakBot::WaitState(int state, int maxFrames)
{
    return game_.WaitUntil([&] { return State() == state; }, maxFrames);
}

// The loop counts attempts, not solved stages: one that cannot start or is not solved uses up a
// turn, so stagesPlayed can end below options.stages. Losing the services or a request to quit
// ends the loop early, and the totals are still filled in.
SoakReport SoakBot::Run()
{
    const std::uint64_t framesBefore = game_.FramesRun();
    if (!ReachHome()) Fail("Home never finished its intro");
    auto services = game_.Services();
    if (services && options_.firstStage > 1) {
        // Where a long run starts: the stages before it count as reached, as a player's save would say.
        auto& data = services->Store().Data();
        // Raises the unlocked stage but never lowers it, so a save that is already further on
        // keeps its progress.
        if (data.highestUnlockedStage < options_.firstStage) data.highestUnlockedStage = options_.firstStage;
        services->Store().MarkDirty();
    }
    for (int played = 0; played < options_.stages && game_.Services() && !game_.QuitRequested(); ++played) {
        const std::uint64_t startFrame = game_.FramesRun();
        // After Next the following stage is already running: often it is played at once, otherwise the
        // bot goes Home first, where the menus are visited.
        const bool running = State() == static_cast<int>(GameState::Playing) && game_.Services()->Flow().Session();
        // A running stage is still left for Home in 40 of 100 cases, so both ways into a stage get
        // exercised. When nothing is running, Home is the one way in.
        if (!running || Chance(0.4)) {
            if (!ReachHome()) Fail("could not get back to Home");
            if (Chance(options_.homeDetourChance)) HomeDetour();
            if (!StartStageFromHome()) {
                Fail("Play did not start a stage");
                continue;
            }
        }
        const int stageId = game_.Services()->Flow().Session()->Stage().id;
        if (!PlayStage(stageId)) continue;
        FinishResult(stageId);
        ++report_.stagesPlayed;
        // The baseline is taken after the first attempt, once loading and first-use allocations
        // are behind, so later growth can be judged against it. If that attempt fails, no baseline
        // is recorded.
        if (played == 0) report_.warmResidentKb = ResidentKb();
        // Error texts must be copied before the log is forgotten below. Ten samples at most are
        // kept, so an error repeated on every frame cannot swell the report.
        for (const Engine::LogEntry& entry : game_.Log().Entries())
            if (entry.level == Engine::LogLevel::Error && report_.errorSamples.size() < 10)
                report_.errorSamples.push_back(entry.text);
        game_.ForgetLog();
        if (options_.progress) {
            char line[256];
            std::snprintf(line, sizeof line, "stage %d done in %llu frames (budget %llu); resident %ld kB, heap in use %ld kB; failures %zu; errors %zu",
                          stageId, static_cast<unsigned long long>(game_.FramesRun() - startFrame),
                          static_cast<unsigned long long>(lastBudget_), ResidentKb(), HeapInUseKb(),
                          report_.failures.size(), game_.Errors());
            options_.progress(line);
        }
    }
    // A difference, because the driver may have run frames before the bot took over.
    report_.frames = game_.FramesRun() - framesBefore;
    report_.errorLines = game_.Errors();
    report_.warningLines = game_.Warnings();
    report_.finalResidentKb = ResidentKb();
    report_.peakResidentKb = PeakResidentKb();
    report_.frameCpuP50 = game_.FrameCpu().Percentile(0.5);
    report_.frameCpuP99 = game_.FrameCpu().Percentile(0.99);
    report_.frameCpuMax = game_.FrameCpu().Max();
    return report_;
}

// ---- places

bool SoakBot::ReachHome()
{
    // Takes one step towards Home for the state it finds, lets 20 frames pass and looks again. A
    // route may need several steps, for example from the result to the map and then Home; twelve
    // rounds bound the walk.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const int state = State();
        if (state == static_cast<int>(GameState::Home)) {
            auto* home = game_.Scene().FindAny<View::HomeScreen>();
            // Being in the Home state is not enough, since the intro may still be running. If it
            // does not end within 400 frames the answer is false at once, without further
            // attempts.
            if (game_.WaitUntil([&] { return home && home->IntroDone(); }, 400)) return true;
            return false;
        }
        if (state == static_cast<int>(GameState::Playing) || state == static_cast<int>(GameState::StageFailed)) {
            // An open popup would take the back key or cover the HUD, so popups go first.
            CloseDialogs();
            if (!game_.Tap(HudHome)) game_.Back();
        } else if (state == static_cast<int>(GameState::Paused)) {
            if (!game_.Tap(PauseHome)) game_.Back();
        } else if (state == static_cast<int>(GameState::StageCompleted)) {
            // The result appears some time after the state changes; the back key waits for it so
            // that the result is what receives it.
            game_.WaitUntil([&] { return game_.IsShown(Result); }, 300);
            game_.Back();  // the result's back key leads to the map
        } else {
            CloseDialogs();
            game_.Back();
        }
        game_.Frames(20);
    }
    return State() == static_cast<int>(GameState::Home);
}

void SoakBot::HomeDetour()
{
    ++report_.detours;
    CloseDialogs();
    // Cases 1 to 3 share a branch that draws again among three pages, so each page comes up with
    // 3/6 x 1/3 = 1/6, as often as the map, the settings or the exit popup.
    switch (Pick(6)) {
        case 0: {  // the map, and back with the back key
            const std::string map = std::string(HomeMenu) + "/Map";
            if (!game_.Tap(map)) break;
            if (!WaitState(static_cast<int>(GameState::StageSelection), 60)) Fail("the map button did not open the map");
            game_.Seconds(0.5);
            game_.Back();
            if (!WaitState(static_cast<int>(GameState::Home), 60)) Fail("the back key did not leave the map");
            break;
        }
        case 1:  // the shop, the achievements, the daily popup: open, look, back key
        case 2:
        case 3: {
            static const char* const buttons[] = {"Themes", "Achievements", "Daily"};
            const std::string path = std::string(HomeMenu) + "/" + buttons[Pick(3)];
            if (!game_.Tap(path)) break;
            game_.Seconds(0.6);
            if (game_.Services()->Back().OpenDialogCount() < 1) {
                Fail(std::string("the ") + path + " button opened no dialog");
                break;
            }
            // Now and then take the daily reward when it is there.
            if (Engine::SceneObject* claim = game_.FindNamed("UI/SafeArea/Daily", "Claim"); claim && Chance(0.5)) {
                if (game_.TapObject(claim)) game_.Seconds(2.5);  // the coins fly, the popup closes itself
            }
            CloseDialogs();
            break;
        }
        case 4: {  // settings, open and closed
            if (!game_.Tap(HomeSettings)) break;
            game_.Seconds(0.4);
            CloseDialogs();
            break;
        }
        default: {  // the exit popup, and stay
            game_.Back();
            game_.Seconds(0.4);
            if (!game_.Tap(ExitStay)) game_.Back();
            game_.Frames(10);
            break;
        }
    }
    game_.Frames(5);
}

// Either Playing or StageFailed counts as started, since PlayStage can deal with both. The session
// check guards the callers, which use the session without testing it.
bool SoakBot::StartStageFromHome()
{
    CloseDialogs();
    if (!game_.Tap(HomePlay)) return false;
    if (!game_.WaitUntil([&] {
            const int s = State();
            return s == static_cast<int>(GameState::Playing) || s == static_cast<int>(GameState::StageFailed);
        }, 120))
        return false;
    return game_.Services()->Flow().Session() != nullptr;
}

// Each pass looks at the state afresh and does one thing, because a pour, a detour or a popup may
// have changed it. True means the stage is completed; false means it was given up, with a failure
// recorded unless a quit was requested.
bool SoakBot::PlayStage(int stageId)
{
    const auto services = game_.Services();
    const std::uint64_t began = game_.FramesRun();
    StageFrameBudget budget(options_, static_cast<int>(services->Flow().Session()->StoredSolution().size()));
    int missed = 0;
    while (game_.FramesRun() - began < budget.Frames()) {
        // Kept for the progress line, which is written after the budget object is gone.
        lastBudget_ = budget.Frames();
        if (game_.QuitRequested()) return false;  // told to stop (a signal): the run ends here
        const int state = State();
        if (state == static_cast<int>(GameState::StageCompleted)) return true;
        const auto play = services->Flow().Session();
        // The id is compared rather than the session itself, because leaving and coming back makes
        // a new session for the same stage and that is allowed.
        if (!play || play->Stage().id != stageId) {
            Fail("the stage ended without being solved");
            return false;
        }
        if (state == static_cast<int>(GameState::StageFailed)) {
            HandleStuck();
            continue;
        }
        if (state == static_cast<int>(GameState::Paused)) {
            if (!game_.Tap(PauseResume)) game_.Back();
            game_.Frames(5);
            continue;
        }
        // Any other state is passed through by letting single frames run; the budget bounds the
        // wait.
        if (state != static_cast<int>(GameState::Playing)) {
            game_.Frames(1);
            continue;
        }
        DismissTips();
        if (services->Back().OpenDialogCount() > 0) CloseDialogs();
        if (Chance(options_.detourChance)) {
            // Both figures are taken before the detour because it may replace the session. If 6
            // pours were left, the detour made 3 and 9 are left now, the budget grows by 3 + 3 = 6
            // moves besides the detour's own allowance.
            const int workBefore = MovesToSolve(*play);
            const int poursBefore = play->TotalPours();
            StageDetour();
            // A walk Home starts a new session: every pour of it came after the detour began.
            const auto now = services->Flow().Session();
            const int poured = !now ? 0 : now == play ? std::max(0, now->TotalPours() - poursBefore) : now->TotalPours();
            budget.AddDetour(poured + (now ? std::max(0, MovesToSolve(*now) - workBefore) : 0));
            continue;
        }
        // The next stored move makes sense only while the history follows the solution, so stray
        // pours are undone first.
        if (!play->IsOnStoredSolution()) {
            if (!GetBackOnSolution()) Fail("could not get back onto the stored solution");
            continue;
        }
        const Puzzle::Move move = play->NextStoredSolutionMove();
        if (move.From < 0) {
            Fail("no stored move on an unsolved stage");
            return false;
        }
        if (!Pour(move.From, move.To)) {
            // Misses add up over the whole stage and are not reset by a pour that works; the sixth
            // one gives the stage up.
            if (++missed > 5) {
                Fail("the stored move " + std::to_string(move.From) + "->" + std::to_string(move.To) + " could not be tapped");
                return false;
            }
        }
    }
    Fail("the stage took more than its frame budget of " + std::to_string(budget.Frames()));
    return false;
}

// The save is checked while the result is still up, before Next can start another stage and change
// the live data that the file is compared with.
bool SoakBot::FinishResult(int stageId)
{
    if (!game_.WaitUntilSettled(600)) Fail("the board never settled after the last pour");
    if (!game_.WaitUntil([&] { return game_.IsShown(Result); }, 240)) {
        Fail("the result never showed");
        return false;
    }
    CheckSave(stageId);
    game_.Seconds(Chance(0.3) ? 3.0 : 0.8);  // the stars, the coins, sometimes the whole toast
    if (Chance(0.15)) {
        game_.Back();  // off to the map instead of the next stage
        WaitState(static_cast<int>(GameState::StageSelection), 120);
        return true;
    }
    if (!game_.Tap(ResultNext)) {
        Fail("the result had no Next to tap");
        return false;
    }
    // The next stage started; the bot goes Home through the HUD before it plays it, and so every stage
    // starts from Home (the visits to the menus happen there).
    game_.WaitUntil([&] { return State() == static_cast<int>(GameState::Playing) || State() == static_cast<int>(GameState::StageFailed); }, 240);
    return true;
}

// ---- detours in a stage

void SoakBot::StageDetour()
{
    ++report_.detours;
    switch (Pick(9)) {
        case 0:
        case 1: WrongTaps(); break;
        case 2: {  // a pour along the solution taken back
            const auto play = game_.Services()->Flow().Session();
            const Puzzle::Move move = play->NextStoredSolutionMove();
            // The pour may have been the last one and solved the stage, so the undo is tried only
            // if play is still going on.
            if (move.From >= 0 && Pour(move.From, move.To) && State() == static_cast<int>(GameState::Playing)) UndoByButton();
            break;
        }
        case 3: game_.Tap(HudRestart); game_.WaitUntilSettled(300); break;
        case 4: BuyHint(); break;
        case 5: BuyExtraBottle(); break;
        case 6: SpendMovesAndBuyMore(); break;
        case 7: PauseAndResume(); break;
        default: LeaveAndComeBack(); break;
    }
}

// Taps two bottles at random without asking whether the pour is legal. If it happens to be, the
// play may leave the stored solution, and PlayStage brings it back.
void SoakBot::WrongTaps()
{
    const auto play = game_.Services()->Flow().Session();
    const int n = play->Board().ContainerCount();
    const int from = Pick(n);
    int to = Pick(n);
    // Steps to the next bottle and wraps round: with 4 bottles and 3 drawn twice, the target
    // becomes 0.
    if (to == from) to = (to + 1) % n;
    game_.TapBottle(from);
    game_.TapBottle(to);
    if (play->SelectedContainer() >= 0) game_.TapBottle(play->SelectedContainer());  // put it back down
    game_.WaitUntilSettled(300);
}

// Success is judged by a lower move count, not by the tap, because the button may open an offer
// instead of undoing. The session is fetched again afterwards in case it was replaced.
bool SoakBot::UndoByButton()
{
    const auto play = game_.Services()->Flow().Session();
    if (!play || !play->CanUndo()) return false;
    const int before = play->MoveCount();
    game_.WaitUntilSettled(300);
    if (!game_.Tap(HudUndo)) return false;
    game_.Frames(3);
    if (game_.IsShown(Offer)) AcceptOffer();
    game_.WaitUntilSettled(300);
    const auto now = game_.Services()->Flow().Session();
    return now && now->MoveCount() < before;
}

void SoakBot::BuyHint()
{
    const auto play = game_.Services()->Flow().Session();
    // Counted beforehand so that a hint already shown in this stage does not pass for the one just
    // bought.
    const int hintsBefore = game_.Board() ? game_.Board()->HintsShown() : 0;
    if (!game_.Tap(HudHint)) return;
    // The search runs on the worker; its answer opens the offer (or pulses a suggestion).
    if (game_.WaitUntil([&] { return game_.IsShown(Offer); }, 240)) {
        if (AcceptOffer() && game_.Board() && game_.Board()->HintsShown() == hintsBefore && play->IsOnStoredSolution())
            Fail("a bought hint was not shown on the board");
    }
    game_.Seconds(0.5);
}

void SoakBot::BuyExtraBottle()
{
    const auto play = game_.Services()->Flow().Session();
    if (!play->CanAddExtraBottle()) {
        game_.Tap(HudAddBottle);  // refused: the button wobbles
        game_.Frames(10);
        return;
    }
    const int before = play->Board().ContainerCount();
    if (!game_.Tap(HudAddBottle)) return;
    // Counts the bottles in the session's board, so the rules themselves must have gained exactly
    // one.
    if (AcceptOffer() && play->Board().ContainerCount() != before + 1) Fail("a bought extra bottle did not appear");
    game_.WaitUntilSettled(300);
}

void SoakBot::SpendMovesAndBuyMore()
{
    const auto play = game_.Services()->Flow().Session();
    if (!play->UsesMoves() || !play->HasMoveLimit()) {
        WrongTaps();
        return;
    }
    // Pour back and forth until the limit is spent, then buy moves from the stuck popup.
    for (int guard = 0; guard < 200 && State() == static_cast<int>(GameState::Playing); ++guard) {
        // Tries pairs in ascending order and makes the first legal pour, with no aim of solving.
        // The round ends when nothing can be poured, when the state leaves Playing or after 200
        // pours.
        bool poured = false;
        const int n = play->Board().ContainerCount();
        for (int a = 0; a < n && !poured; ++a)
            for (int b = 0; b < n && !poured; ++b)
                if (a != b && play->CanTapMove(a, b)) poured = Pour(a, b);
        if (!poured) break;
    }
    if (State() == static_cast<int>(GameState::StageFailed)) HandleStuck();
}

void SoakBot::PauseAndResume()
{
    // Half the time the whole application is paused, with a value from 2 to 21, instead of opening
    // the pause popup.
    if (Chance(0.5)) {
        game_.PauseApplication(Pick(20) + 2);
        game_.Frames(5);
        return;
    }
    game_.Back();
    if (!WaitState(static_cast<int>(GameState::Paused), 30)) {
        Fail("the back key did not pause the stage");
        return;
    }
    game_.Seconds(0.4);
    if (Chance(0.5)) game_.Tap(PauseResume);
    else game_.Back();
    if (!game_.WaitUntil([&] {
            const int s = State();
            return s == static_cast<int>(GameState::Playing) || s == static_cast<int>(GameState::StageFailed);
        }, 60))
        Fail("the pause popup did not resume the stage");
}

// Compares the session after the return with the one held from before: same stage, no moves made.
void SoakBot::LeaveAndComeBack()
{
    const auto play = game_.Services()->Flow().Session();
    if (!game_.Tap(HudHome)) return;
    if (!WaitState(static_cast<int>(GameState::Home), 60)) {
        Fail("the HUD's Home did not reach Home");
        return;
    }
    if (!ReachHome()) return;
    if (Chance(0.3)) game_.PauseApplication(3);
    if (!StartStageFromHome()) {
        Fail("Play did not resume the stage left for Home");
        return;
    }
    // Leaving through the HUD gives the attempt up: Play starts the same stage afresh.
    const auto again = game_.Services()->Flow().Session();
    if (again->Stage().id != play->Stage().id || again->MoveCount() != 0)
        Fail("the stage left for Home did not start again afresh");
}

// ---- helpers

bool SoakBot::Pour(int from, int to)
{
    const auto play = game_.Services()->Flow().Session();
    if (!play) return false;
    // A bottle still busy with an earlier pour may not take a tap, so both have to be free first.
    game_.WaitUntil([&] {
        const View::BoardView* board = game_.Board();
        return !board || (!board->IsBottleBusy(from) && !board->IsBottleBusy(to));
    }, 300);
    const int before = play->TotalPours();
    // Another bottle left selected would make the tap on the source count as its target, so that
    // one is put down first.
    if (play->SelectedContainer() >= 0 && play->SelectedContainer() != from) game_.TapBottle(play->SelectedContainer());
    game_.TapBottle(from);
    game_.TapBottle(to);
    // The session's pour count decides, so a refused pour gives false even though both taps
    // landed. It is compared with the count from before the taps.
    const bool poured = play->TotalPours() > before;
    game_.WaitUntilSettled(600);
    return poured;
}

bool SoakBot::GetBackOnSolution()
{
    // One undo for each move off the solution (moves spent to the limit can be many more than a
    // stage's solution), and room for the restarts and stuck popups on the way.
    const auto start = game_.Services()->Flow().Session();
    // After 37 moves this allows 77 rounds.
    const int tries = 40 + (start ? start->MoveCount() : 0);
    for (int guard = 0; guard < tries; ++guard) {
        const auto play = game_.Services()->Flow().Session();
        // A missing session or a solved stage also ends the search with true: there is nothing
        // left to undo, and PlayStage judges the new state itself.
        if (!play || play->IsSolved() || play->IsOnStoredSolution()) return true;
        if (State() == static_cast<int>(GameState::StageFailed)) {
            HandleStuck();
            continue;
        }
        // When undo does nothing, for want of a move to undo or because its offer was not taken, a
        // restart clears the attempt instead.
        if (!UndoByButton()) {
            game_.Tap(HudRestart);
            game_.WaitUntilSettled(300);
        }
    }
    const auto play = game_.Services()->Flow().Session();
    return !play || play->IsOnStoredSolution();
}

// Picks a way out that fits the cause: more moves when the limit is spent, an extra bottle when no
// useful pour is left, otherwise a restart. The random share keeps all three in use, and a restart
// is the fallback.
void SoakBot::HandleStuck()
{
    if (!game_.WaitUntil([&] { return game_.IsShown(Stuck) || State() != static_cast<int>(GameState::StageFailed); }, 240)) {
        Fail("the stuck popup never showed");
    }
    // The stage may have left the failed state during the wait, and then there is no popup to
    // answer.
    if (State() != static_cast<int>(GameState::StageFailed)) return;
    game_.Frames(20);
    const auto play = game_.Services()->Flow().Session();
    if (play && play->IsOutOfMoves() && game_.IsShown(StuckMoves) && Chance(0.6)) {
        game_.Tap(StuckMoves);
        AcceptOffer();
    } else if (play && !play->IsOutOfMoves() && game_.IsShown(StuckAddBottle) && play->CanAddExtraBottle() && Chance(0.3)) {
        game_.Tap(StuckAddBottle);
        AcceptOffer();
    } else {
        game_.Tap(StuckRestart);
    }
    game_.WaitUntilSettled(300);
    game_.Frames(5);
    // A purchase that came to nothing leaves the stage failed, so it is restarted rather than left
    // to the caller's next round.
    if (State() == static_cast<int>(GameState::StageFailed) && !game_.IsShown(Offer)) {
        game_.Tap(StuckRestart);
        game_.Frames(5);
    }
}

// Pays with coins or an advertisement and falls back to the other when the first button cannot be
// tapped. True means the offer came up and is gone again; false means it never showed or had to be
// closed at the end.
bool SoakBot::AcceptOffer(int waitFrames)
{
    if (!game_.WaitUntil([&] { return game_.IsShown(Offer); }, waitFrames)) return false;
    game_.Seconds(0.4);  // it pops in
    const bool coins = game_.IsShown(OfferCoins) && Chance(0.6);
    if (!(coins && game_.Tap(OfferCoins))) {
        if (!game_.Tap(OfferAd)) game_.Tap(OfferCoins);
    }
    game_.Frames(10);
    if (game_.IsShown(Offer)) {
        // Too few coins: the advertisement pays instead.
        if (!game_.Tap(OfferAd)) game_.Back();
        game_.Frames(10);
    }
    if (game_.IsShown(Offer)) {
        game_.Back();
        game_.Frames(10);
        return false;
    }
    return true;
}

// Closes one dialog per back key and lets frames pass between them, as dialogs can be stacked. The
// count is tested before each press, because a back key with nothing open would act on the screen
// itself and could leave Home or pause the stage.
void SoakBot::CloseDialogs()
{
    for (int guard = 0; guard < 8; ++guard) {
        const auto services = game_.Services();
        if (!services || services->Back().OpenDialogCount() == 0) return;
        game_.Back();
        game_.Frames(15);
    }
    if (game_.Services() && game_.Services()->Back().OpenDialogCount() > 0) Fail("the back key did not close the open dialogs");
}

// Looks again after each back key, since another tip may follow; four at most are closed per call.
void SoakBot::DismissTips()
{
    for (int guard = 0; guard < 4 && game_.IsShown(Tip); ++guard) {
        game_.Back();
        game_.Frames(20);
    }
}

// Waits until the store has no unsaved changes, as comparing earlier would report a difference
// that is merely not written yet. Both sides are then turned into text by the same function, so
// any field that reaches the text and was lost on the way to disk shows up.
void SoakBot::CheckSave(int stageId)
{
    const auto services = game_.Services();
    if (!game_.WaitUntil([&] { return !services->Store().IsDirty(); }, 180)) {
        Fail("the store kept unsaved changes after stage " + std::to_string(stageId));
        return;
    }
    const std::optional<Save::PlayerData> stored = game_.ReadSaveFile();
    ++report_.saveChecks;
    if (!stored) {
        Fail("the save file could not be read after stage " + std::to_string(stageId));
        return;
    }
    if (GameSceneDriver::SaveText(*stored) != GameSceneDriver::SaveText(services->Store().Data()))
        Fail("the save file differs from the live data after stage " + std::to_string(stageId));
}

}  // namespace Brimwell::Testing
