// The cost of baking a background: one full-screen pass of the backdrop shader at 1080 x 1920 (the
// reference screen), as the live background does on every design change, resize or regained focus.
//   FullBake/<n>   the n-th design of the catalog alone,
//   EveryDesign    each of the 73 designs once per iteration; reports the median and the slowest
//                  milliseconds over them, with the slowest design's id as the label.
// The device is the headless one (on this machine Mesa's software renderer), so the figures are far
// above a phone's GPU; they serve to compare looks and shader changes. Nothing here asserts on time.
#include <benchmark/benchmark.h>

#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/BackgroundLooks.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Brimwell;

namespace {

struct Device {
    std::unique_ptr<Engine::GraphicsDevice> device;
    std::shared_ptr<View::ArtCatalog> art;
    std::shared_ptr<Engine::RenderTarget> target;

    Device() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Engine::ShaderLibrary::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets/shaders");
        Engine::GraphicsOptions options;
        options.title = "backdrop bench";
        options.width = 64;
        options.height = 64;
        options.hidden = true;
        options.vsync = false;
        device = Engine::GraphicsDevice::Create(options);
        art = View::ArtCatalogReader::Read(std::string(BRIMWELL_SOURCE_DIR) + "/assets").catalog;
        View::BackdropRenderer::Setup(art.get());
        target = View::BackdropRenderer::CreateTarget(1080, 1920, "Bench");
    }
};

Device& TheDevice() {
    static Device device;
    return device;
}

double BakeMilliseconds(const View::BackgroundLook& look) {
    Device& d = TheDevice();
    const auto start = std::chrono::steady_clock::now();
    View::BackdropRenderer::Bake(&look, d.target.get(), false);
    Engine::Graphics::Finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void FullBake(benchmark::State& state) {
    const auto& all = View::BackgroundLooks::All();
    const View::BackgroundLook& look = *all[static_cast<std::size_t>(state.range(0)) % all.size()];
    TheDevice();
    if (!View::BackdropRenderer::IsReady()) {
        state.SkipWithError("no backdrop shader");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BakeMilliseconds(look));
    state.SetLabel(look.Id);
}
BENCHMARK(FullBake)->Arg(0)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(5);

void EveryDesign(benchmark::State& state) {
    TheDevice();
    if (!View::BackdropRenderer::IsReady()) {
        state.SkipWithError("no backdrop shader");
        return;
    }
    const auto& all = View::BackgroundLooks::All();
    std::vector<double> best(all.size(), 1e30);
    for (auto _ : state) {
        for (std::size_t i = 0; i < all.size(); ++i) best[i] = std::min(best[i], BakeMilliseconds(*all[i]));
    }
    std::vector<double> sorted = best;
    std::sort(sorted.begin(), sorted.end());
    const auto slowest = std::max_element(best.begin(), best.end()) - best.begin();
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["slowest_ms"] = sorted.back();
    state.SetLabel("slowest " + all[static_cast<std::size_t>(slowest)]->Id);
}
BENCHMARK(EveryDesign)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
