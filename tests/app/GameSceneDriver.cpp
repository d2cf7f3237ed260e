/*
 * Runs the game headless inside the test process, feeds it a player's inputs and reads back scene,
 * log and save state. The constructor fills the host's process-wide hooks, the data folder
 * override and the random seed before it loads the scene, because the boot reads them. Each input
 * is injected into the app and then carried through by Frames, the one place that steps the
 * engine. Lookups turn a path or bottle index into an object or screen point, which the tap
 * methods then press. Quit unwinds the boot, after which the lookups find nothing and the inputs
 * do nothing.
 */
#include "tests/app/GameSceneDriver.h"

#include "app/GameScene.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/DataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectNode.h"
#include "game/ads/SimulatedAdService.h"
#include "game/save/FileSaveService.h"
#include "host/GameBootstrap.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "view/board/BoardView.h"
#include "view/board/BottleView.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace Brimwell::Testing {
namespace {

using Runtime::GameBootstrap;

// CPU time of the calling thread, so sleeping and work on other threads do not count. Only the
// difference of two readings means anything: 2 s and 500000000 ns read as 2500.
double ThreadCpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string MakeTemporaryFolder()
{
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string. An empty
    // result tells the constructor that no folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-game-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void ClearHooks()
{
    GameBootstrap::SaveOverride.reset();
    GameBootstrap::AdServiceOverride.reset();
    GameBootstrap::AdServiceMixworks = nullptr;
    GameBootstrap::AnalyticsOverride.reset();
    GameBootstrap::StagesOverride = nullptr;
    GameBootstrap::ClockOverride.reset();
}

std::shared_ptr<Ads::IAdService> InstantAds()
{
    auto ads = std::make_shared<Ads::SimulatedAdService>();
    ads->RewardedAvailable = true;
    ads->InterstitialAvailable = true;
    ads->RewardSucceeds = true;
    ads->InterstitialShowSucceeds = true;
    return ads;
}

// Under AddressSanitizer: the GL driver the display loads is unloaded again when the display closes, and
// the leak report at exit can then name none of the driver's own blocks, so no suppression can tell
// them from the game's. Held open here for the life of the process, the driver keeps its name.
void KeepGlDriverLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    // A static initialiser runs once per process, however many drivers are built. The loop stops
    // at the first path that loads, and RTLD_NODELETE keeps that library mapped, so its handle
    // need not be stored.
    static const bool held = [] {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
            if (::dlopen(path, RTLD_NOW | RTLD_NODELETE) != nullptr) return true;
        return false;
    }();
    (void)held;
#endif
}

}  // namespace

GameSceneOptions GameSceneOptions::NotchedPhone()
{
    GameSceneOptions options;
    options.width = 1080;
    options.height = 2400;
    // The origin is bottom-left, so a height of 2300 out of 2400 leaves out the top 100 pixels.
    options.safeArea = Engine::Rect{0, 0, 1080, 2300};
    return options;
}

