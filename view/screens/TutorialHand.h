#pragma once
// The hand that shows a new player the moves of the first stage. Not a dialog; Follow and the hand
// itself decide when it shows.
#include "view/screens/ScreenView.h"

#include <memory>

namespace Brimwell::Gameplay {
class PuzzleSession;
}
namespace Brimwell::Engine {
class Camera;
}

namespace Brimwell::View {

class BoardView;

class TutorialHand final : public ScreenView {
public:
    void Follow(std::shared_ptr<Gameplay::PuzzleSession> newSession, BoardView* boardView, Engine::Camera* camera) {
        (void)newSession, (void)boardView, (void)camera;
    }
    void Stop() {}

protected:
    void Build() override;
};

}  // namespace Brimwell::View
