// The in-stage HUD over a board of 24 bottles at 1080 x 1920, headless: a running stage with a move
// limit (so the moves pill beats every frame), the HUD bound to it and shown. Prints the main thread's
// CPU time per frame (scene passes, canvas rebuild and draw submission) and the wall time with the
// GPU's work finished, over the given number of frames after a warm-up.
//
//   HudFrameBench [frames]      (SDL_VIDEODRIVER=offscreen for no display)
//
// Without a board view of its own the board is 24 plain bottle images, back and front, in three rows.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"
#include "game/GameServices.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/HudScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace Brimwell;
using namespace Brimwell::Engine;
using namespace Brimwell::View;

namespace {

double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    GlDisplay display;
    AppOptions app;
    app.display.width = 1080;
    app.display.height = 1920;
    app.display.vsync = false;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::fprintf(stderr, "HudFrameBench: could not open the headless display\n");
        return 1;
    }
    const std::shared_ptr<const ArtCatalog> art = ArtCatalogReader::Read(std::string(BRIMWELL_SOURCE_DIR) + "/assets").catalog;
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services(fixture.Build().release());
    services->Flow().Boot();
    services->Store().Data().highestUnlockedStage = 9;
    services->Flow().StartStage(9, false);

    HudScreen* hud = nullptr;
    driver.GetApp().Load([&](Scene& scene) {
        SceneObject& eye = scene.CreateObject("Camera");
        eye.Transform().SetLocalPosition({0, 0, -10});
        Camera& camera = eye.Add<Camera>();
        eye.Add<CameraFitter>();
        scene.CreateObject("EventSystem").Add<EventSystem>();
        SceneObject& ui = scene.CreateObject("UI");
        Canvas& canvas = ui.Add<Canvas>();
        canvas.worldCamera = &camera;
        canvas.planeDistance = 5;
        ui.Add<GraphicRaycaster>();
        ui.Add<ReferenceScaler>().Apply();
        UiImage& fill = Ui::Fill("Backdrop", &ui).Object().Add<UiImage>();
        fill.color = {0.30f, 0.22f, 0.78f, 1};
        SceneObject& board = Ui::Fill("Board", &ui).Object();
        for (int i = 0; i < 24; ++i) {
            const Vec2 at{-420.0f + 120.0f * static_cast<float>(i % 8), 420.0f - 380.0f * static_cast<float>(i / 8)};
            Ui::AddImage("Bottle", &board, art->bottleBack, Ui::Center, at, Vec2{100, 290});
            Ui::AddImage("Front", &board, art->bottleFront, Ui::Center, at, Vec2{100, 290});
        }
        SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
        safe.Add<SafeArea>().Apply();
        hud = &Ui::Fill("Hud", &safe).Object().Add<HudScreen>();
        hud->Setup(art, services);
    });
    auto play = services->Flow().Session();
    hud->Bind(play);
    hud->SetVisible(true);
    play->TryMove(3, 4);
    for (int i = 1; i < 7; ++i) (void)(i % 2 ? play->TryMove(4, 5) : play->TryMove(5, 4));

    driver.Step(30);  // warm-up: uploads, shader compiles, glyphs
    std::vector<double> cpu, wall;
    for (int i = 0; i < frames; ++i) {
        const double c0 = ThreadCpu();
        const double w0 = Now();
        driver.Step(1);
        Graphics::Finish();
        cpu.push_back(ThreadCpu() - c0);
        wall.push_back(Now() - w0);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    auto mean = [](const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return s / static_cast<double>(v.size());
    };
    std::printf("HUD over a 24-bottle board, 1080 x 1920, %d frames (moves pill beating)\n", frames);
    std::printf("  main-thread CPU per frame: mean %.3f ms, median %.3f ms, p95 %.3f ms\n", mean(cpu), cpu[cpu.size() / 2],
                cpu[cpu.size() * 95 / 100]);
    std::printf("  wall per frame, GPU finished: mean %.3f ms, median %.3f ms\n", mean(wall), wall[wall.size() / 2]);
    return 0;
}