std::string ShotFolder()
{
    const char* env = std::getenv("BRIMWELL_SHOTS");
    // A variable that is set but empty counts as unset.
    const std::string folder = env != nullptr && *env != '\0' ? std::string(env) : std::string("screens");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

GameSceneDriver::GameSceneDriver(GameSceneOptions options) : options_(std::move(options))
{
    KeepGlDriverLoaded();
    // Created before the boot steps, so lines logged while booting are kept as well.
    log_ = std::make_unique<Engine::LogCapture>(options_.printLog);
    if (options_.dataDir.empty()) {
        dataDir_ = MakeTemporaryFolder();
        // Ownership decides whether the destructor deletes the folder; one named by the caller is
        // never removed.
        ownsDataDir_ = !dataDir_.empty();
    } else {
        dataDir_ = options_.dataDir;
        std::error_code ignored;
        std::filesystem::create_directories(dataDir_, ignored);
    }
    if (dataDir_.empty()) {
        bootError_ = "no temporary data folder could be made";
        // On this return clock_ and driver_ are still null, so callers check Booted() before using
        // Clock(), Scene() or App(), which dereference them.
        return;
    }
    if (options_.seedData) options_.seedData(dataDir_);

    clock_ = std::make_shared<Core::ManualClock>(options_.localNow, options_.utcOffset);
    // The hooks outlive a driver, so they are emptied first; one that the options leave unset,
    // such as the stages, then cannot carry over from earlier use.
    ClearHooks();
    GameBootstrap::ClockOverride = clock_;
    GameBootstrap::AdServiceOverride = options_.ads ? options_.ads : InstantAds();
    if (options_.analytics) {
        GameBootstrap::AnalyticsOverride = options_.analytics;
    } else {
        recording_ = std::make_shared<Analytics::RecordingAnalyticsService>();
        GameBootstrap::AnalyticsOverride = recording_;
    }
    if (options_.stages) GameBootstrap::StagesOverride = options_.stages;
    Engine::DataFolder::SetOverride(dataDir_);
    Engine::Random::Seed(options_.seed);
    Program::ChooseAssets(options_.assetsDir.empty() ? std::string(Program::DefaultAssets()) : options_.assetsDir);

    Engine::AppOptions app;
    app.display.width = options_.width;
    app.display.height = options_.height;
    app.display.vsync = false;
    app.screenWidth = options_.width;
    app.screenHeight = options_.height;
    app.safeArea = options_.safeArea;
    display_ = std::make_unique<Engine::GlDisplay>();
    // The driver takes a plain pointer to the display, so display_ must outlive driver_. Quit
    // resets them in that order.
    driver_ = std::make_unique<Engine::HeadlessDriver>(app, display_.get());
    if (!driver_->IsOpen()) {
        bootError_ = "the headless display could not open";
        return;
    }
    if (!Program::LoadGameScene(driver_->GetApp(), bootError_)) {
        // The right-hand side is built in full before the assignment, so the detail LoadGameScene
        // left in bootError_ ends up behind the prefix.
        bootError_ = "the game's scene could not be built: " + bootError_;
        return;
    }
    // The services are looked for only after one frame has run. That frame counts like any other:
    // afterFrame is called for it inside the constructor, and it is in FramesRun() and FrameCpu().
    Frames(1);
    if (!GameBootstrap::Services()) {
        bootError_ = "the host did not start the game";
        return;
    }
    booted_ = true;
}

GameSceneDriver::~GameSceneDriver()
{
    // Quitting comes first because the host saves on quit and needs the folder to be there still.
    Quit();
    if (ownsDataDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void GameSceneDriver::Quit()
{
    if (quit_) return;
    quit_ = true;
    // Closed while the hooks and the folder override are still in place, so the save made on quit
    // lands in this driver's folder.
    if (driver_) driver_->Close();
    driver_.reset();
    display_.reset();
    ClearHooks();
    Engine::DataFolder::SetOverride({});
    // The quit request is process-wide; left set, it would still be there for the next driver.
    Engine::Application::ClearQuitRequest();
}

std::string GameSceneDriver::SaveFile() const
{
    return Engine::DataFolder::Join(dataDir_, GameBootstrap::SaveFileName);
}

std::shared_ptr<Core::GameServices> GameSceneDriver::Services() const { return GameBootstrap::Services(); }

View::BoardView* GameSceneDriver::Board() const
{
    if (!driver_) return nullptr;
    return driver_->GetScene().FindAny<View::BoardView>(true);
}

Engine::Camera* GameSceneDriver::WorldCamera() const { return driver_ ? Engine::Camera::Main() : nullptr; }

Engine::SceneObject* GameSceneDriver::Find(std::string_view path) const
{
    if (!driver_) return nullptr;
    const Engine::Scene& scene = driver_->GetScene();
    if (Engine::SceneObject* found = scene.FindPath(path)) return found;
    // The canvases are children of the view root's object; a path may start below it.
    for (const Engine::SceneObject* root : scene.Roots()) {
        // An exact path from the scene root wins over this. With a root named Root, the path
        // UI/Hud is tried as Root/UI/Hud, and the first root that has it is taken.
        if (Engine::SceneObject* found = scene.FindPath(root->Name() + "/" + std::string(path))) return found;
    }
    return nullptr;
}

Engine::SceneObject* GameSceneDriver::FindNamed(std::string_view under, std::string_view name) const
{
    Engine::SceneObject* root = Find(under);
    if (!root) return nullptr;
    Engine::SceneObject* inactive = nullptr;
    // Serves as the queue of the breadth-first walk. It starts with the children, so the object at
    // `under` is never a match itself.
    std::vector<Engine::SceneObject*> open = root->Children();
    while (!open.empty()) {
        Engine::SceneObject* object = open.front();
        open.erase(open.begin());
        if (object->Name() == name) {
            if (object->IsActiveInTree()) return object;
            // Only the first inactive match is kept, and the walk goes on: an active match deeper
            // down still beats it.
            if (!inactive) inactive = object;
        }
        const std::vector<Engine::SceneObject*> children = object->Children();
        open.insert(open.end(), children.begin(), children.end());
    }
    return inactive;
}

bool GameSceneDriver::IsShown(std::string_view path) const
{
    const Engine::SceneObject* object = Find(path);
    return object != nullptr && object->IsActiveInTree();
}

std::optional<Engine::Vec2> GameSceneDriver::ScreenCentre(std::string_view path) const
{
    Engine::SceneObject* object = Find(path);
    if (!object) return std::nullopt;
    auto* rect = object->Get<Engine::RectNode>();
    Engine::Vec2 centre;
    if (!rect || !rect->ScreenCenter(centre)) return std::nullopt;
    return centre;
}

std::optional<Engine::Vec2> GameSceneDriver::BottlePoint(int index) const
{
    View::BoardView* board = Board();
    Engine::Camera* camera = WorldCamera();
    if (!board || !camera || index < 0 || index >= static_cast<int>(board->Bottles().size())) return std::nullopt;
    View::BottleView* bottle = board->Bottles()[static_cast<std::size_t>(index)];
    if (!bottle) return std::nullopt;
    const auto* hitArea = bottle->Object().Get<Engine::BoxCollider>();
    // A bottle without a hit area falls back to the position of its visual.
    const Engine::Vec2 centre = hitArea ? hitArea->WorldCenter()
                                        : Engine::Vec2{bottle->Visual().Transform().Position().x,
                                                       bottle->Visual().Transform().Position().y};
    const Engine::Vec3 screen = camera->WorldToScreen({centre.x, centre.y, 0});
    // A projection that gives no finite point is refused here, so TapBottle feeds nothing. A
    // finite point outside the screen is still returned.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return std::nullopt;
    return Engine::Vec2{screen.x, screen.y};
}

bool GameSceneDriver::Tap(std::string_view path) { return TapObject(Find(path)); }

bool GameSceneDriver::TapObject(const Engine::SceneObject* object)
{
    if (!object || !object->IsActiveInTree()) return false;
    const auto* rect = object->Get<Engine::RectNode>();
    Engine::Vec2 centre;
    if (!rect || !rect->ScreenCenter(centre)) return false;
    // The touch goes to a place on the screen, not to the object, so true means only that it was
    // fed; something drawn over the object may receive it.
    TapPixel(centre);
    return true;
}

void GameSceneDriver::TapPixel(Engine::Vec2 pixel)
{
    if (!driver_) return;
    driver_->GetApp().InjectPointerDown(pixel);
    // Press and release get a frame each, so the game sees the pointer held before it is lifted.
    Frames(1);
    driver_->GetApp().InjectPointerUp(pixel);
    Frames(1);
}

bool GameSceneDriver::TapBottle(int index)
{
    const std::optional<Engine::Vec2> point = BottlePoint(index);
    if (!point) return false;
    TapPixel(*point);
    return true;
}

void GameSceneDriver::Drag(Engine::Vec2 from, Engine::Vec2 to, int frames)
{
    if (!driver_) return;
    frames = std::max(1, frames);
    driver_->GetApp().InjectPointerDown(from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
        // Starts at 1/frames and ends at exactly 1. From x 100 to x 400 over 3 frames the moves go
        // to 200, 300 and 400; with the press and release frames that makes 5 in all.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        driver_->GetApp().InjectPointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        Frames(1);
    }
    driver_->GetApp().InjectPointerUp(to);
    Frames(1);
}

void GameSceneDriver::Back()
{
    if (!driver_) return;
    driver_->GetApp().InjectBack();
    Frames(1);
}

void GameSceneDriver::PauseApplication(int frames)
{
    if (!driver_) return;
    driver_->GetApp().InjectPause(true);
    // At least one frame runs while paused, so the game steps in that state before it is resumed.
    Frames(std::max(1, frames));
    driver_->GetApp().InjectPause(false);
    Frames(1);
}

bool GameSceneDriver::Frames(int count)
{
    if (!driver_) return false;
    for (int i = 0; i < count; ++i) {
        const double before = ThreadCpuMilliseconds();
        const bool going = driver_->Step(1);
        // Covers the step alone, without the wait for the GPU or afterFrame. A step that ends the
        // run is still recorded here, but is not added to framesRun_.
        frameCpu_.Add(ThreadCpuMilliseconds() - before);
        if (!going) return false;
        if (options_.finishEveryFrame) Engine::Graphics::Finish();
        ++framesRun_;
        if (options_.afterFrame) options_.afterFrame();
    }
    return true;
}

bool GameSceneDriver::Seconds(double seconds)
{
    // Part of a frame rounds up: 0.51 s is 30.6 frames and runs 31. The small subtraction stops
    // rounding noise just above a whole number from costing an extra frame, so 0.5 s stays at 30.
    return Frames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
}

bool GameSceneDriver::WaitUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        // The run ended early, yet the last step may have brought the condition about, so it is
        // asked once more.
        if (!Frames(1)) return condition();
    }
    return condition();
}

bool GameSceneDriver::WaitUntilSettled(int maxFrames)
{
    return WaitUntil([this] {
        const View::BoardView* board = Board();
        // Having no board counts as settled, so true does not prove that a board exists.
        return board == nullptr || !board->IsBusy();
    }, maxFrames);
}

void GameSceneDriver::ForgetLog()
{
    // The counts must be taken before Clear, which drops the lines they are counted from.
    forgottenErrors_ += log_->Count(Engine::LogLevel::Error);
    forgottenWarnings_ += log_->Count(Engine::LogLevel::Warning);
    log_->Clear();
}

double GameSceneDriver::TimedFrame()
{
    const double before = ThreadCpuMilliseconds();
    Frames(1);
    // Spans everything Frames does, so afterFrame counts too, as does the GPU wait inside Frames
    // when finishEveryFrame is set. The value can therefore exceed the one FrameCpu() records.
    const double spent = ThreadCpuMilliseconds() - before;
    Engine::Graphics::Finish();
    return spent;
}

std::optional<Save::PlayerData> GameSceneDriver::ReadSaveFile() const
{
    // Reads from disk through a service of its own, not the running game's state, so it also works
    // after Quit until the driver is destroyed. The load status is dropped: an empty result does
    // not say why.
    Save::FileSaveService files(SaveFile(), std::make_shared<Runtime::JsonPlayerDataSerializer>(),
                                std::make_shared<Runtime::SaveFileSystem>());
    Save::SaveLoadStatus status{};
    return files.Load(status);
}

std::string GameSceneDriver::SaveText(const Save::PlayerData& data)
{
    return Runtime::JsonPlayerDataSerializer().Serialize(data);
}

bool GameSceneDriver::QuitRequested() const { return driver_ && driver_->GetApp().QuitRequested(); }

bool GameSceneDriver::Screenshot(const std::string& path) { return driver_ && driver_->Screenshot(path); }

}  // namespace Brimwell::Testing
