/*
 * Builds the list of screens to visit, each with a function that drives the running game there by
 * taps, drags and waits and returns whether it arrived. The stops are put together from small
 * helpers: WaitForHome, then PlayStage or OpenFromHome, then pours, taps and a pause for
 * animations. Where play alone would take too long, a helper edits the player data in the store
 * first, and this has to happen before the page or stage that reads it is opened. A few stops also
 * carry a prepare function that changes the game's options.
 */
#include "tests/app/ScreenTour.h"

#include "tests/app/KitPage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/ScrollView.h"
#include "game/ads/SimulatedAdService.h"
#include "game/clock/CalendarDays.h"
#include "game/flow/BackNavigator.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameState.h"
#include "game/flow/GameStateMachine.h"
#include "game/progression/ProgressionService.h"
#include "game/save/FileSaveService.h"
#include "game/save/PlayerDataStore.h"
#include "game/session/PuzzleSession.h"
#include "puzzle/IBoardView.h"
#include "puzzle/StageRuleFlags.h"
#include "host/GameBootstrap.h"
#include "view/board/BoardView.h"
#include "view/screens/AchievementsPopup.h"
#include "view/screens/CosmeticGrid.h"
#include "view/screens/DailyRewardPopup.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/ShopPopup.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Testing {
namespace {

using Core::GameState;

GameState StateOf(GameSceneDriver& game) { return game.Services()->States().Current(); }

// The session is null when no stage is being played. PlayStage succeeds only with a session, so
// stops that follow it use the result unchecked, while helpers that can be called at other times
// test it.
std::shared_ptr<Gameplay::PuzzleSession> Play(GameSceneDriver& game) { return game.Services()->Flow().Session(); }

// The default of 240 frames is 4 seconds at 60 frames a second. The result is false when the path
// has not shown up by then.
bool WaitFor(GameSceneDriver& game, std::string_view path, int frames = 240)
{
    return game.WaitUntil([&] { return game.IsShown(path); }, frames);
}

void DismissTips(GameSceneDriver& game)
{
    // Back is pressed only while a tip is showing, since without one the same key would pause the
    // stage. The limit of four keeps a tip that won't close from hanging the tour.
    for (int guard = 0; guard < 4 && game.IsShown("UI/SafeArea/Tip"); ++guard) {
        game.Back();
        game.Frames(20);
    }
}

// Pours by tapping the source and then the destination. The taps themselves don't tell whether the
// pour was accepted, so the session's count of pours is compared before and after. It returns
// while the pour may still be animating; callers wait for the board to settle before the next
// taps.
bool TapPour(GameSceneDriver& game, int from, int to)
{
    const auto play = Play(game);
    if (!play) return false;
    const int before = play->TotalPours();
    game.TapBottle(from);
    game.TapBottle(to);
    return play->TotalPours() > before;
}

// Pours the first legal pour there is between bottles not `kept` out of it, and lets it settle;
// false when there is none.
bool PourAny(GameSceneDriver& game, const std::function<bool(int)>& kept = {})
{
    const auto play = Play(game);
    if (!play) return false;
    const int n = play->Board().ContainerCount();
    // Pairs are tried in ascending order, source first: with three bottles 0 to 1, 0 to 2, 1 to 0
    // and so on. TapPour stands last in the condition because it changes the board; the tests
    // before it only ask. A bottle that `kept` accepts is neither source nor destination.
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (a != b && !(kept && (kept(a) || kept(b))) && play->CanTapMove(a, b) && TapPour(game, a, b))
                return game.WaitUntilSettled();
    return false;
}

// Pours back and forth (any legal pour) until the stage's move limit is spent.
bool SpendMoves(GameSceneDriver& game)
{
    // Ends when the stage leaves the Playing state, for whatever reason. The cap of 200 pours
    // stops a stage without a move limit from going on forever.
    for (int guard = 0; guard < 200 && StateOf(game) == GameState::Playing; ++guard)
        if (!PourAny(game)) return false;
    // The loop also ends when the stage was solved by chance or the cap was hit, so only a failed
    // stage counts as success.
    return StateOf(game) == GameState::StageFailed;
}

// Stage 2 replaced by four full bottles and one empty, every top colour different: pouring the first
// bottle's top into the empty one leaves no pour at all, with moves to spare.
class DeadEndStageTwo final : public Progression::IStageRepository {
public:
    // Keeps the game's own repository, to which every stage but the second is passed on.
    explicit DeadEndStageTwo(std::shared_ptr<const Progression::IStageRepository> game) : game_(std::move(game))
    {
        Puzzle::StageDefinition stage;
        stage.id = 2;
        stage.world = 1;
        stage.capacity = 3;
        stage.colorCount = 4;
        stage.containerCount = 5;
        // The trailing comma leaves a fifth field empty, matching containerCount. Each of the four
        // digits occurs three times, which fills four bottles of capacity 3. Change the layout
        // only together with capacity, colorCount and containerCount, and with the pour from 0 to
        // 4 that the "stuck-bottle" stop makes.
        stage.layout = "210,013,132,023,";
        stage.theme = "dead end";
        // Built once and shared, so that each request for stage 2 gets the same object.
        stage_ = std::make_shared<const Puzzle::StageDefinition>(std::move(stage));
    }
    std::int32_t Count() const override { return game_->Count(); }
    // Only id 2 is replaced. Count stays the game's own, so code that walks all the stages sees
    // the usual range.
    std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t id) const override { return id == 2 ? stage_ : game_->Get(id); }

private:
    std::shared_ptr<const Progression::IStageRepository> game_;
    std::shared_ptr<const Puzzle::StageDefinition> stage_;
};

// Taps a button given by its path below Home, for example "Menu/Map", and gives the page `settle`
// seconds to come in. True means that the tap was made, not that the page is up; callers that need
// to be sure check the state or IsShown themselves.
bool OpenFromHome(GameSceneDriver& game, const std::string& button, double settle = 1.0)
{
    if (!WaitForHome(game)) return false;
    if (!game.Tap("UI/SafeArea/Home/" + button)) return false;
    game.Seconds(settle);
    return true;
}

