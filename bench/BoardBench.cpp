// The board's frame cost, idle and with a pour running, for boards of 4, 12 and 24 bottles on a
// 1080 x 1920 headless screen. Counted per frame: the frame and late callbacks, the routines and
// building the draw list (thread CPU time). Printed beside it, not counted: the GL submit and the
// software rasterizer drawing the frame. Figures only; nothing here asserts on time.
#include "bench/BoardStage.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shader.h"
#include "game/session/PuzzleSession.h"
#include "view/art/ArtCatalogReader.h"
#include "view/board/BoardView.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Brimwell;

namespace {

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Totals {
    double counted = 0;
    double drawn = 0;
    int frames = 0;
};

// One frame: the scene's frame, the draw list, then the draw itself (timed apart).
void Frame(Engine::FrameStepper& stepper, const Engine::Scene& scene, const Engine::Camera& camera,
           Engine::GraphicsDevice& device, Totals& totals) {
    const double start = ThreadMs();
    stepper.Step();
    const auto order = Engine::SceneRenderer::DrawOrder(scene);
    totals.counted += ThreadMs() - start;
    const double drawStart = WallMs();
    Engine::SceneRenderer::Render(scene, camera);
    device.Present();
    totals.drawn += WallMs() - drawStart;
    ++totals.frames;
}

void Print(const char* what, int bottles, const Totals& t) {
    std::printf("board %2d bottles %-9s %8.3f ms CPU per frame   (draw and rasterizer %7.2f ms, %d frames)\n", bottles,
                what, t.counted / t.frames, t.drawn / t.frames, t.frames);
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";
    Engine::ShaderLibrary::SetRoot(assets + "/shaders");
    Engine::GraphicsOptions options;
    options.title = "board bench";
    options.width = 1080;
    options.height = 1920;
    options.hidden = true;
    options.vsync = false;
    const auto device = Engine::GraphicsDevice::Create(options);
    Engine::Screen::SetSize(1080, 1920);
    const std::shared_ptr<const View::ArtCatalog> art = View::ArtCatalogReader::Read(assets).catalog;

    for (const int bottles : {4, 12, 24}) {
        Engine::Scene scene;
        Engine::FrameStepper stepper(scene);
        Engine::SceneObject& eye = scene.CreateObject("Camera");
        eye.Transform().SetLocalPosition({0, 0, -10});
        auto& camera = eye.Add<Engine::Camera>();
        camera.halfHeight = 6;
        auto& board = scene.CreateObject("Board").Add<View::BoardView>();
        board.Initialize(art, &camera, nullptr);
        board.SetInsets(1.475f, 2.0625f);
        auto session = std::make_shared<Gameplay::PuzzleSession>(
            std::make_shared<const Puzzle::StageDefinition>(Bench::BoardStage(bottles)));
        board.Bind(session);

        Totals warm;
        for (int i = 0; i < 60; ++i) Frame(stepper, scene, camera, *device, warm);
        Totals idle;
        for (int i = 0; i < 600; ++i) Frame(stepper, scene, camera, *device, idle);
        Print("idle", bottles, idle);

        Totals pouring;
        for (int pour = 0; pour < 20; ++pour) {
            if (!session->TryMove(1, bottles - 1)) break;
            while (board.IsBusy()) Frame(stepper, scene, camera, *device, pouring);
            session->Restart();
        }
        Print("mid-pour", bottles, pouring);
        board.Unbind();
    }
    return 0;
}
