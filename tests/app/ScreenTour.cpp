#include "tests/app/ScreenTour.h"

#include "tests/app/KitPage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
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
#include "view/screens/CosmeticGrid.h"
#include "view/screens/HomeScreen.h"
#include "view/screens/ShopPopup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace Brimwell::Testing {
namespace {

using Core::GameState;

GameState StateOf(GameSceneDriver& game) { return game.Services()->States().Current(); }

std::shared_ptr<Gameplay::PuzzleSession> Play(GameSceneDriver& game) { return game.Services()->Flow().Session(); }

bool WaitFor(GameSceneDriver& game, std::string_view path, int frames = 240)
{
    return game.WaitUntil([&] { return game.IsShown(path); }, frames);
}

void DismissTips(GameSceneDriver& game)
{
    for (int guard = 0; guard < 4 && game.IsShown("UI/SafeArea/Tip"); ++guard) {
        game.Back();
        game.Frames(20);
    }
}

bool TapPour(GameSceneDriver& game, int from, int to)
{
    const auto play = Play(game);
    if (!play) return false;
    const int before = play->TotalPours();
    game.TapBottle(from);
    game.TapBottle(to);
    return play->TotalPours() > before;
}

// Pours back and forth (any legal pour) until the stage's move limit is spent.
bool SpendMoves(GameSceneDriver& game)
{
    for (int guard = 0; guard < 200 && StateOf(game) == GameState::Playing; ++guard) {
        const auto play = Play(game);
        bool poured = false;
        const int n = play->Board().ContainerCount();
        for (int a = 0; a < n && !poured; ++a)
            for (int b = 0; b < n && !poured; ++b)
                if (a != b && play->CanTapMove(a, b)) poured = TapPour(game, a, b);
        if (!poured) return false;
        game.WaitUntilSettled();
    }
    return StateOf(game) == GameState::StageFailed;
}

// Stage 2 replaced by four full bottles and one empty, every top colour different: pouring the first
// bottle's top into the empty one leaves no pour at all, with moves to spare.
class DeadEndStageTwo final : public Progression::IStageRepository {
public:
    explicit DeadEndStageTwo(std::shared_ptr<const Progression::IStageRepository> game) : game_(std::move(game))
    {
        Puzzle::StageDefinition stage;
        stage.id = 2;
        stage.world = 1;
        stage.capacity = 3;
        stage.colorCount = 4;
        stage.containerCount = 5;
        stage.layout = "210,013,132,023,";
        stage.theme = "dead end";
        stage_ = std::make_shared<const Puzzle::StageDefinition>(std::move(stage));
    }
    std::int32_t Count() const override { return game_->Count(); }
    std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t id) const override { return id == 2 ? stage_ : game_->Get(id); }

private:
    std::shared_ptr<const Progression::IStageRepository> game_;
    std::shared_ptr<const Puzzle::StageDefinition> stage_;
};

bool OpenFromHome(GameSceneDriver& game, const std::string& button, double settle = 1.0)
{
    if (!WaitForHome(game)) return false;
    if (!game.Tap("UI/SafeArea/Home/" + button)) return false;
    game.Seconds(settle);
    return true;
}

bool StageOneSolved(GameSceneDriver& game)
{
    if (!WaitForHome(game) || !PlayStage(game, 1)) return false;
    if (!PourStoredSolution(game)) return false;
    return WaitFor(game, "UI/SafeArea/Result");
}

bool OfferFromHud(GameSceneDriver& game, const char* button)
{
    if (!WaitForHome(game) || !PlayStage(game, 2)) return false;
    game.Seconds(0.5);
    if (!game.Tap(std::string("UI/SafeArea/Hud/") + button)) return false;
    if (!WaitFor(game, "UI/SafeArea/Offer")) return false;
    game.Seconds(0.8);
    return true;
}

View::ShopPopup* OpenShop(GameSceneDriver& game)
{
    if (!OpenFromHome(game, "Menu/Themes")) return nullptr;
    return game.Scene().FindAny<View::ShopPopup>();
}