// Plays stage 1 with its stored solution and returns as soon as the result page is shown. Its
// entrance is still running then, so callers add their own pause before looking at it or tapping
// on it.
bool StageOneSolved(GameSceneDriver& game)
{
    if (!WaitForHome(game) || !PlayStage(game, 1)) return false;
    if (!PourStoredSolution(game)) return false;
    return WaitFor(game, "UI/SafeArea/Result");
}

// Opens stage 2 and taps a HUD button that is expected to bring up the offer popup. If the tap has
// any other effect, the wait runs out and the result is false.
bool OfferFromHud(GameSceneDriver& game, const char* button)
{
    if (!WaitForHome(game) || !PlayStage(game, 2)) return false;
    game.Seconds(0.5);
    if (!game.Tap(std::string("UI/SafeArea/Hud/") + button)) return false;
    if (!WaitFor(game, "UI/SafeArea/Offer")) return false;
    game.Seconds(0.8);
    return true;
}

// The popup belongs to the scene; callers only borrow the pointer. Null means that Home was not
// reached, the button could not be tapped or the scene has no such popup.
View::ShopPopup* OpenShop(GameSceneDriver& game)
{
    if (!OpenFromHome(game, "Menu/Themes")) return nullptr;
    return game.Scene().FindAny<View::ShopPopup>();
}

bool SelectTab(GameSceneDriver& game, const char* name)
{
    // The loop body runs at most once: it either returns the result of the tap or breaks. A
    // missing object, or one without a Button, gives false.
    for (Engine::SceneObject* object = game.FindNamed("UI/SafeArea/Shop", name); object;) {
        if (object->Get<Engine::Button>()) return game.TapObject(object);
        break;
    }
    return false;
}

// Taps the grid's second card (the first is the design worn now) to preview it.
bool PreviewSecondCard(GameSceneDriver& game, View::CosmeticGrid* grid)
{
    // Callers pass the grid straight from the popup, so a null grid and a grid with fewer than two
    // cards are both turned away here.
    if (!grid || grid->Cards().size() < 2) return false;
    const auto& card = grid->Cards()[1];
    if (!card.Button.Get() || !game.TapObject(&card.Button.Get()->Object())) return false;
    game.Seconds(1.2);
    return true;
}


// Pours any legal pour until the stage's move limit is down to `left` moves.
bool SpendMovesTo(GameSceneDriver& game, int left)
{
    const auto play = Play(game);
    // The state is checked along with the count, because a stage that was solved or failed on the
    // way must end the loop too.
    for (int guard = 0; guard < 200 && play && StateOf(game) == GameState::Playing && play->MovesLeft() > left; ++guard)
        if (!PourAny(game)) return false;
    // Demands the exact number: a stage that starts with fewer than `left` moves skips the loop
    // and fails here instead of passing as low on moves.
    return play && StateOf(game) == GameState::Playing && play->MovesLeft() == left;
}

// Two wasted pours that leave the board as it was: a bottle of one colour poured whole into an empty
// one and back.
bool PourThereAndBack(GameSceneDriver& game)
{
    const auto play = Play(game);
    if (!play) return false;
    const Puzzle::IBoardView& board = play->Board();
    const int n = board.ContainerCount();
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            // The source must hold a single colour and the destination must be empty, so the pour
            // moves everything. Afterwards the two have swapped roles, and pouring back restores
            // both. A source of mixed colours would give up only its top and change the board.
            if (a == b || board.IsEmpty(a) || !board.IsMonochrome(a) || !board.IsEmpty(b) || !play->CanTapMove(a, b)) continue;
            if (!TapPour(game, a, b)) return false;
            // The second pour is tapped only once the first has come to rest.
            game.WaitUntilSettled();
            if (!TapPour(game, b, a)) return false;
            return game.WaitUntilSettled();
        }
    return false;
}

// Taken from the driver's clock, so that day numbers written into the save agree with the day the
// game sees.
std::int32_t Today(GameSceneDriver& game) { return Core::CalendarDays::DayNumber(game.Clock().LocalNow()); }

// What the save of a player who has reached `reached` holds: stages 1 .. reached - 1 cleared (one,
// two or three stars, varying as a player's do, in a few moves over each stage's minimum), the
// counters those clears add up to, and every achievement they earned, seen on the page except the
// last `unseen` earned, which the last clears brought.
void ReturningPlayer(GameSceneDriver& game, int reached, int unseen = 0)
{
    const auto services = game.Services();
    auto& data = services->Store().Data();
    const auto& stages = services->Progression().Stages();
    // Raises the unlocked stage but never lowers it, so a save that is already further on keeps
    // its place.
    data.highestUnlockedStage = std::max(data.highestUnlockedStage, reached);
    auto& stats = data.statistics;
    // Stops at the last stage when `reached` lies beyond it. Records are fetched or added by id,
    // but the counters are added to what is already there, so a second call on the same save would
    // count the same clears twice.
    for (int id = 1; id < reached && id <= stages.Count(); ++id) {
        const auto stage = stages.Get(id);
        if (!stage) continue;
        Save::StageProgress& record = data.GetOrAddStage(id);
        // Gives 2, 3, 1 stars for stages 1, 2, 3 and then repeats: for stage 2, 14 % 3 is 2, plus
        // 1 makes 3.
        record.bestStars = 1 + (id * 7) % 3;
        // Fewer stars go with more moves: on a stage with a minimum of 10, three stars mean 10
        // moves, two mean 12 and one means 14.
        record.bestMoves = stage->minimumMoves + 2 * (3 - record.bestStars);
        record.completions = 1;
        // Every fifth stage counts as cleared with hints and every third as cleared with undo, so
        // the two counters below stay under the number of stages cleared.
        record.clearedWithoutHints = id % 5 != 0;
        record.clearedWithoutUndo = id % 3 != 0;
        ++stats.stagesCompleted;
        ++stats.totalCompletions;
        stats.threeStarStages += record.bestStars == 3 ? 1 : 0;
        stats.stagesWithoutHints += record.clearedWithoutHints ? 1 : 0;
        stats.stagesWithoutUndo += record.clearedWithoutUndo ? 1 : 0;
        stats.totalMoves += record.bestMoves;
        stats.bottlesFilled += stage->colorCount;
        stats.coinsEarned += 20;
        stats.playSeconds += 45.0;
    }
    // Earned ids are gathered first and stored afterwards, so the unlocked list isn't changed
    // while it is being asked about. This comes after the loop above because progress has to be
    // measured with the counters filled in.
    std::vector<std::string> earned;
    for (const auto& definition : services->Achievements().Definitions())
        if (!services->Achievements().IsUnlocked(definition.id) && services->Achievements().GetProgress(definition) >= definition.target)
            earned.push_back(definition.id);
    for (std::size_t i = 0; i < earned.size(); ++i) {
        data.unlockedAchievements.push_back(earned[i]);
        // Marks the tail of the list, in the order of the definitions, as new. With 10 earned and
        // 2 unseen, i = 8 and i = 9 qualify; with 0 unseen none does, and with more unseen than
        // earned all do.
        if (i + static_cast<std::size_t>(unseen) >= earned.size()) data.newAchievements.push_back(earned[i]);
    }
}

