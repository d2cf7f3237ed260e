/*
 * Builds a playable game in one scene, drives it frame by frame and takes it down again. The
 * constructor first sets process-wide state (data folder, clocks, analytics, screen, input), then
 * adds the host, camera, inputs and view, because the first frame starts objects that read that
 * state. Time passes only through Frame: the waits are loops over it, and the input helpers feed
 * an event and then run a frame so that it is handled. Since the hooks are global, two scenes
 * alive at once would overwrite each other's.
 */
#include "GameViewScene.h"

#include "../ViewTestDevice.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "game/session/PuzzleSession.h"
#include "host/GameBootstrap.h"
#include "host/input/BackButtonInput.h"
#include "host/input/BoardTapInput.h"
#include "tests/host/HostTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BoardView.h"
#include "view/board/BottleView.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Brimwell::View::Testing {

namespace {

// The catalog is read once per process and shared by every scene. The device has to exist before
// the read. If the read throws, the static stays uninitialised and the next call tries again.
std::shared_ptr<const ArtCatalog> ProjectCatalog() {
    static const std::shared_ptr<const ArtCatalog> art = [] {
        EnsureDevice();
        ArtCatalogLoad load = ArtCatalogReader::Read(ProjectAssets());
        if (!load.manifestRead) throw std::runtime_error("the project's art catalog could not be read");
        return std::shared_ptr<const ArtCatalog>(load.catalog);
    }();
    return art;
}

}  // namespace

GameViewScene::GameViewScene(GameViewSceneOptions options)
    : clock(std::make_shared<Core::ManualClock>(Core::DateTime(2024, 3, 10, 9, 30, 0), Core::TimeSpan::FromMinutes(210))),
      width_(options.width),
      height_(options.height) {
    EnsureDevice();
    // Hooks left by an earlier test are cleared before this scene sets its own; the other way
    // round would wipe the new ones.
    Brimwell::Testing::ClearHostHooks();
    Engine::DataFolder::SetOverride(data.Path());
    Engine::Application::OverrideDevelopmentBuild(true);
    Runtime::GameBootstrap::ClockOverride = clock;
    Runtime::GameBootstrap::AnalyticsOverride = analytics;
    Engine::Screen::SetSize(options.width, options.height);
    if (options.safeArea) Engine::Screen::SetSafeArea(*options.safeArea);
    else Engine::Screen::ClearSafeArea();
    Engine::Input::Reset();
    Engine::Input::SetKeyboardPresent(true);
    Engine::Time::UseClock(frameClock_);

    if (options.withHost) {
        // The config and the stages are set before Adopt hands the host to the scene, so it is
        // complete when its first frame starts it.
        auto host = std::make_unique<Runtime::GameBootstrap>();
        host->config = std::make_shared<const Runtime::GameConfigAsset>();
        host->stages = Brimwell::Testing::FixtureDatabase();
        scene.CreateObject("Host").Adopt(std::move(host));
    }
    Engine::SceneObject& eye = scene.CreateObject("Main Camera");
    eye.Transform().SetLocalPosition({0, 0, -10});
    camera = &eye.Add<Engine::Camera>();
    camera->halfHeight = 6;
    if (options.withTapInput) {
        Engine::SceneObject& input = scene.CreateObject("Input");
        taps = &input.Add<Runtime::BoardTapInput>();
        taps->worldCamera = camera;
        input.Add<Runtime::BackButtonInput>();
    }
    // The view is added after the camera and the taps, because AddView passes both pointers on to
    // Configure.
    if (!options.viewLater) AddView();
    if (options.start) Frame();
}

GameView& GameViewScene::AddView() {
    // A second call answers the existing view, so a scene never gets two view roots.
    if (view) return *view;
    auto root = std::make_unique<GameView>();
    root->Configure(ProjectCatalog(), camera, taps);
    // The scene owns the view from here on; the member is a plain pointer and dangles once the
    // "View" object has been destroyed and collected.
    view = static_cast<GameView*>(&scene.CreateObject("View").Adopt(std::move(root)));
    return *view;
}

GameViewScene::~GameViewScene() {
    // The objects go first, while the hooks and the data folder they were started with are still
    // in place.
    scene.DestroyAll();
    Brimwell::Testing::ClearHostHooks();
    Engine::DataFolder::SetOverride("");
    Engine::Application::ClearDevelopmentBuildOverride();
    Engine::Input::Reset();
    Engine::Screen::ClearSafeArea();
}

