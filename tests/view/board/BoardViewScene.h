#pragma once
// A board under a fitted world camera for the board tests and tools: a 1080 x 1920 screen (a view 6.75
// wide and 12 high), the game's art catalog, the board view initialised with an optional feedback
// router, frames at a steady 1/60 s, and stages of any size made on the spot.
#include "BottleScene.h"
#include "engine/core/Math.h"
#include "puzzle/StageDefinition.h"

#include <memory>
#include <string>

namespace Brimwell::Core {
class FeedbackRouter;
}
namespace Brimwell::Engine {
class Camera;
}
namespace Brimwell::Gameplay {
class PuzzleSession;
}

namespace Brimwell::View {
class BoardView;
}

namespace Brimwell::View::Testing {

// A stage of `containers` containers of capacity 4: two empty ones at the end, the others holding two
// colours in pairs, so every non-empty container can pour its top pair into an empty one.
Puzzle::StageDefinition StageOf(int containers);
std::shared_ptr<Gameplay::PuzzleSession> SessionOf(Puzzle::StageDefinition stage);

struct BoardViewScene : BottleScene {
    explicit BoardViewScene(Core::FeedbackRouter* router = nullptr, int width = 1080, int height = 1920);
    ~BoardViewScene();
    Engine::Camera* camera = nullptr;
    BoardView* view = nullptr;

    // Sets the screen size (the camera's aspect follows).
    void SetScreen(int width, int height);
    // Frames until the board has no pour running, at most `limit` seconds; answers the seconds run.
    float RunUntilIdle(float limit = 3);

private:
    int oldWidth_;
    int oldHeight_;
};

}  // namespace Brimwell::View::Testing