// Flicks the list up, again as soon as it slows, as a player hurrying down it does, until its end
// is in view and it has come to rest there.
bool ScrollToEnd(GameSceneDriver& game, Engine::ScrollView* scroll)
{
    if (!scroll || !scroll->content) return false;
    // The visible window is the viewport if the list has one, otherwise the scroll view's own
    // rectangle.
    Engine::RectNode* window = scroll->viewport ? scroll->viewport.Get() : scroll->Object().Get<Engine::RectNode>();
    Engine::Vec2 centre;
    if (!window || !window->ScreenCenter(centre)) return false;
    Engine::RectNode& content = *scroll->content;
    // How far the content has to move up to show its last row: 3000 units of content in a window
    // of 1200 give 1800, and atEnd holds from 1799. Content shorter than the window gives a
    // negative end, so a list at position 0 needs no flick. The sizes are read once, so the list
    // must be filled before the call.
    const float end = content.Size().y - window->Size().y;
    const auto atEnd = [&] { return content.AnchoredPosition().y >= end - 1; };
    // Being at the end isn't enough: the list can still be moving, or be pulled past its edge and
    // on its way back. Both must have died down for a steady picture.
    const auto resting = [&] { return std::fabs(scroll->Velocity().y) < 1 && std::fabs(scroll->OutOfBounds().y) < 0.5f; };
    // Each drag runs from this far below the window's centre to as far above it. On a screen 2000
    // high that is 400 each way, 800 in all.
    const float reach = 0.2f * static_cast<float>(game.Options().height);
    for (int flick = 0; flick < 40 && !atEnd(); ++flick) {
        game.Drag({centre.x, centre.y - reach}, {centre.x, centre.y + reach}, 6);
        // Waits until the list has slowed below 400 before the next flick, or for 240 frames at
        // most. Without this wait the drags would follow each other with no time for the list to
        // run on.
        game.WaitUntil([&] { return atEnd() || std::fabs(scroll->Velocity().y) < 400; }, 240);
    }
    return game.WaitUntil([&] { return atEnd() && resting(); }, 300);
}

bool OpenDaily(GameSceneDriver& game)
{
    // The daily page gets half a second more than the default to come in, and then has to be
    // showing.
    return OpenFromHome(game, "Menu/Daily", 1.5) && game.IsShown("UI/SafeArea/Daily");
}

// A returning player's daily page: `claimed` days of the week claimed, the last yesterday, and a
// streak that reached today.
void ClaimedDaysBefore(GameSceneDriver& game, int claimed)
{
    // Writes the record straight into the store, so it must run before the page is opened. With
    // claimed = 6 the last claim is dated yesterday with six days behind it, and the streak is
    // dated today and stands at 7.
    auto& data = game.Services()->Store().Data();
    const std::int32_t today = Today(game);
    data.dailyReward = {today - 1, claimed, claimed};
    data.streak = {today, claimed + 1, claimed + 1};
}

// From the open daily page: claims today, lets the page close itself, and opens it again.
bool ClaimAndReopen(GameSceneDriver& game)
{
    if (!game.TapObject(game.FindNamed("UI/SafeArea/Daily", "Claim"))) return false;
    game.Seconds(4.0);
    // The page normally closes by itself during the four seconds. Back is pressed only if a dialog
    // is still open, because on a bare Home it would bring up the exit popup and block the tap
    // that follows.
    if (game.Services()->Back().OpenDialogCount() > 0) game.Back();
    game.Seconds(1.0);
    if (!game.Tap("UI/SafeArea/Home/Menu/Daily")) return false;
    game.Seconds(1.5);
    return game.IsShown("UI/SafeArea/Daily");
}

// From Home, with a returning player's savings: the bottles tab, the second card's preview and its
// price tapped; true once the design is worn.
bool BuySecondBottle(GameSceneDriver& game)
{
    if (!WaitForHome(game)) return false;
    // The coins are set before the shop is opened, so that the shop shows them and the price can
    // be paid.
    game.Services()->Store().Data().coins = 20000;
    View::ShopPopup* shop = OpenShop(game);
    if (!shop || !SelectTab(game, "Bottles")) return false;
    game.Seconds(1.0);
    if (!PreviewSecondCard(game, shop->Bottles())) return false;
    if (!game.TapObject(game.FindNamed("UI/SafeArea/Shop", "BuyDesign"))) return false;
    game.Seconds(0.6);
    const auto worn = game.Services()->Cosmetics().GetSelected(Cosmetics::CosmeticCategory::Bottle);
    // Compares what the player wears with the id of the card that was tapped, so a purchase that
    // failed or was not put on gives false. PreviewSecondCard has already made sure that a second
    // card exists.
    return worn && *worn == shop->Bottles()->Cards()[1].Item.id;
}

