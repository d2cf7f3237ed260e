// Start-up of the game program: from starting the process to its first presented frame (headless,
// 1080 x 1920) on an existing save, with the main thread's CPU time up to that frame, the resident
// memory on Home and the program's own account of each part of its start-up, as medians over the runs;
// then the parts that can be timed on their own, in this process.
//
// With --before PROGRAM another build of the program (the previous main) runs too, each of its runs
// beside one of ours, so both meet the same load; the load average is printed with the figures. A
// program that does not report its parts shows only its total.
// Prints figures only.
//
//   StartupBench [runs] [--before PROGRAM] [--frames N]   (SDL_VIDEODRIVER=offscreen for no display)
#include "engine/assets/AssetReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "game/save/FileSaveService.h"
#include "host/HostComponents.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "view/art/ArtCatalogReader.h"
#include "view/art/BackdropRenderer.h"
#include "view/art/BackgroundLooks.h"
#include "view/art/BackgroundView.h"
#include "view/art/BottleLook.h"
#include "view/art/BottleLooks.h"
#include "view/art/BottleSkinRenderer.h"
#include "view/art/BottleSkins.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <poll.h>
#include <sstream>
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The main thread's CPU time so far (user and system), from the kernel's ticks.
double MainThreadCpu(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stod(field);
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

double ResidentMegabytes(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

struct Start {
    double toFirstFrame = -1;  // process start to the program's first-frame line
    double mainCpu = -1;       // the main thread's CPU time up to that line
    double residentAtFirst = -1;
    double residentOnHome = -1;  // the most seen from the first frame until the program ends
    std::map<std::string, double> parts;  // the program's own account, when it gives one
};

// "display 88.6 ms, stages 31.2 ms on a worker, ..." -> {display: 88.6, stages: 31.2, ...}
std::map<std::string, double> ParseParts(const std::string& line)
{
    std::map<std::string, double> parts;
    std::string list = line.substr(0, line.find(';'));
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        const std::size_t ms = item.find(" ms");
        if (ms == std::string::npos) continue;
        const std::string head = item.substr(0, ms);
        const std::size_t space = head.rfind(' ');
        if (space == std::string::npos) continue;
        std::string name = head.substr(0, space);
        name.erase(0, name.find_first_not_of(' '));
        try {
            parts[name] = std::stod(head.substr(space + 1));
        } catch (const std::exception&) {
        }
    }
    return parts;
}

// Starts `program` for `frames` headless frames on `dataDir` and watches it from before the fork.
Start StartProgram(const std::string& program, const std::string& dataDir, int frames)
{
    Start start;
    int ends[2];
    if (::pipe(ends) != 0) return start;
    const std::string frameCount = std::to_string(frames);
    const Clock::time_point began = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(ends[1], 1);
        ::close(ends[0]);
        ::close(ends[1]);
        ::execl(program.c_str(), program.c_str(), "--data-dir", dataDir.c_str(), "--headless", frameCount.c_str(),
                "--startup-times", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    std::string output;
    char buffer[4096];
    pollfd watch{ends[0], POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&watch, 1, 1);
        if (start.toFirstFrame >= 0) start.residentOnHome = std::max(start.residentOnHome, ResidentMegabytes(pid));
        if (ready == 0) continue;
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got <= 0) break;
        output.append(buffer, static_cast<std::size_t>(got));
        if (start.toFirstFrame < 0 && output.find("first frame presented") != std::string::npos) {
            start.toFirstFrame = Milliseconds(began, Clock::now());
            // Held still while it is measured, so the figures belong to the first frame.
            ::kill(pid, SIGSTOP);
            start.mainCpu = MainThreadCpu(pid);
            start.residentAtFirst = ResidentMegabytes(pid);
            start.residentOnHome = start.residentAtFirst;
            ::kill(pid, SIGCONT);
        }
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) start.toFirstFrame = -1;
    const std::size_t at = output.find("startup parts: ");
    if (at != std::string::npos) start.parts = ParseParts(output.substr(at + 15, output.find('\n', at) - at - 15));
    return start;
}

struct Program {
    std::string label;
    std::string path;
    std::string data;
    std::vector<Start> starts;
};

double MedianOf(const std::vector<Start>& starts, const std::function<double(const Start&)>& pick)
{
    std::vector<double> values;
    for (const Start& s : starts)
        if (pick(s) >= 0) values.push_back(pick(s));
    return Median(values);
}

