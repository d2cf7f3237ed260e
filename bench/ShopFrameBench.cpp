// The designs shop at 1080 x 1920, headless, scrolled through each tab at a steady fling speed while
// its card pictures stream in (at most three renders a frame). Prints the main thread's CPU time and
// the wall time with the GPU's work finished, per frame, for the frames that rendered card pictures
// apart from those that did not.
//
//   ShopFrameBench [frames] [units-per-frame]      (SDL_VIDEODRIVER=offscreen for no display)
//
// The scroll runs from the top to the end of the list and back, bouncing, so cards leave the keep
// margin (their textures go to the pool) and come back (rendered again from it). The drawing is timed
// apart from the rest of the frame: on a software GL most of its CPU time is the driver's own.
#include "engine/app/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlDisplay.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectNode.h"
#include "game/GameServices.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "view/art/ArtCatalogReader.h"
#include "view/kit/CameraFitter.h"
#include "view/kit/ReferenceScaler.h"
#include "view/kit/SafeArea.h"
#include "view/kit/Ui.h"
#include "view/screens/CosmeticGrid.h"
#include "view/screens/ShopPopup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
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

// Times the drawing apart from the rest of the frame (the scene's passes, streaming renders included).
class TimedDisplay final : public IDisplay {
public:
    explicit TimedDisplay(IDisplay& inner) : inner_(inner) {}
    bool Open(const DisplayOptions& options) override { return inner_.Open(options); }
    void DrawableSize(int& width, int& height) const override { inner_.DrawableSize(width, height); }
    void Render(Scene& scene) override {
        const double c0 = ThreadCpu();
        inner_.Render(scene);
        renderCpu += ThreadCpu() - c0;
    }
    void Present() override { inner_.Present(); }
    void Close() override { inner_.Close(); }
    bool SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }
    double renderCpu = 0;

private:
    IDisplay& inner_;
};

struct Figures {
    std::vector<double> update, draw, cpu, wall, calls;
    void Add(double u, double d, double w, double n) {
        calls.push_back(n);
        update.push_back(u);
        draw.push_back(d);
        cpu.push_back(u + d);
        wall.push_back(w);
    }
    static double Mean(const std::vector<double>& v) {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / static_cast<double>(v.size());
    }
    static double At(std::vector<double> v, double q) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
    }
    static void Line(const char* what, const std::vector<double>& v) {
        std::printf("    %-34s mean %7.3f  median %7.3f  p95 %7.3f  max %7.3f ms\n", what, Mean(v), At(v, 0.5), At(v, 0.95), At(v, 1.0));
    }
    void Print(const char* label) const {
        std::printf("  %s: %zu frames, %.0f draw calls a frame\n", label, cpu.size(), Mean(calls));
        Line("update CPU (passes, streaming)", update);
        Line("draw CPU (canvas, GL submission)", draw);
        Line("main-thread CPU, whole frame", cpu);
        Line("wall, GPU finished", wall);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 900;
    const float speed = argc > 2 ? static_cast<float>(std::max(1, std::atoi(argv[2]))) : 40.0f;
    GlDisplay gl;
    TimedDisplay display(gl);
    AppOptions app;
    app.display.width = 1080;
    app.display.height = 1920;
    app.display.vsync = false;
    HeadlessDriver driver(app, &display);
    if (!driver.IsOpen()) {
        std::fprintf(stderr, "ShopFrameBench: could not open the headless display\n");
        return 1;
    }
    const std::shared_ptr<const ArtCatalog> art = ArtCatalogReader::Read(std::string(BRIMWELL_SOURCE_DIR) + "/assets").catalog;
    Brimwell::Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services(fixture.Build().release());
    services->Flow().Boot();
    services->Cosmetics().UnlockStageRewards(200);

    ShopPopup* shop = nullptr;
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
        SceneObject& safe = Ui::Fill("SafeArea", &ui).Object();
        safe.Add<SafeArea>().Apply();
        shop = &Ui::Fill("Shop", &safe).Object().Add<ShopPopup>();
        shop->Setup(art, services);
    });

    std::printf("Designs shop, 1080 x 1920, scrolling %.0f units a frame, %d frames a tab\n", static_cast<double>(speed), frames);
    for (const ShopTab tab : {ShopTab::Backgrounds, ShopTab::Bottles}) {
        shop->Open(tab);
        CosmeticGrid& grid = *shop->Grid(tab);
        RectNode& content = *grid.Content();
        driver.Step(30);  // warm-up: uploads, shader compiles, glyphs, the first pictures
        const float end = std::max(0.0f, content.Size().y - grid.Viewport()->Size().y);
        float y = content.AnchoredPosition().y;
        float direction = 1;
        Figures baking, still;
        const std::uint64_t rendersBefore = grid.RenderCount();
        for (int i = 0; i < frames; ++i) {
            y += direction * speed;
            if (y >= end || y <= 0) {
                y = std::clamp(y, 0.0f, end);
                direction = -direction;
            }
            content.SetAnchoredPosition({0, y});
            const std::uint64_t renders = grid.RenderCount();
            display.renderCpu = 0;
            Graphics::ResetStats();
            const double c0 = ThreadCpu();
            const double w0 = Now();
            driver.Step(1);
            Graphics::Finish();
            const double c = ThreadCpu() - c0, w = Now() - w0;
            (grid.RenderCount() != renders ? baking : still).Add(c - display.renderCpu, display.renderCpu, w,
                                                              static_cast<double>(Graphics::Stats().drawCalls));
        }
        std::printf("%s: %zu cards, %llu renders, %llu textures made\n", tab == ShopTab::Backgrounds ? "Backgrounds" : "Bottles",
                    grid.Cards().size(), static_cast<unsigned long long>(grid.RenderCount() - rendersBefore),
                    static_cast<unsigned long long>(grid.TexturesMade()));
        baking.Print("frames with renders");
        still.Print("frames without");
        shop->Close();
    }
    return 0;
}
