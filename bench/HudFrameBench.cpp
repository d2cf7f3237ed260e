// The in-stage HUD over a board of 24 bottles at 1080 x 1920, headless, in the real game: the game's
// own scene boots, a stage of 24 bottles with every mechanic and a move limit stands in for stage 2,
// Play starts it, and pours tapped on the bottles run the limit low so the moves pill beats every frame. Prints the main
// thread's CPU time per frame (scene passes, canvas rebuild and draw submission) and the wall time with
// the GPU's work finished, over the given number of frames after a warm-up.
//
//   HudFrameBench [frames]      (SDL_VIDEODRIVER=offscreen for no display)
#include "bench/BoardStage.h"
#include "engine/render/Graphics.h"
#include "game/flow/GameFlow.h"
#include "game/session/PuzzleSession.h"
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"
#include "tests/view/screens/EditedStages.h"
#include "view/board/BoardView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Testing;

namespace {

double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The game's stages with stage 2 replaced by the busy board.
class BusyStageTwo final : public Progression::IStageRepository {
public:
    explicit BusyStageTwo(std::shared_ptr<const Progression::IStageRepository> game) : game_(std::move(game))
    {
        Puzzle::StageDefinition stage = Bench::BoardStage(24);
        stage.id = 2;
        stage.modifiers->moveLimit = 12;
        stage.specialRules = stage.specialRules | Puzzle::StageRuleFlags::MoveLimit;
        busy_ = std::make_shared<const Puzzle::StageDefinition>(std::move(stage));
    }
    std::int32_t Count() const override { return game_->Count(); }
    std::shared_ptr<const Puzzle::StageDefinition> Get(std::int32_t id) const override { return id == 2 ? busy_ : game_->Get(id); }

private:
    std::shared_ptr<const Progression::IStageRepository> game_;
    std::shared_ptr<const Puzzle::StageDefinition> busy_;
};

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    GameSceneOptions options;
    options.stages = [](std::shared_ptr<const Progression::IStageRepository> game) {
        return std::make_shared<BusyStageTwo>(std::move(game));
    };
    GameSceneDriver game(options);
    if (!game.Booted()) {
        std::fprintf(stderr, "HudFrameBench: %s\n", game.BootError().c_str());
        return 1;
    }
    if (!WaitForHome(game) || !PlayStage(game, 2)) {
        std::fprintf(stderr, "HudFrameBench: the busy stage did not start from Home\n");
        return 1;
    }
    const auto play = game.Services()->Flow().Session();
    const int bottles = game.Board() ? static_cast<int>(game.Board()->Bottles().size()) : 0;
    // Any legal pours, by taps, until three moves are left: the moves pill then beats every frame.
    for (int guard = 0; guard < 40 && play->MovesLeft() > 3; ++guard) {
        bool poured = false;
        for (int a = 0; a < bottles && !poured; ++a)
            for (int b = 0; b < bottles && !poured; ++b)
                if (a != b && play->CanTapMove(a, b)) {
                    game.TapBottle(a);
                    game.TapBottle(b);
                    poured = true;
                }
        if (!poured) break;
        game.WaitUntilSettled();
    }
    game.Frames(30);  // warm-up: uploads, shader compiles, glyphs
    std::vector<double> cpu, wall;
    for (int i = 0; i < frames; ++i) {
        const double w0 = Now();
        cpu.push_back(game.TimedFrame());
        wall.push_back(Now() - w0);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s / static_cast<double>(v.size());
    };
    std::printf("HUD over a %d-bottle board in the game, 1080 x 1920, %d frames (%d moves left, pill beating)\n", bottles, frames,
                play->MovesLeft());
    std::printf("  main-thread CPU per frame: mean %.3f ms, median %.3f ms, p95 %.3f ms\n", mean(cpu), cpu[cpu.size() / 2],
                cpu[cpu.size() * 95 / 100]);
    std::printf("  wall per frame, GPU finished: mean %.3f ms, median %.3f ms\n", mean(wall), wall[wall.size() / 2]);
    return game.Errors() == 0 ? 0 : 1;
}
