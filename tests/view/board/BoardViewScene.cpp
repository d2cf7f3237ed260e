/*
 * Builds the stages, sessions and scene that the board tests share. The scene sets the static
 * screen size, gives its camera a half height of 6 and only then initialises the board view with
 * that camera; the destructor puts the former screen size back.
 */
#include "BoardViewScene.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "game/session/PuzzleSession.h"
#include "view/board/BoardView.h"

namespace Brimwell::View::Testing {

Puzzle::StageDefinition StageOf(int containers) {
    Puzzle::StageDefinition stage;
    stage.id = 1;
    stage.world = 1;
    stage.capacity = 4;
    stage.colorCount = 2;
    stage.containerCount = containers;
    std::string layout;
    for (int i = 0; i < containers; ++i) {
        if (i > 0) layout += ',';
        // The last two containers stay empty: four containers give "0011,1100,,".
        if (i < containers - 2) layout += (i % 2 == 0) ? "0011" : "1100";
    }
    stage.layout = layout;
    stage.theme = "fixture";
    return stage;
}

std::shared_ptr<Gameplay::PuzzleSession> SessionOf(Puzzle::StageDefinition stage) {
    return std::make_shared<Gameplay::PuzzleSession>(std::make_shared<const Puzzle::StageDefinition>(std::move(stage)));
}

BoardViewScene::BoardViewScene(Core::FeedbackRouter* router, int width, int height)
    : oldWidth_(Engine::Screen::Width()), oldHeight_(Engine::Screen::Height()) {
    // The old size was read in the initialiser list, before this call replaces it.
    Engine::Screen::SetSize(width, height);
    Engine::SceneObject& eye = scene.CreateObject("Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    camera = &eye.Add<Engine::Camera>();
    camera->halfHeight = 6;
    view = &board.Add<BoardView>();
    view->Initialize(GameArt(), camera, router);
}

BoardViewScene::~BoardViewScene() { Engine::Screen::SetSize(oldWidth_, oldHeight_); }

void BoardViewScene::SetScreen(int width, int height) { Engine::Screen::SetSize(width, height); }

float BoardViewScene::RunUntilIdle(float limit) {
    int frames = 0;
    // A limit of 3 stops after 180 frames; if a pour still runs then, the caller just gets the
    // limit back, not a failure.
    while (view->IsBusy() && static_cast<float>(frames) / 60.0f < limit) {
        stepper.Step();
        ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
}

}  // namespace Brimwell::View::Testing
