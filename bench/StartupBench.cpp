// Start-up of the game program: from starting the process to its first presented frame (headless,
// 1080 x 1920), on a fresh data folder and again on the save that first start made; then each part
// of the start-up timed on its own in this process (stage database, configuration, save, art catalog,
// the first background bake and the first skin bakes).
// Prints figures only.
//
//   StartupBench [runs]      (SDL_VIDEODRIVER=offscreen for no display)
#include "engine/assets/AssetReader.h"
#include "engine/render/GraphicsDevice.h"
#include "game/save/FileSaveService.h"
#include "host/HostComponents.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackgroundView.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/art/BottleSkins.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Start {
    double toFirstFrame = -1;  // process start to the program's first-frame line
    double toExit = -1;
    std::string report;        // the program's own start-up line
};

// Starts the program for one headless frame and times it from before the fork.
Start StartProgram(const std::string& dataDir)
{
    Start start;
    int ends[2];
    if (::pipe(ends) != 0) return start;
    const Clock::time_point began = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], 1);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execl(BRIMWELL_PROGRAM, BRIMWELL_PROGRAM, "--data-dir", dataDir.c_str(), "--headless", "1", "--startup-times",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string output;
    char buffer[1024];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
        if (start.toFirstFrame < 0 && output.find("first frame presented") != std::string::npos) {
            start.toFirstFrame = Milliseconds(began, Clock::now());
        }
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    start.toExit = Milliseconds(began, Clock::now());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) start.toFirstFrame = -1;
    const std::size_t at = output.find("startup: ");
    if (at != std::string::npos) start.report = output.substr(at, output.find('\n', at) - at);
    return start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The median time of `runs` calls of `part`.
double TimePart(int runs, const std::function<void()>& part)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point began = Clock::now();
        part();
        times.push_back(Milliseconds(began, Clock::now()));
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Brimwell;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string assets = std::string(BRIMWELL_SOURCE_DIR) + "/assets";
    std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "StartupBench: no temporary folder\n";
        return 1;
    }
    const std::string data = pattern;

    const Start fresh = StartProgram(data);
    std::vector<double> again;
    std::string lastReport;
    for (int i = 0; i < runs; ++i) {
        const Start start = StartProgram(data);
        if (start.toFirstFrame >= 0) again.push_back(start.toFirstFrame);
        lastReport = start.report;
    }
    if (fresh.toFirstFrame < 0 || again.empty()) {
        std::cerr << "StartupBench: the program did not start (" << BRIMWELL_PROGRAM << ")\n";
        std::filesystem::remove_all(data);
        return 1;
    }
    std::printf("process start to first presented frame: %.1f ms on a fresh data folder, %.1f ms median of %d "
                "on an existing save\n",
                fresh.toFirstFrame, Median(again), runs);
    std::printf("  the program's own account: %s\n", lastReport.c_str());

    Engine::Assets::SetRoot(assets);
    const double stages = TimePart(runs, [] { (void)Runtime::LoadStageDatabase("stages/stages.json"); });
    const double config = TimePart(runs, [] { (void)Runtime::LoadConfigAsset("config/game.json"); });
    const double save = TimePart(runs, [&] {
        Save::FileSaveService files(data + "/brimwell_save.dat", std::make_shared<Runtime::JsonPlayerDataSerializer>(),
                                    std::make_shared<Runtime::SaveFileSystem>());
        Save::SaveLoadStatus status{};
        (void)files.Load(status);
    });
    // The catalog builds its materials, so it needs a graphics context, as in the game.
    Engine::GraphicsOptions graphics;
    graphics.hidden = true;
    graphics.vsync = false;
    graphics.width = 64;
    graphics.height = 64;
    const auto device = Engine::GraphicsDevice::Create(graphics);
    const double art = TimePart(runs, [&] { (void)View::ArtCatalogReader::Read(assets); });
    const std::shared_ptr<const View::ArtCatalog> catalog = View::ArtCatalogReader::Read(assets).catalog;

    // The first background: the look a new player sees, baked at the phone's size as the view root's
    // background canvas bakes it.
    Engine::Screen::SetSize(1080, 1920);
    double background = 0;
    {
        Engine::Scene scene;
        Engine::SceneObject& canvas = scene.CreateObject("Background");
        View::BackgroundView& view = View::BackgroundView::Create(canvas, catalog.get());
        view.Show("bg_classic");
        background = TimePart(runs, [&] {
            view.Bake();
            Engine::Graphics::Finish();
        });
        scene.DestroyAll();
    }
    // A new player wears plain glass, which bakes nothing; a designed skin bakes back and front for each
    // capacity on screen (the home shelf's is 4).
    View::BottleSkinRenderer::Setup(catalog.get());
    std::shared_ptr<const View::BottleLook> designed;
    for (const auto& look : View::BottleLooks::All())
        if (look && look->Id != View::BottleLooks::PlainGlass) {
            designed = look;
            break;
        }
    double skin = -1;
    if (designed) {
        skin = TimePart(runs, [&] {
            std::shared_ptr<Engine::Texture> back, front;
            (void)View::BottleSkinRenderer::Bake(designed.get(), 4, back, front);
            Engine::Graphics::Finish();
        });
    }
    std::printf("parts (median of %d, in this process):\n", runs);
    std::printf("  stage database  %8.2f ms\n", stages);
    std::printf("  configuration   %8.2f ms\n", config);
    std::printf("  save            %8.2f ms\n", save);
    std::printf("  art catalog     %8.2f ms\n", art);
    std::printf("  first background bake (bg_classic, 1080 x 1920) %8.2f ms\n", background);
    if (designed) {
        std::printf("  first skin bakes: none for plain glass (a new player); %s at capacity 4 %8.2f ms\n",
                    designed->Id.c_str(), skin);
    }
    std::filesystem::remove_all(data);
    return 0;
}