// For a stage whose last pour has just been made: lets the pour finish, waits for the result page,
// then gives its entrance 1.3 seconds.
bool SolvedToResult(GameSceneDriver& game)
{
    if (!game.WaitUntilSettled() || !WaitFor(game, "UI/SafeArea/Result")) return false;
    game.Seconds(1.3);
    return true;
}

}  // namespace

bool WaitForHome(GameSceneDriver& game)
{
    auto* home = game.Scene().FindAny<View::HomeScreen>(true);
    // The state is already Home while the intro still runs, as the "home-intro" stop relies on, so
    // IntroDone is needed too before anything is tapped. 400 frames are a little under 7 seconds
    // at 60 a second.
    return home && game.WaitUntil([&] { return StateOf(game) == GameState::Home && home->IntroDone(); }, 400);
}

bool PlayStage(GameSceneDriver& game, int stageId, bool dismissTips)
{
    auto& data = game.Services()->Store().Data();
    // The Play button takes no stage number, so the wanted stage is made available by raising the
    // unlocked one. It isn't lowered, so a player who is already further on may be given another
    // stage.
    if (data.highestUnlockedStage < stageId) data.highestUnlockedStage = stageId;
    if (!game.Tap("UI/SafeArea/Home/PlayRoot/Play")) return false;
    if (!game.WaitUntil([&] { return StateOf(game) == GameState::Playing; }, 120)) return false;
    const auto play = Play(game);
    // Catches the case where the button opened a stage other than the one asked for.
    if (!play || play->Stage().id != stageId) return false;
    if (dismissTips) {
        // A tip comes up only some time after the stage opens. Looking for it at once would find
        // nothing and leave it to appear over the board later.
        game.Frames(30);
        DismissTips(game);
    }
    return true;
}

bool PourStoredSolution(GameSceneDriver& game, bool leaveLast)
{
    const auto play = Play(game);
    if (!play) return false;
    // The next move is asked for again after each pour; a negative From means that the stored
    // solution has no more to give.
    for (auto move = play->NextStoredSolutionMove(); move.From >= 0 && !play->IsSolved(); move = play->NextStoredSolutionMove()) {
        // Stops one pour short when asked to. With 8 stored moves this is true at a MoveCount of
        // 7, so the eighth is left for the caller. It holds only when the stage has been played by
        // the stored solution from its first move.
        if (leaveLast && play->MoveCount() + 1 == static_cast<int>(play->StoredSolution().size())) return true;
        if (!TapPour(game, move.From, move.To)) return false;
        if (!game.WaitUntilSettled()) return false;
    }
    // Running out of stored moves isn't success in itself; the board must be solved.
    return play->IsSolved();
}

void SeedUnreadableSaveWithBackup(const std::string& folder, int stage, std::int64_t coins)
{
    Save::PlayerData player;
    player.coins = coins;
    player.highestUnlockedStage = stage;
    const std::string save = folder + "/" + Runtime::GameBootstrap::SaveFileName;
    // The backup goes beside the save under the same name plus ".bak", framed by the save
    // service's own function so that it can be read back. The folder must already exist, since
    // opening a stream doesn't create it. The temporary stream closes at the end of the statement.
    std::ofstream(save + ".bak", std::ios::binary) << Save::FileSaveService::Frame(GameSceneDriver::SaveText(player));
    std::error_code ignored;
    // A directory takes the place of the save file, so there is something at that path but it
    // can't be read as a file.
    std::filesystem::create_directories(save, ignored);
}

bool FailSavesMidStage(GameSceneDriver& game)
{
    std::error_code ignored;
    // A directory under the ".tmp" name keeps a file of that name from being opened for writing.
    // It must be in place before the pour below, which is what gives the game something to save.
    std::filesystem::create_directories(game.SaveFile() + ".tmp", ignored);
    const auto play = Play(game);
    if (!play) return false;
    const auto move = play->NextStoredSolutionMove();
    if (!TapPour(game, move.From, move.To)) return false;
    // The notice counts as shown once its Retry button is; 180 frames are 3 seconds at 60 a
    // second.
    return WaitFor(game, "UI/SafeArea/SaveNotice/Panel/Retry", 180);
}

int FirstStageWhere(GameSceneDriver& game, const std::function<bool(const Puzzle::StageDefinition&)>& matches)
{
    const auto& stages = game.Services()->Progression().Stages();
    // Starts at 2, so the tutorial stage is never chosen. Since ids start at 1, the 0 returned
    // below can stand for "none", and callers test for id > 0 before they play it.
    for (int id = 2; id <= stages.Count(); ++id) {
        const auto stage = stages.Get(id);
        if (stage && matches(*stage)) return id;
    }
    return 0;
}

namespace {

// Fills in the three parts that every stop has. A stop that also needs prepare is kept in a
// variable, given that function, and then moved into the list.
TourStop Stop(std::string name, std::string note, std::function<bool(GameSceneDriver&)> reach)
{
    TourStop stop;
    stop.name = std::move(name);
    stop.note = std::move(note);
    stop.reach = std::move(reach);
    return stop;
}

}  // namespace