void PrintProgram(const Program& p)
{
    const auto& s = p.starts;
    std::printf("%s (%s), median of %zu runs on an existing save:\n", p.label.c_str(), p.path.c_str(), s.size());
    std::printf("  to the first frame of Home      %8.1f ms\n", MedianOf(s, [](const Start& x) { return x.toFirstFrame; }));
    std::printf("  main-thread CPU to that frame   %8.1f ms\n", MedianOf(s, [](const Start& x) { return x.mainCpu; }));
    std::printf("  resident at the first frame     %8.1f MB\n", MedianOf(s, [](const Start& x) { return x.residentAtFirst; }));
    std::printf("  resident on Home (most seen)    %8.1f MB\n", MedianOf(s, [](const Start& x) { return x.residentOnHome; }));
    static const char* const parts[] = {"display",  "configuration", "stages",  "sounds",     "catalog reading",
                                        "catalog",  "catalog upload", "shaders", "first bake", "screens",
                                        "first frame"};
    bool any = false;
    for (const Start& x : s) any = any || !x.parts.empty();
    if (!any) {
        std::printf("  (the program gives no account of its parts)\n");
        return;
    }
    for (const char* part : parts) {
        const double ms = MedianOf(s, [&](const Start& x) {
            const auto it = x.parts.find(part);
            return it == x.parts.end() ? -1.0 : it->second;
        });
        if (ms >= 0) std::printf("  part: %-24s %8.1f ms\n", part, ms);
    }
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

std::string TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace Brimwell;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int runs = 5;
    // Enough for the full-size background that follows the first frame; more frames only add what
    // the emulated GPU keeps per frame, the same for every build.
    int frames = 3;
    std::vector<Program> programs;
    std::string before;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--before" && i + 1 < argc) before = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) frames = std::max(2, std::atoi(argv[++i]));
        else runs = std::max(1, std::atoi(argv[i]));
    }
    if (!before.empty()) programs.push_back({"before", before, TemporaryFolder(), {}});
    programs.push_back({"this build", BRIMWELL_PROGRAM, TemporaryFolder(), {}});
    for (const Program& p : programs) {
        if (p.data.empty()) {
            std::cerr << "StartupBench: no temporary folder\n";
            return 1;
        }
    }

    const std::string loadBefore = LoadAverage();
    // A first start makes the save every later start reads.
    for (Program& p : programs) (void)StartProgram(p.path, p.data, 2);
    for (int i = 0; i < runs; ++i) {
        for (Program& p : programs) {
            const Start start = StartProgram(p.path, p.data, frames);
            if (start.toFirstFrame >= 0) p.starts.push_back(start);
        }
    }
    const std::string loadAfter = LoadAverage();
    bool failed = false;
    for (const Program& p : programs) {
        if (p.starts.empty()) {
            std::cerr << "StartupBench: " << p.path << " did not start\n";
            failed = true;
        }
    }
    if (!failed) {
        std::printf("load average (1, 5, 15 min) %s before the runs, %s after, on %ld cores; headless runs of %d frames\n",
                    loadBefore.c_str(), loadAfter.c_str(), ::sysconf(_SC_NPROCESSORS_ONLN), frames);
        for (const Program& p : programs) PrintProgram(p);
    }
    const std::string data = programs.back().data;
    if (failed) {
        for (const Program& p : programs) std::filesystem::remove_all(p.data);
        return 1;
    }

    const std::string assets = BRIMWELL_BUILD_ASSETS;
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
    const double artDecoded = TimePart(runs, [&] { (void)View::ArtCatalogReader::Read(std::string(BRIMWELL_SOURCE_DIR) + "/assets"); });
    const std::shared_ptr<const View::ArtCatalog> catalog = View::ArtCatalogReader::Read(assets).catalog;

    // The first background: the look a new player sees, at the phone's size and at the reduced size the
    // game bakes first, each finished on the GPU.
    View::BackdropRenderer::Setup(catalog.get());
    const View::BackgroundLook* classic = &View::BackgroundLooks::Get("bg_classic");
    const auto timeBake = [&](View::BakeSize size) {
        return TimePart(runs, [&] {
            const auto target = View::BackdropRenderer::CreateTarget(size.width, size.height, "Background");
            View::BackdropRenderer::Bake(classic, target.get(), false);
            Engine::Graphics::Finish();
        });
    };
    const View::BakeSize full{1080, 1920};
    const View::BakeSize reduced = View::BackgroundView::ReducedSize(full, View::BackgroundView::FirstBakeScale);
    const double bakeFull = timeBake(full);
    const double bakeReduced = timeBake(reduced);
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
    std::printf("parts of this build timed on their own (median of %d, in this process):\n", runs);
    std::printf("  stage database                         %8.2f ms\n", stages);
    std::printf("  configuration                          %8.2f ms\n", config);
    std::printf("  save                                   %8.2f ms\n", save);
    std::printf("  art catalog, texel sheets              %8.2f ms\n", art);
    std::printf("  art catalog, pictures decoded          %8.2f ms\n", artDecoded);
    std::printf("  background bake, bg_classic at 1080 x 1920 %8.2f ms, at the first %d x %d %8.2f ms\n", bakeFull,
                reduced.width, reduced.height, bakeReduced);
    if (designed) {
        std::printf("  first skin bakes: none for plain glass (a new player); %s at capacity 4 %8.2f ms\n",
                    designed->Id.c_str(), skin);
    }
    for (const Program& p : programs) std::filesystem::remove_all(p.data);
    return 0;
}