bool SelectTab(GameSceneDriver& game, const char* name)
{
    for (Engine::SceneObject* object = game.FindNamed("UI/SafeArea/Shop", name); object;) {
        if (object->Get<Engine::Button>()) return game.TapObject(object);
        break;
    }
    return false;
}

// Taps the grid's second card (the first is the design worn now) to preview it.
bool PreviewSecondCard(GameSceneDriver& game, View::CosmeticGrid* grid)
{
    if (!grid || grid->Cards().size() < 2) return false;
    const auto& card = grid->Cards()[1];
    if (!card.Button.Get() || !game.TapObject(&card.Button.Get()->Object())) return false;
    game.Seconds(1.2);
    return true;
}

}  // namespace

bool WaitForHome(GameSceneDriver& game)
{
    auto* home = game.Scene().FindAny<View::HomeScreen>(true);
    return home && game.WaitUntil([&] { return StateOf(game) == GameState::Home && home->IntroDone(); }, 400);
}

bool PlayStage(GameSceneDriver& game, int stageId, bool dismissTips)
{
    auto& data = game.Services()->Store().Data();
    if (data.highestUnlockedStage < stageId) data.highestUnlockedStage = stageId;
    if (!game.Tap("UI/SafeArea/Home/PlayRoot/Play")) return false;
    if (!game.WaitUntil([&] { return StateOf(game) == GameState::Playing; }, 120)) return false;
    const auto play = Play(game);
    if (!play || play->Stage().id != stageId) return false;
    if (dismissTips) {
        game.Frames(30);
        DismissTips(game);
    }
    return true;
}

bool PourStoredSolution(GameSceneDriver& game, bool leaveLast)
{
    const auto play = Play(game);
    if (!play) return false;
    for (auto move = play->NextStoredSolutionMove(); move.From >= 0 && !play->IsSolved(); move = play->NextStoredSolutionMove()) {
        if (leaveLast && play->MoveCount() + 1 == static_cast<int>(play->StoredSolution().size())) return true;
        if (!TapPour(game, move.From, move.To)) return false;
        if (!game.WaitUntilSettled()) return false;
    }
    return play->IsSolved();
}

void SeedUnreadableSaveWithBackup(const std::string& folder, int stage, std::int64_t coins)
{
    Save::PlayerData player;
    player.coins = coins;
    player.highestUnlockedStage = stage;
    const std::string save = folder + "/" + Runtime::GameBootstrap::SaveFileName;
    std::ofstream(save + ".bak", std::ios::binary) << Save::FileSaveService::Frame(GameSceneDriver::SaveText(player));
    std::error_code ignored;
    std::filesystem::create_directories(save, ignored);
}

bool FailSavesMidStage(GameSceneDriver& game)
{
    std::error_code ignored;
    std::filesystem::create_directories(game.SaveFile() + ".tmp", ignored);
    const auto play = Play(game);
    if (!play) return false;
    const auto move = play->NextStoredSolutionMove();
    if (!TapPour(game, move.From, move.To)) return false;
    return WaitFor(game, "UI/SafeArea/SaveNotice/Panel/Retry", 180);
}

int FirstStageWhere(GameSceneDriver& game, const std::function<bool(const Puzzle::StageDefinition&)>& matches)
{
    const auto& stages = game.Services()->Progression().Stages();
    for (int id = 2; id <= stages.Count(); ++id) {
        const auto stage = stages.Get(id);
        if (stage && matches(*stage)) return id;
    }
    return 0;
}

namespace {

TourStop Stop(std::string name, std::string note, std::function<bool(GameSceneDriver&)> reach)
{
    TourStop stop;
    stop.name = std::move(name);
    stop.note = std::move(note);
    stop.reach = std::move(reach);
    return stop;
}

}  // namespace

