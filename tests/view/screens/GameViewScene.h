#pragma once
// The view root on the stage it runs on in the game: a live host over the hand-made fixture stages on
// a temporary data folder (a hand-set clock through the clock hook, analytics into a recording sink),
// the main camera, the tap and back-key inputs, and the view root given the project's art catalog.
// The host and the view start in the first frame.
//
// Frames step at a fixed 1/60 s of unscaled time; taps are fed as the app's pump would feed them, and
// objects are found by their name path from the scene root ("View/UI/SafeArea/Hud/Hint").
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/clock/ManualClock.h"
#include "tests/host/TempFolder.h"
#include "view/screens/GameView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Camera;
class SceneObject;
}
namespace Brimwell::Runtime {
class BoardTapInput;
class GameBootstrap;
}  // namespace Brimwell::Runtime
namespace Brimwell::Gameplay {
class PuzzleSession;
}

namespace Brimwell::View::Testing {

struct GameViewSceneOptions {
    int width = 1080;
    int height = 1920;
    std::optional<Engine::Rect> safeArea;  // pixels, origin bottom-left
    bool withHost = true;
    bool withTapInput = true;
    // Start with the first frame; false leaves every object built but no frame run.
    bool start = true;
    // The view root is added by AddView, not at construction (the host then runs alone first).
    bool viewLater = false;
};

class GameViewScene {
public:
    static constexpr float Step = 1.0f / 60.0f;

    explicit GameViewScene(GameViewSceneOptions options = {});
    ~GameViewScene();
    GameViewScene(const GameViewScene&) = delete;
    GameViewScene& operator=(const GameViewScene&) = delete;

    Brimwell::Testing::TempFolder data;
    std::shared_ptr<Core::ManualClock> clock;
    std::shared_ptr<Analytics::RecordingAnalyticsService> analytics =
        std::make_shared<Analytics::RecordingAnalyticsService>();
    Engine::Scene scene;
    Engine::Camera* camera = nullptr;
    Runtime::BoardTapInput* taps = nullptr;
    GameView* view = nullptr;

    // Adds the view root given the project's art (once; the constructor does it unless viewLater).
    GameView& AddView();
    Core::GameServices& Services() const;
    Engine::SceneObject* Find(std::string_view path) const { return scene.FindPath(path); }

    void Frame(int count = 1);
    // Frames of 1/60 s until at least `seconds` have passed.
    void Seconds(float seconds);
    // Frames until the board has no pour running (at most `limit` frames).
    void Settle(int limit = 600);
    // Frames until `done` holds, for what another thread answers (the hint search): bounded by a minute
    // of the wall clock rather than a count of frames, which a busy machine runs through before the
    // answer comes. False when it never held.
    bool FramesUntil(const std::function<bool()>& done);
    void Down(Engine::Vec2 pixel);
    void Up(Engine::Vec2 pixel);
    void TapPixel(Engine::Vec2 pixel);
    // A press and a release at the centre of the object's rectangle; false when it is missing,
    // inactive or has no rectangle.
    bool Tap(std::string_view path);
    // A tap on the bottle's screen point through the camera.
    void TapBottle(int index);
    // One frame in which the back key went down.
    void Back();

    // Starts a fixture stage through the flow (unlocking it first) and answers its play.
    std::shared_ptr<Gameplay::PuzzleSession> StartStage(int stageId);
    // Taps the stored solution's next move on the board and waits for the pours; false when none is left.
    bool TapStoredMove();

    // Draws the scene as the screen would show it and writes "<name>.png" into $BRIMWELL_SHOTS, else a
    // folder under the system temp folder; false when it cannot be written.
    bool Screenshot(const std::string& name);

private:
    std::shared_ptr<Engine::ManualFrameClock> frameClock_ = std::make_shared<Engine::ManualFrameClock>();
    int width_;
    int height_;
};

}  // namespace Brimwell::View::Testing