Core::GameServices& GameViewScene::Services() const {
    auto services = Runtime::GameBootstrap::Services();
    if (!services) throw std::runtime_error("the host has not started");
    return *services;
}

void GameViewScene::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        // The clock moves before BeginFrame, so the scene's update sees the new time. Destroyed
        // objects are collected last, which is why a test runs one frame after Destroy.
        frameClock_->Advance(Step);
        Engine::Time::BeginFrame();
        Engine::Input::BeginFrame();
        scene.RunFrame();
        scene.CollectDestroyed();
    }
}

// Adding 0.999 rounds a part frame up: 0.2 s is 12 frames and stays 12, while 0.21 s is 12.6 and
// becomes 13.
void GameViewScene::Seconds(float seconds) { Frame(static_cast<int>(seconds / Step + 0.999f)); }

void GameViewScene::Settle(int limit) {
    // Reaching the limit is not reported; a test that depends on the pours being over has to check
    // for it.
    for (int i = 0; i < limit && view->Board() && view->Board()->IsBusy(); ++i) Frame();
}

bool GameViewScene::FramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Frame();
    }
    return true;
}

void GameViewScene::Down(Engine::Vec2 pixel) {
    Engine::Input::FeedPointerDown(pixel);
    Frame();
}

void GameViewScene::Up(Engine::Vec2 pixel) {
    Engine::Input::FeedPointerUp(pixel);
    Frame();
}

void GameViewScene::TapPixel(Engine::Vec2 pixel) {
    // Press and release fall in separate frames, so one tap takes two frames of game time.
    Down(pixel);
    Up(pixel);
}

bool GameViewScene::Tap(std::string_view path) {
    Engine::SceneObject* object = Find(path);
    if (!object || !object->IsActiveInTree()) return false;
    auto* rect = object->Get<Engine::RectNode>();
    Engine::Vec2 centre;
    if (!rect || !rect->ScreenCenter(centre)) return false;
    TapPixel(centre);
    return true;
}

void GameViewScene::TapBottle(int index) {
    const BottleView* bottle = view->Board()->Bottles()[static_cast<std::size_t>(index)];
    // The hit area is in world units while the input takes pixels, so the centre goes through the
    // camera at depth 0.
    const Engine::Vec2 centre = bottle->HitArea().WorldCenter();
    const Engine::Vec3 pixel = camera->WorldToScreen({centre.x, centre.y, 0});
    TapPixel({pixel.x, pixel.y});
}

void GameViewScene::Back() {
    Engine::Input::FeedBack();
    Frame();
}

std::shared_ptr<Gameplay::PuzzleSession> GameViewScene::StartStage(int stageId) {
    Core::GameServices& services = Services();
    auto& saved = services.Store().Data();
    // The unlock is only ever raised, so starting an early stage does not lock later ones again.
    if (saved.highestUnlockedStage < stageId) saved.highestUnlockedStage = stageId;
    if (!services.Flow().StartStage(stageId, false)) throw std::runtime_error("the fixture stage did not start");
    return services.Flow().Session();
}

bool GameViewScene::TapStoredMove() {
    const auto play = Services().Flow().Session();
    if (!play) return false;
    const Puzzle::Move move = play->NextStoredSolutionMove();
    // A negative source index means the stored solution has no next move to offer.
    if (move.From < 0) return false;
    TapBottle(move.From);
    TapBottle(move.To);
    Settle();
    return true;
}

bool GameViewScene::Screenshot(const std::string& name) {
    auto target = Engine::RenderTarget::Create(width_, height_, name);
    camera->target = target;
    Engine::SceneRenderer::Render(scene, *camera);
    // ReadPixels reads the active target, so it is set after the render and before the read. The
    // camera's own target is then cleared so that it draws to the screen again.
    Engine::Graphics::SetActiveTarget(target.get());
    const Engine::Image picture = Engine::Graphics::ReadPixels();
    camera->target = nullptr;
    // Pictures go where the other screen tests put theirs, never into whatever folder the run started in.
    const char* shots = std::getenv("BRIMWELL_SHOTS");
    const std::filesystem::path folder = shots && *shots ? std::filesystem::path(shots)
                                                        : std::filesystem::temp_directory_path() / "brimwell-screens";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return false;
    try {
        picture.SavePng((folder / (name + ".png")).string());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace Brimwell::View::Testing