std::vector<TourStop> ScreenTour()
{
    using Flags = Puzzle::StageRuleFlags;
    const auto moveLimit = [](const Puzzle::StageDefinition& s) { return s.modifiers && s.modifiers->moveLimit > 0; };
    std::vector<TourStop> tour;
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
                        game.Frames(9);
                        return ok && game.Board()->IsBusy();
                    }));
    // The same pour caught in flight at chosen times: the source lifted and tilting, then pouring.
    for (const char* at : {"0.30", "0.45"}) {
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
                        game.Seconds(2.0);
                        return ok && game.IsShown("UI/SafeArea/AchievementBanner");
                    }));
    tour.push_back(Stop("hud", "stage 2, no move limit", [](GameSceneDriver& game) {
                        if (!StageOneSolved(game)) return false;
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
                         if (!TapPour(game, 0, 4)) return false;
                         game.WaitUntilSettled();
                         const bool ok = WaitFor(game, "UI/SafeArea/Stuck");
                         game.Seconds(0.8);
                         return ok && game.IsShown("UI/SafeArea/Stuck/Panel/AddBottle");
                     });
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
                        for (int guard = 0; guard < 12 && play->UndosRemaining() > 0; ++guard) {
                            const auto move = play->NextStoredSolutionMove();
                            if (!TapPour(game, move.From, move.To)) return false;
                            game.WaitUntilSettled();
                            game.Tap("UI/SafeArea/Hud/Undo");
                            game.WaitUntilSettled();
                        }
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
    unreadable.prepare = [](GameSceneOptions& options) {
        options.seedData = [](const std::string& folder) { SeedUnreadableSaveWithBackup(folder, 60, 1234); };
    };
    tour.push_back(std::move(unreadable));
    tour.push_back(Stop("settings", "Home, Settings", [](GameSceneDriver& game) {
                        return OpenFromHome(game, "Settings") && game.IsShown("UI/SafeArea/Settings");
                    }));
    tour.push_back(Stop("daily", "claimable", [](GameSceneDriver& game) {
                        return OpenFromHome(game, "Menu/Daily", 1.5) && game.IsShown("UI/SafeArea/Daily");
                    }));
    tour.push_back(Stop("daily-claimed", "claimed, opened again", [](GameSceneDriver& game) {
                        if (!OpenFromHome(game, "Menu/Daily", 1.5)) return false;
                        if (!game.TapObject(game.FindNamed("UI/SafeArea/Daily", "Claim"))) return false;
                        game.Seconds(4.0);
                        if (game.Services()->Back().OpenDialogCount() > 0) game.Back();
                        game.Seconds(1.0);
                        if (!game.Tap("UI/SafeArea/Home/Menu/Daily")) return false;
                        game.Seconds(1.5);
                        return game.IsShown("UI/SafeArea/Daily");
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
    for (const auto& mechanic : mechanics) {
        const Flags flag = mechanic.flag;
        tour.push_back(Stop(std::string("tip-") + mechanic.name, "first stage with " + Puzzle::ToString(flag), [flag](GameSceneDriver& game) {
                            if (!WaitForHome(game)) return false;
                            const int id = FirstStageWhere(game, [flag](const Puzzle::StageDefinition& s) { return Puzzle::HasFlag(s.specialRules, flag); });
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
                        if (!game.TapBottle(move.From)) return false;
                        game.Seconds(1.0);
                        return Play(game)->SelectedContainer() == move.From;
                    }));
    // The map further on: past the first world's end, and at the last stages.
    for (const int reached : {45, 995}) {
        tour.push_back(Stop("map-" + std::to_string(reached), "Map, stage " + std::to_string(reached) + " reached", [reached](GameSceneDriver& game) {
                            if (!WaitForHome(game)) return false;
                            auto& data = game.Services()->Store().Data();
                            data.highestUnlockedStage = std::max(data.highestUnlockedStage, reached);
                            return OpenFromHome(game, "Menu/Map", 1.2) && StateOf(game) == GameState::StageSelection;
                        }));
    }
    tour.push_back(Stop("kit", "the interface kit alone", [](GameSceneDriver& game) {
                        return WaitForHome(game) && ShowKitPage(game);
                    }));
    return tour;
}

}  // namespace Brimwell::Testing