// Returns the stops in the order they are added. Their functions run long after this one has
// returned, so they capture by value. Many of them take their pause before returning a result
// worked out earlier, so that a failed stop, too, is left in a settled state.
std::vector<TourStop> ScreenTour()
{
    using Flags = Puzzle::StageRuleFlags;
    // Goes by the limit itself rather than by the MoveLimit flag; a stage without modifiers has
    // none.
    const auto moveLimit = [](const Puzzle::StageDefinition& s) { return s.modifiers && s.modifiers->moveLimit > 0; };
    std::vector<TourStop> tour;
    // The one stop that must not call WaitForHome, since that would sit out the very intro it
    // wants to catch.
    tour.push_back(Stop("home-intro", "0.4 s into the intro", [](GameSceneDriver& game) {
                        game.Seconds(0.4);
                        return StateOf(game) == GameState::Home;
                    }));
    tour.push_back(Stop("home", "after the intro", [](GameSceneDriver& game) {
                        const bool ok = WaitForHome(game);
                        game.Seconds(0.5);
                        return ok;
                    }));
    tour.push_back(Stop("map", "Home, Map", [](GameSceneDriver& game) {
                        return OpenFromHome(game, "Menu/Map", 1.2) && StateOf(game) == GameState::StageSelection;
                    }));
    tour.push_back(Stop("tutorial", "stage 1, the hand", [](GameSceneDriver& game) {
                        const bool ok = WaitForHome(game) && PlayStage(game, 1);
                        game.Seconds(1.0);
                        return ok;
                    }));
    tour.push_back(Stop("pour", "stage 1, first pour", [](GameSceneDriver& game) {
                        if (!WaitForHome(game) || !PlayStage(game, 1)) return false;
                        const auto move = Play(game)->NextStoredSolutionMove();
                        const bool ok = TapPour(game, move.From, move.To);
                        // Nine frames, 0.15 seconds at 60 a second, bring the pour into its
                        // flight. The busy check then confirms that it hasn't ended yet.
                        game.Frames(9);
                        return ok && game.Board()->IsBusy();
                    }));
    // The same pour caught in flight at chosen times: the source lifted and tilting, then pouring.
    for (const char* at : {"0.30", "0.45"}) {
        // The captured pointer refers to a string literal, which lives as long as the program, so
        // it stays valid after the loop.
        tour.push_back(Stop(std::string("pour-") + at, std::string("stage 1, first pour ") + at + " s in", [at](GameSceneDriver& game) {
                            if (!WaitForHome(game) || !PlayStage(game, 1)) return false;
                            const auto move = Play(game)->NextStoredSolutionMove();
                            if (!TapPour(game, move.From, move.To)) return false;
                            // The tap's own frame counts: the pour began with it.
                            game.Seconds(std::stod(at) - 1.0 / 60.0);
                            return game.Board()->IsBusy();
                        }));
    }
    tour.push_back(Stop("result", "stage 1 solved", [](GameSceneDriver& game) {
                        const bool ok = StageOneSolved(game);
                        game.Seconds(1.3);
                        return ok;
                    }));
    tour.push_back(Stop("toast", "over the result", [](GameSceneDriver& game) {
                        const bool ok = StageOneSolved(game);
                        // Long enough for the banner to come in over the result, and short enough
                        // for it to be still up when it is checked.
                        game.Seconds(2.0);
                        return ok && game.IsShown("UI/SafeArea/AchievementBanner");
                    }));
    tour.push_back(Stop("hud", "stage 2, no move limit", [](GameSceneDriver& game) {
                        if (!StageOneSolved(game)) return false;
                        // The Next button belongs to the result page, which needs this time to
                        // finish coming in before it can be tapped.
                        game.Seconds(1.2);
                        if (!game.Tap("UI/SafeArea/Result/Panel/Next")) return false;
                        const bool ok = game.WaitUntil([&] { return StateOf(game) == GameState::Playing; }, 120);
                        game.Seconds(1.0);
                        return ok;
                    }));
    tour.push_back(Stop("hud-move-limit", "first stage with a limit", [moveLimit](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        const int id = FirstStageWhere(game, moveLimit);
                        const bool ok = id > 0 && PlayStage(game, id);
                        game.Seconds(1.0);
                        return ok && game.IsShown("UI/SafeArea/Hud/Moves");
                    }));
    tour.push_back(Stop("tip", "first stage with a mechanic", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        const int id = FirstStageWhere(game, [](const Puzzle::StageDefinition& s) { return s.specialRules != Flags::None; });
                        // Passing false leaves the tip on screen; by default PlayStage would close
                        // it.
                        const bool ok = id > 0 && PlayStage(game, id, false);
                        game.Seconds(1.2);
                        return ok && game.IsShown("UI/SafeArea/Tip");
                    }));
    tour.push_back(Stop("stuck-moves", "the limit spent", [moveLimit](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        const int id = FirstStageWhere(game, moveLimit);
                        if (id <= 0 || !PlayStage(game, id) || !SpendMoves(game)) return false;
                        const bool ok = WaitFor(game, "UI/SafeArea/Stuck");
                        game.Seconds(0.8);
                        return ok && game.IsShown("UI/SafeArea/Stuck/Panel/Moves");
                    }));
    TourStop deadEnd = Stop("stuck-bottle", "no pour left (a stand-in stage)", [](GameSceneDriver& game) {
                         if (!WaitForHome(game) || !PlayStage(game, 2)) return false;
                         game.Seconds(0.5);
                         // Bottle 4 is the empty one of DeadEndStageTwo, so this first pour uses
                         // up the only free place.
                         if (!TapPour(game, 0, 4)) return false;
                         game.WaitUntilSettled();
                         const bool ok = WaitFor(game, "UI/SafeArea/Stuck");
                         game.Seconds(0.8);
                         return ok && game.IsShown("UI/SafeArea/Stuck/Panel/AddBottle");
                     });
    // Wraps the game's stage repository instead of replacing it, so every other stage stays as it
    // is.
    deadEnd.prepare = [](GameSceneOptions& options) {
        options.stages = [](std::shared_ptr<const Progression::IStageRepository> game) {
            return std::make_shared<DeadEndStageTwo>(std::move(game));
        };
    };
    tour.push_back(std::move(deadEnd));
    tour.push_back(Stop("pause", "back key in a stage", [](GameSceneDriver& game) {
                        if (!WaitForHome(game) || !PlayStage(game, 2)) return false;
                        game.Seconds(0.5);
                        game.Back();
                        game.Seconds(0.8);
                        return StateOf(game) == GameState::Paused;
                    }));
    tour.push_back(Stop("offer-undo", "free undos spent", [](GameSceneDriver& game) {
                        if (!WaitForHome(game) || !PlayStage(game, 2)) return false;
                        const auto play = Play(game);
                        // Each round pours the next stored move and takes it back, so the board
                        // returns to where it was and one free undo is gone. With 3 free undos
                        // there are three rounds. The cap of 12 ends the loop if the count never
                        // drops.
                        for (int guard = 0; guard < 12 && play->UndosRemaining() > 0; ++guard) {
                            const auto move = play->NextStoredSolutionMove();
                            if (!TapPour(game, move.From, move.To)) return false;
                            game.WaitUntilSettled();
                            game.Tap("UI/SafeArea/Hud/Undo");
                            game.WaitUntilSettled();
                        }
                        // One more pour gives the player something to undo with nothing free left,
                        // and this time the tap on Undo has to lead to the offer.
                        const auto move = play->NextStoredSolutionMove();
                        if (!TapPour(game, move.From, move.To)) return false;
                        game.WaitUntilSettled();
                        game.Tap("UI/SafeArea/Hud/Undo");
                        const bool ok = WaitFor(game, "UI/SafeArea/Offer");
                        game.Seconds(0.8);
                        return ok;
                    }));
    tour.push_back(Stop("offer-hint", "HUD, Hint", [](GameSceneDriver& game) { return OfferFromHud(game, "Hint"); }));
    tour.push_back(Stop("offer-bottle", "HUD, extra bottle", [](GameSceneDriver& game) { return OfferFromHud(game, "AddBottle"); }));
    tour.push_back(Stop("offer-moves", "stuck popup, Moves", [moveLimit](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        const int id = FirstStageWhere(game, moveLimit);
                        if (id <= 0 || !PlayStage(game, id) || !SpendMoves(game)) return false;
                        // Waits for the button itself, not just its popup, as it is tapped next.
                        if (!WaitFor(game, "UI/SafeArea/Stuck/Panel/Moves")) return false;
                        game.Seconds(0.6);
                        if (!game.Tap("UI/SafeArea/Stuck/Panel/Moves")) return false;
                        const bool ok = WaitFor(game, "UI/SafeArea/Offer");
                        game.Seconds(0.8);
                        return ok;
                    }));
    tour.push_back(Stop("exit", "back key on Home", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        game.Back();
                        game.Seconds(0.8);
                        return game.IsShown("UI/SafeArea/Exit");
                    }));
    tour.push_back(Stop("save-notice", "saves fail mid-stage", [](GameSceneDriver& game) {
                        // FailSavesMidStage needs a stage in play, so it comes last; the && chain
                        // keeps that order.
                        if (!WaitForHome(game) || !PlayStage(game, 2) || !FailSavesMidStage(game)) return false;
                        game.WaitUntilSettled();
                        game.Seconds(0.5);
                        return true;
                    }));
    TourStop unreadable = Stop("save-notice-read", "the save cannot be read; a backup can", [](GameSceneDriver& game) {
        const bool ok = WaitForHome(game) && WaitFor(game, "UI/SafeArea/SaveNotice/Panel/Retry");
        game.Seconds(0.8);
        return ok;
    });
    // The seed function is given the save folder, so the directory and the backup are in place
    // before the game reads its save.
    unreadable.prepare = [](GameSceneOptions& options) {
        options.seedData = [](const std::string& folder) { SeedUnreadableSaveWithBackup(folder, 60, 1234); };
    };
    tour.push_back(std::move(unreadable));
    tour.push_back(Stop("settings", "Home, Settings", [](GameSceneDriver& game) {
                        return OpenFromHome(game, "Settings") && game.IsShown("UI/SafeArea/Settings");
                    }));
    tour.push_back(Stop("daily", "claimable", [](GameSceneDriver& game) { return OpenDaily(game); }));
    tour.push_back(Stop("daily-claimed", "claimed, opened again", [](GameSceneDriver& game) {
                        return OpenDaily(game) && ClaimAndReopen(game);
                    }));
    tour.push_back(Stop("achievements", "Home, Achievements", [](GameSceneDriver& game) {
                        return OpenFromHome(game, "Menu/Achievements", 1.2) && game.IsShown("UI/SafeArea/Achievements");
                    }));
    tour.push_back(Stop("shop-backgrounds", "Home, Themes", [](GameSceneDriver& game) {
                        View::ShopPopup* shop = OpenShop(game);
                        game.Seconds(0.5);
                        return shop != nullptr;
                    }));
    tour.push_back(Stop("shop-bottles", "the bottles tab", [](GameSceneDriver& game) {
                        if (!OpenShop(game) || !SelectTab(game, "Bottles")) return false;
                        game.Seconds(1.2);
                        return true;
                    }));
    tour.push_back(Stop("shop-preview-background", "a card tapped", [](GameSceneDriver& game) {
                        View::ShopPopup* shop = OpenShop(game);
                        return shop && PreviewSecondCard(game, shop->Backgrounds());
                    }));
    tour.push_back(Stop("shop-preview-bottle", "a card tapped", [](GameSceneDriver& game) {
                        View::ShopPopup* shop = OpenShop(game);
                        if (!shop || !SelectTab(game, "Bottles")) return false;
                        game.Seconds(1.0);
                        return PreviewSecondCard(game, shop->Bottles());
                    }));
    // Each mechanic's tip over the first stage that has it, for a player who has seen every other tip.
    const struct {
        Flags flag;
        const char* name;
    } mechanics[] = {{Flags::HiddenLayers, "hidden"}, {Flags::FrozenBottles, "frozen"}, {Flags::LockedBottles, "locked"},
                     {Flags::MoveLimit, "move-limit"},  {Flags::ColorCaps, "caps"},        {Flags::NarrowNecks, "necks"},
                     {Flags::Stones, "stones"},         {Flags::Bombs, "bombs"},           {Flags::Tight, "tight"}};
    // Makes one stop for each mechanic. The flag is copied out because the functions outlive the
    // local array.
    for (const auto& mechanic : mechanics) {
        const Flags flag = mechanic.flag;
        tour.push_back(Stop(std::string("tip-") + mechanic.name, "first stage with " + Puzzle::ToString(flag), [flag](GameSceneDriver& game) {
                            if (!WaitForHome(game)) return false;
                            const int id = FirstStageWhere(game, [flag](const Puzzle::StageDefinition& s) { return Puzzle::HasFlag(s.specialRules, flag); });
                            // Sets every bit except this mechanic's, so its tip is the only one
                            // still due. For a flag of value 4 only that bit stays clear. It must
                            // be set before PlayStage, since tips are due as the stage opens.
                            game.Services()->Store().Data().seenMechanics = ~static_cast<std::int32_t>(flag);
                            const bool ok = id > 0 && PlayStage(game, id, false);
                            game.Seconds(1.2);
                            return ok && game.IsShown("UI/SafeArea/Tip");
                        }));
    }
    tour.push_back(Stop("tutorial-destination", "stage 1, the source lifted", [](GameSceneDriver& game) {
                        if (!WaitForHome(game) || !PlayStage(game, 1)) return false;
                        game.Seconds(0.5);
                        const auto move = Play(game)->NextStoredSolutionMove();
                        // A single tap only lifts the source. Without the second tap nothing is
                        // poured, and the bottle stays selected for the picture.
                        if (!game.TapBottle(move.From)) return false;
                        game.Seconds(1.0);
                        return Play(game)->SelectedContainer() == move.From;
                    }));
    // The map further on: past the first world's end, and at the last stages.
    for (const int reached : {45, 995}) {
        tour.push_back(Stop("map-" + std::to_string(reached), "Map, stage " + std::to_string(reached) + " reached", [reached](GameSceneDriver& game) {
                            if (!WaitForHome(game)) return false;
                            // The save is filled in before the map is opened; with 45 reached,
                            // stages 1 to 44 get a record.
                            ReturningPlayer(game, reached);
                            return OpenFromHome(game, "Menu/Map", 1.2) && StateOf(game) == GameState::StageSelection;
                        }));
    }
    tour.push_back(Stop("kit", "the interface kit alone", [](GameSceneDriver& game) {
                        return WaitForHome(game) && ShowKitPage(game);
                    }));
    // The daily page further into a week: the grand prize due, with a streak, and the whole week claimed.
    tour.push_back(Stop("daily-day7", "six days claimed: the grand prize, a streak", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        ClaimedDaysBefore(game, 6);
                        // Looked up while the page is still closed. It is asked only after
                        // OpenDaily has succeeded, and the order of the && chain below sees to
                        // that. TodayIndex counts from 0, so 6 is the seventh day.
                        auto* daily = game.Scene().FindAny<View::DailyRewardPopup>(true);
                        return OpenDaily(game) && daily && daily->TodayIndex() == 6 && daily->StreakShown();
                    }));
    tour.push_back(Stop("daily-week-claimed", "the grand prize claimed, opened again", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        ClaimedDaysBefore(game, 6);
                        auto* daily = game.Scene().FindAny<View::DailyRewardPopup>(true);
                        // The claim has to come before the two questions about it: the seventh day
                        // must now be claimed, and the page must point to tomorrow.
                        return OpenDaily(game) && ClaimAndReopen(game) && daily && daily->IsClaimed(6) && daily->TomorrowShown();
                    }));
    tour.push_back(Stop("result-one-star", "stage 2 solved with pours to spare", [](GameSceneDriver& game) {
                        if (!WaitForHome(game) || !PlayStage(game, 2) || !PourStoredSolution(game, true)) return false;
                        const auto play = Play(game);
                        // Copied before the wasted pours are made. As those leave the board
                        // unchanged, this move is still the one that solves it.
                        const Puzzle::Move last = play->StoredSolution().back();
                        // Pads the solution out to about twice the minimum. With a minimum and a
                        // stored solution of 8 moves, MoveCount starts at 7 and goes 9, 11, 13,
                        // 15; then 15 + 1 is no longer below 16, and the last pour makes 16. The
                        // cap allows six rounds, or 12 extra pours.
                        for (int guard = 0; guard < 6 && play->MoveCount() + 1 < 2 * play->Stage().minimumMoves; ++guard)
                            if (!PourThereAndBack(game)) return false;
                        if (!TapPour(game, last.From, last.To) || !SolvedToResult(game)) return false;
                        const auto outcome = game.Services()->Flow().LastOutcome();
                        return outcome && outcome->Stars == 1;
                    }));
    tour.push_back(Stop("result-new-design", "the first stage whose clear wins a design", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        int id = 0;
                        // Finds the lowest stage that wins a design, with id 0 meaning that none
                        // has been found yet: unlock stages 12, 5 and 30 give 5. Stage 1 is left
                        // out.
                        for (const auto& item : game.Services()->Cosmetics().Catalog().All())
                            if (item.unlock == Cosmetics::CosmeticUnlock::Stage && item.unlockStage > 1 && (id == 0 || item.unlockStage < id))
                                id = item.unlockStage;
                        if (id == 0 || !PlayStage(game, id) || !PourStoredSolution(game) || !SolvedToResult(game)) return false;
                        // The button pops in after the stars and the coins.
                        const Engine::SceneObject* button = game.FindNamed("UI/SafeArea/Result", "NewDesign");
                        // The design button can exist without being active, so finding it isn't
                        // enough; the stop waits up to 180 frames for it to be switched on.
                        const bool shown = button && game.WaitUntil([&] { return button->IsActiveInTree(); }, 180);
                        game.Seconds(0.5);
                        return shown;
                    }));
    tour.push_back(Stop("hud-low-moves", "first stage with a limit, 3 moves left", [moveLimit](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        const int id = FirstStageWhere(game, moveLimit);
                        if (id <= 0 || !PlayStage(game, id) || !SpendMovesTo(game, 3)) return false;
                        game.Seconds(0.6);
                        return game.IsShown("UI/SafeArea/Hud/Moves");
                    }));
    TourStop noAd = Stop("offer-no-ad", "HUD, extra bottle, no advertisement to watch", [](GameSceneDriver& game) {
        if (!OfferFromHud(game, "AddBottle")) return false;
        const Engine::SceneObject* ad = game.FindNamed("UI/SafeArea/Offer", "Ad");
        // An Ad button that is missing and one that is switched off are equally good here, but the
        // offer itself must be up.
        return game.IsShown("UI/SafeArea/Offer") && (ad == nullptr || !ad->IsActiveInTree());
    });
    // Only rewarded ads are made unavailable; the interstitial ones keep working, so the picture
    // depends on the rewarded kind alone.
    noAd.prepare = [](GameSceneOptions& options) {
        auto ads = std::make_shared<Ads::SimulatedAdService>();
        ads->RewardedAvailable = false;
        ads->InterstitialAvailable = true;
        ads->InterstitialShowSucceeds = true;
        options.ads = ads;
    };
    tour.push_back(std::move(noAd));
    // The lists a player scrolls, at their ends: the achievements of a player some way in (the earned
    // ones, seen, stand last), and the shop's two tabs.
    tour.push_back(Stop("achievements-end", "stage 60 reached, scrolled to the end", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        // Gives 59 cleared stages and leaves the last two achievements marked as
                        // new. It must run before the page is opened, as the list is built from
                        // this data.
                        ReturningPlayer(game, 60, 2);
                        auto* page = game.Scene().FindAny<View::AchievementsPopup>(true);
                        if (!page || !OpenFromHome(game, "Menu/Achievements", 1.2) || !ScrollToEnd(game, page->Scroll())) return false;
                        game.Seconds(0.3);
                        return true;
                    }));
    tour.push_back(Stop("shop-backgrounds-end", "Themes, scrolled to the end", [](GameSceneDriver& game) {
                        View::ShopPopup* shop = OpenShop(game);
                        return shop && shop->Backgrounds() && ScrollToEnd(game, shop->Backgrounds()->Scroll());
                    }));
    tour.push_back(Stop("shop-bottles-end", "the bottles tab, scrolled to the end", [](GameSceneDriver& game) {
                        View::ShopPopup* shop = OpenShop(game);
                        if (!shop || !SelectTab(game, "Bottles")) return false;
                        // The tab needs time to come in before ScrollToEnd measures its content.
                        game.Seconds(1.0);
                        return shop->Bottles() && ScrollToEnd(game, shop->Bottles()->Scroll());
                    }));
    tour.push_back(Stop("board-largest", "the first stage of the most bottles, one lifted", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        int most = 0;
                        const auto& stages = game.Services()->Progression().Stages();
                        // A first pass finds the largest number of bottles and a second one finds
                        // the first stage that has it. Ids with no stage are skipped.
                        for (int id = 1; id <= stages.Count(); ++id)
                            if (const auto stage = stages.Get(id)) most = std::max(most, stage->containerCount);
                        const int id = FirstStageWhere(game, [most](const Puzzle::StageDefinition& s) { return s.containerCount == most; });
                        if (id <= 0 || !PlayStage(game, id)) return false;
                        game.Seconds(0.5);
                        const auto move = Play(game)->NextStoredSolutionMove();
                        if (!game.TapBottle(move.From)) return false;
                        game.Seconds(0.8);
                        return Play(game)->SelectedContainer() == move.From;
                    }));
    tour.push_back(Stop("shop-bought-bottle", "a bottle design bought in its preview", [](GameSceneDriver& game) {
                        return BuySecondBottle(game);
                    }));
    tour.push_back(Stop("hud-bought-bottle", "the bought bottle design in stage 2", [](GameSceneDriver& game) {
                        if (!BuySecondBottle(game)) return false;
                        // Two presses lead out of the preview and the shop, with a pause between
                        // them for the first to take effect. PlayStage then finds the Play button
                        // on Home.
                        game.Back();
                        game.Seconds(0.3);
                        game.Back();
                        game.Seconds(0.8);
                        if (!PlayStage(game, 2)) return false;
                        game.Seconds(1.0);
                        return true;
                    }));
    tour.push_back(Stop("stuck-bomb", "first stage with bombs, a bomb gone off", [](GameSceneDriver& game) {
                        if (!WaitForHome(game)) return false;
                        const int id = FirstStageWhere(game, [](const Puzzle::StageDefinition& s) { return Puzzle::HasFlag(s.specialRules, Flags::Bombs); });
                        if (id <= 0 || !PlayStage(game, id)) return false;
                        const auto play = Play(game);
                        // Pours that leave the bomb's bottle alone, so that nothing defuses it.
                        const auto bomb = [&](int bottle) { return play->IsBombPending(bottle); };
                        // Pours on among the other bottles until the bomb goes off. It fails when
                        // no such pour is left, and the cap and the state check end the loop if
                        // the stage finishes some other way.
                        for (int guard = 0; guard < 200 && !play->HasExploded() && StateOf(game) == GameState::Playing; ++guard)
                            if (!PourAny(game, bomb)) return false;
                        const bool ok = play->HasExploded() && WaitFor(game, "UI/SafeArea/Stuck");
                        game.Seconds(0.8);
                        return ok;
                    }));
    tour.push_back(Stop("settings-music-off", "Settings, music switched off", [](GameSceneDriver& game) {
                        if (!OpenFromHome(game, "Settings")) return false;
                        Engine::SceneObject* row = game.FindNamed("UI/SafeArea/Settings", "Music");
                        Engine::SceneObject* toggle = nullptr;
                        // An empty list takes the place of a missing row, so the loop then does
                        // nothing and toggle stays null.
                        for (Engine::SceneObject* child : row ? row->Children() : std::vector<Engine::SceneObject*>{})
                            if (child->Name() == "Switch") toggle = child;
                        if (!game.TapObject(toggle)) return false;
                        game.Seconds(0.8);
                        // Checks the setting itself, so a switch that merely looks off would not
                        // pass.
                        return !game.Services()->Settings().MusicEnabled();
                    }));
    return tour;
}

}  // namespace Brimwell::Testing
