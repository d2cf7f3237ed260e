#pragma once
// The whole game in this process, as a player would run it, for end-to-end tests, the soak, the gallery
// and the frame benchmarks: the real scene description with the committed assets and the program's own
// component registration (the program's boot, shared with it), on an offscreen GL surface of a chosen
// size and safe area, headless with fixed steps of 1/60 s.
//
// What is fixed so that two runs are the same: the clock the game reads (a hand-set clock through the
// host's clock hook; the driver's Clock() moves it), the presentation random source (seeded), the data
// folder (a fresh temporary folder removed with the driver, or a folder the caller keeps for a second
// boot), the advertisement service (simulated and instant unless one is given) and the analytics sink
// (recorded unless one is given).
//
// Inputs go where the player's go: a tap is a press and a release fed to the engine's input between
// frames (a swipe moves the press between them), so the event system, the board's tap input and every
// screen see it as a touch; the back key is fed as the app feeds Escape, so the host's back-key input
// hands it to the flow.
//
// One driver at a time per process (the host's services, the data folder override, the GL device and
// the input are process-wide). Quit(), or the destructor, delivers the app's quit (the host saves),
// tears the scene down and clears the hooks it set. Main thread only.
#include "engine/app/HeadlessDriver.h"
#include "tests/app/FrameCpuHistogram.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/GlDisplay.h"
#include "game/GameServices.h"
#include "game/ads/IAdService.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/clock/DateTime.h"
#include "game/clock/ManualClock.h"
#include "game/progression/IStageRepository.h"
#include "game/save/PlayerData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Camera;
class SceneObject;
}  // namespace Brimwell::Engine

namespace Brimwell::View {
class BoardView;
}

namespace Brimwell::Testing {

struct GameSceneOptions {
    int width = 1080;
    int height = 1920;
    std::optional<Engine::Rect> safeArea;  // pixels, origin bottom-left; the whole screen when unset
    // Empty: a fresh temporary folder, removed with the driver. Otherwise used (and created) as given
    // and kept, so a second driver can boot on what the first one saved.
    std::string dataDir;
    // Called with the data folder before the game boots, to leave files there as a device would have
    // them; may be empty.
    std::function<void(const std::string&)> seedData;
    // Empty: the source tree's assets.
    std::string assetsDir;
    // Local time the game's clock starts at, and how far local time runs ahead of UTC.
    Core::DateTime localNow = Core::DateTime(2024, 3, 10, 9, 30, 0);
    Core::TimeSpan utcOffset = Core::TimeSpan::FromMinutes(210);
    std::uint32_t seed = 37;
    // Null: a simulated service that shows everything at once.
    std::shared_ptr<Ads::IAdService> ads;
    // Null: the driver's recording sink (Analytics()).
    std::shared_ptr<Analytics::IAnalyticsService> analytics;
    // Replaces the stage repository the host reads (through its stages hook); empty keeps the game's.
    std::function<std::shared_ptr<const Progression::IStageRepository>(std::shared_ptr<const Progression::IStageRepository>)>
        stages;
    // Waits for the GPU after every frame (glFinish), as a display that syncs to its refresh does. Off,
    // the software rasteriser queues frame after frame of work and its memory grows without bound.
    bool finishEveryFrame = true;
    // Called after every frame the driver runs (a fake network's clock, say); may be empty.
    std::function<void()> afterFrame;
    // Log lines are kept (Errors(), Warnings()) and, when set, printed as well.
    bool printLog = false;

    // The reference phone: 1080 x 1920, no insets.
    static GameSceneOptions Phone() { return {}; }
    // A tall phone: 1080 x 2400 with a 100 px notch at the top.
    static GameSceneOptions NotchedPhone();
};

class GameSceneDriver {
public:
    // Boots the game; Booted() tells whether the scene was built and the host started the services.
    explicit GameSceneDriver(GameSceneOptions options = {});
    ~GameSceneDriver();
    GameSceneDriver(const GameSceneDriver&) = delete;
    GameSceneDriver& operator=(const GameSceneDriver&) = delete;

    bool Booted() const noexcept { return booted_; }
    // Why the boot failed; empty after a good boot.
    const std::string& BootError() const noexcept { return bootError_; }
    const GameSceneOptions& Options() const noexcept { return options_; }
    const std::string& DataDir() const noexcept { return dataDir_; }
    // The save file's path in the data folder.
    std::string SaveFile() const;

    // ---- what the game runs on
    std::shared_ptr<Core::GameServices> Services() const;
    Core::ManualClock& Clock() const noexcept { return *clock_; }
    // The recording sink; null when the options gave another one.
    Analytics::RecordingAnalyticsService* Analytics() const noexcept { return recording_.get(); }
    Engine::Scene& Scene() { return driver_->GetScene(); }
    Engine::App& App() { return driver_->GetApp(); }
    // The scene's board view (built by the view root); null before it exists.
    View::BoardView* Board() const;
    // The camera the board is drawn with: the scene's main camera.
    Engine::Camera* WorldCamera() const;

