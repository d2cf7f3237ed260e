#pragma once
// A scene for bottle tests: the game's own art catalog (loaded once for the program, on the shared test
// device), a "Board" object to put bottles and effects under, and frames at a steady 1/60 s.
#include "engine/core/FrameStepper.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "view/art/ArtCatalog.h"

#include <memory>
#include <vector>

namespace Brimwell::View {
class BottleView;
}

namespace Brimwell::View::Testing {

// The project's art catalog, read once.
std::shared_ptr<const ArtCatalog> GameArt();

struct BottleScene {
    BottleScene();
    Engine::Scene scene;
    Engine::FrameStepper stepper{scene};
    Engine::SceneObject& board = scene.CreateObject("Board");

    BottleView& Make(int index = 0, int capacity = 4);
    // Runs frames until `seconds` have passed (rounded to whole 1/60 s frames).
    void Run(float seconds);
    // The effect sprites (order 20) under the board.
    int EffectCount(const char* spriteName) const;
};

}  // namespace Brimwell::View::Testing