    // ---- what the player sees
    // The object at the path of names from the scene root, or from just below one of the roots (the
    // view root's canvases: "UI/SafeArea/Hud/Undo"); null when a step is missing.
    Engine::SceneObject* Find(std::string_view path) const;
    // The nearest object named `name` below the object at `under` (breadth first), active ones before
    // inactive ones; null when there is none.
    Engine::SceneObject* FindNamed(std::string_view under, std::string_view name) const;
    // The object exists and is active with all its parents.
    bool IsShown(std::string_view path) const;
    // The screen centre of the object's rectangle (pixels, origin bottom-left); nullopt when the object
    // is missing or has no rectangle on screen.
    std::optional<Engine::Vec2> ScreenCentre(std::string_view path) const;
    // The screen point of bottle `index` (the centre of its hit area through the camera); nullopt
    // without a board or such a bottle.
    std::optional<Engine::Vec2> BottlePoint(int index) const;

    // ---- the player's inputs; each runs the frames it takes (a press frame and a release frame)
    // False, with nothing fed, when the object is missing, hidden or has no rectangle.
    bool Tap(std::string_view path);
    bool TapObject(const Engine::SceneObject* object);
    void TapPixel(Engine::Vec2 pixel);
    // False, with nothing fed, when the bottle has no screen point.
    bool TapBottle(int index);
    // A finger pressed at `from`, moved to `to` evenly over `frames` frames and lifted there (a
    // swipe: a short one flings a list).
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int frames = 6);
    // The back key (Escape, as the Android back key arrives), then one frame.
    void Back();
    // The application sent to the background and brought back, `frames` frames apart.
    void PauseApplication(int frames = 2);

    // ---- time
    // Runs frames of 1/60 s; false when the game asked to quit meanwhile.
    bool Frames(int count = 1);
    bool Seconds(double seconds);
    // Runs frames until the condition holds (true) or `maxFrames` ran (false); the condition is checked
    // before each frame.
    bool WaitUntil(const std::function<bool()>& condition, int maxFrames = 600);
    // Runs frames until the board has no pour in flight.
    bool WaitUntilSettled(int maxFrames = 600);
    // Main-thread CPU time of one frame, in milliseconds (the scene's passes, the draw submission),
    // with the GPU's work finished afterwards so the next frame does not pay for it.
    double TimedFrame();
    std::uint64_t FramesRun() const noexcept { return framesRun_; }
    // The main-thread CPU time of every frame run since the boot (or the last Clear()).
    FrameCpuHistogram& FrameCpu() noexcept { return frameCpu_; }
    // True once the game asked the application to quit (the exit popup's Exit).
    bool QuitRequested() const;

    // ---- output
    // Writes the last frame as a PNG.
    bool Screenshot(const std::string& path);
    // The save file as the next start would read it (none when nothing reads; the backup's record
    // while only the main file cannot be read), and the same record written out; a record's text is
    // how two records are compared.
    std::optional<Save::PlayerData> ReadSaveFile() const;
    static std::string SaveText(const Save::PlayerData& data);

    // Error and warning lines logged since the boot.
    std::size_t Errors() const { return forgottenErrors_ + log_->Count(Engine::LogLevel::Error); }
    std::size_t Warnings() const { return forgottenWarnings_ + log_->Count(Engine::LogLevel::Warning); }
    // The lines kept since the boot or the last ForgetLog().
    const Engine::LogCapture& Log() const { return *log_; }
    // Drops the kept lines (a long run would hold them all) while Errors() and Warnings() keep counting.
    void ForgetLog();

    // Delivers the quit (the host saves), tears the scene down and clears the hooks. Idempotent.
    void Quit();

private:
    GameSceneOptions options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::shared_ptr<Core::ManualClock> clock_;
    std::shared_ptr<Analytics::RecordingAnalyticsService> recording_;
    std::unique_ptr<Engine::LogCapture> log_;
    std::unique_ptr<Engine::GlDisplay> display_;
    std::unique_ptr<Engine::HeadlessDriver> driver_;
    FrameCpuHistogram frameCpu_;
    std::uint64_t framesRun_ = 0;
    std::size_t forgottenErrors_ = 0;
    std::size_t forgottenWarnings_ = 0;
    bool booted_ = false;
    bool quit_ = false;
    std::string bootError_;
};

// The folder screenshots go to: $BRIMWELL_SHOTS, else "screens" under the current folder; created.
std::string ShotFolder();

}  // namespace Brimwell::Testing
