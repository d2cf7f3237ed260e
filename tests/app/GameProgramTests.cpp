// The game program as a player or a script starts it: a separate process on a fresh data folder,
// ended by its frame count, by SIGTERM or by a bad command line.
#include "game/GameServices.h"
#include "game/clock/SystemClock.h"
#include "game/save/FileSaveService.h"
#include "engine/assets/AssetReader.h"
#include "engine/render/Image.h"
#include "engine/io/DataFolderLock.h"
#include "host/HostComponents.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "tests/host/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <fstream>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Brimwell::Program {
namespace {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the process did not exit by itself
    std::string output;  // stdout and stderr together
};

using Clock = std::chrono::steady_clock;

// How long a test waits for what the program shows or for its end. Generous: the machine may be busy
// with other work, and only a program that never shows it waits this long.
constexpr std::chrono::seconds Patience{180};

// A running copy of the program (or of a command that starts it) in a process group of its own, so
// that whatever it started goes with it; its stdout and stderr are read through one pipe.
class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& args, const std::string& videoDriver)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::dup2(pipeEnds[1], 1);
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            if (videoDriver.empty()) ::unsetenv("SDL_VIDEODRIVER");
            else ::setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Set here too, so that the group exists before either side goes on.
        if (pid_ > 0) ::setpgid(pid_, pid_);
        ::close(pipeEnds[1]);
        out_ = pipeEnds[0];
    }
    ~ProgramProcess()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // Reads output until `text` appears (true) or the output ends or the time runs out (false).
    bool WaitFor(const std::string& text, std::chrono::seconds patience = Patience)
    {
        const Clock::time_point deadline = Clock::now() + patience;
        while (output_.find(text) == std::string::npos) {
            if (Clock::now() >= deadline || !ReadSome(100)) return output_.find(text) != std::string::npos;
        }
        return true;
    }
    const std::string& Output() const noexcept { return output_; }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The process has not ended yet.
    bool Running()
    {
        int status = 0;
        if (reaped_ || ::waitpid(pid_, &status, WNOHANG) != pid_) return !reaped_;
        reaped_ = true;
        status_ = status;
        return false;
    }
    // Reads to the end and reaps the process; one that has not ended within `patience` is killed with
    // its group and answers status -1, its output saying so.
    Outcome Finish(std::chrono::seconds patience = Patience)
    {
        const Clock::time_point deadline = Clock::now() + patience;
        bool ended = true;
        while (ReadSome(100)) {
            if (Clock::now() >= deadline) {
                ended = false;
                break;
            }
        }
        if (!ended) {
            ::kill(-pid_, SIGKILL);
            output_ += "\n[the program had not ended after " + std::to_string(patience.count()) + " s: killed]\n";
        }
        if (!reaped_) {
            ::waitpid(pid_, &status_, 0);
            reaped_ = true;
        }
        return {ended && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1, output_};
    }

private:
    // False at the end of the output.
    bool ReadSome(int milliseconds)
    {
        pollfd entry{out_, POLLIN, 0};
        if (::poll(&entry, 1, milliseconds) <= 0) return true;
        char buffer[4096];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::string output_;
};

// The program with `args`, or the command `args` when it starts with an absolute path.
Outcome RunProgram(std::vector<std::string> args, const std::string& videoDriver = "offscreen")
{
    if (args.empty() || args.front().front() != '/') args.insert(args.begin(), BRIMWELL_PROGRAM);
    ProgramProcess process(args, videoDriver);
    return process.Finish();
}

// The width and height of a PNG file; zeros when it is not one.
std::pair<int, int> PngSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    if (file.gcount() != 24 || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return {word(16), word(20)};
}

// The game's services on a data folder, as the host composes them, with the committed stages.
std::unique_ptr<Core::GameServices> Services(const std::string& folder)
{
    Engine::Assets::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
    static const auto stages = Runtime::LoadStageDatabase("stages/stages.json");
    Core::PlatformServices platform;
    platform.Save = std::make_shared<Save::FileSaveService>(folder + "/brimwell_save.dat",
                                                            std::make_shared<Runtime::JsonPlayerDataSerializer>(),
                                                            std::make_shared<Runtime::SaveFileSystem>());
    platform.Clock = std::make_shared<Core::SystemClock>();
    auto services = std::make_unique<Core::GameServices>(std::nullopt, stages, platform);
    services->Flow().Boot();
    return services;
}

TEST(GameProgramTest, HeadlessRunDrawsWritesItsScreenshotSavesAndExitsZero)
{
    Testing::TempFolder data;
    const Outcome run = RunProgram({"--data-dir", data.Path(), "--headless", "12", "--screenshot", data.File("shot.png"),
                             "--startup-times"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("first frame presented"), std::string::npos) << run.output;
    EXPECT_EQ(PngSize(data.File("shot.png")), std::make_pair(1080, 1920));

    // The first start made a new player's save; the next start loads it.
    auto game = Services(data.Path());
    EXPECT_EQ(game->Store().LoadStatus(), Save::SaveLoadStatus::Loaded);
    EXPECT_EQ(game->Wallet().Balance(), 200);
}

TEST(GameProgramTest, SigtermMidStageExitsZeroAndTheNextStartResumesTheStage)
{
    Testing::TempFolder data;
    std::string board;
    {
        auto game = Services(data.Path());
        ASSERT_TRUE(game->Flow().StartStage(1, true));
        auto& play = *game->Flow().Session();
        const auto move = play.NextStoredSolutionMove();
        play.Tap(move.From);
        play.Tap(move.To);
        ASSERT_EQ(play.MoveCount(), 1);
        board = play.Board().ToLayout().ToString();
        game->Flow().OnApplicationQuit();
    }

    ProgramProcess program({BRIMWELL_PROGRAM, "--data-dir", data.Path(), "--trace-screens"}, "offscreen");
    ASSERT_TRUE(program.WaitFor("screen: Home opened")) << "the program never showed Home\n" << program.Output();
    program.Signal(SIGTERM);
    const Outcome ended = program.Finish();
    ASSERT_EQ(ended.status, 0) << ended.output;

    auto game = Services(data.Path());
    EXPECT_EQ(game->Store().LoadStatus(), Save::SaveLoadStatus::Loaded);
    EXPECT_EQ(game->Flow().ResumableStageId(), 1);
    ASSERT_TRUE(game->Flow().StartStage(1, true));
    EXPECT_EQ(game->Flow().Session()->MoveCount(), 1);
    EXPECT_EQ(game->Flow().Session()->Board().ToLayout().ToString(), board);
}

TEST(GameProgramTest, SigintEndsTheWindowlessRunWithStatusZero)
{
    Testing::TempFolder data;
    ProgramProcess program({BRIMWELL_PROGRAM, "--data-dir", data.Path(), "--startup-times"}, "offscreen");
    ASSERT_TRUE(program.WaitFor("first frame presented"));
    program.Signal(SIGINT);
    const Outcome ended = program.Finish();
    EXPECT_EQ(ended.status, 0) << ended.output;
    EXPECT_TRUE(std::ifstream(data.File("brimwell_save.dat")).good());
}

TEST(GameProgramTest, BadCommandLinesFailWithTheirMessageAndTheUsage)
{
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless"}, "the option --headless needs a value"},
        {{"--headless", "zero"}, "needs a whole number of frames, at least 1 (got 'zero')"},
        {{"--frames", "0"}, "needs a whole number of frames, at least 1 (got '0')"},
        {{"--headless", "3", "--frames", "3"}, "give only one of --headless and --frames"},
        {{"--screenshot", "x.png"}, "--screenshot needs a run of known length"},
        {{"--data-dir"}, "the option --data-dir needs a value"},
    };
    for (const Case& c : cases) {
        const Outcome run = RunProgram(c.args);
        EXPECT_EQ(run.status, 2) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: brimwell"), std::string::npos) << run.output;
    }
}

TEST(GameProgramTest, AMissingSceneIsAClearErrorNotAnEmptyWindow)
{
    Testing::TempFolder data;
    const Outcome run = RunProgram({"--data-dir", data.Path(), "--assets", data.Path(), "--headless", "2"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the game's scene could not be built"), std::string::npos) << run.output;
}

// `command` on a virtual X screen of 1280 x 1024 (xvfb-run), whose first line says the display and
// its authority file ("x-display :N FILE") for the test's own commands there. The search for a free
// display starts at a number drawn at random: two searches started at once from the same number both
// take the first free one, and one program then talks to the other's server. The server must not
// reset when its last client leaves (-noreset): the readiness probe below is such a client, and a
// program that connects while the server resets finds no display (under load, nearly always).
std::vector<std::string> OnVirtualScreen(std::vector<std::string> command)
{
    const unsigned start = 200 + std::random_device()() % 30000;
    std::vector<std::string> args = {"/usr/bin/env", "xvfb-run", "-a", "-n", std::to_string(start), "-s", "-screen 0 1280x1024x24 -noreset",
                                     "/bin/sh", "-c", "until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done; echo \"x-display $DISPLAY $XAUTHORITY\"; exec \"$0\" \"$@\""};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

// The display the script above told, as environment settings for a command of the test's own; empty
// when it has not told.
std::string DisplayOf(const std::string& output)
{
    const std::size_t at = output.find("x-display :");
    if (at == std::string::npos) return {};
    std::istringstream line(output.substr(at + 10, output.find('\n', at) - at - 10));
    std::string display, authority;
    line >> display >> authority;
    return "DISPLAY='" + display + "' XAUTHORITY='" + authority + "' ";
}

// An xdotool command on that display, given a generous while to finish (the window search waits for
// the window); its exit status.
int OnDisplay(const std::string& display, const std::string& command)
{
    const std::string line = display + "timeout " + std::to_string(Patience.count()) + " sh -c '" + command + "' >/dev/null 2>&1";
    return std::system(line.c_str());
}

// A copy of the committed assets with one file spoilt, for a run of the program pointed at it.
class SpoiltAssets {
public:
    SpoiltAssets() { std::filesystem::copy(std::string(BRIMWELL_SOURCE_DIR) + "/assets", Path(), std::filesystem::copy_options::recursive); }
    std::string Path() const { return folder_.File("assets"); }
    void Remove(const std::string& name) { std::filesystem::remove(Path() + "/" + name); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(Path() + "/" + name, std::ios::binary) << text; }
    std::string Read(const std::string& name) const
    {
        std::ifstream file(Path() + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    Testing::TempFolder folder_;
};

// A shipped file the game cannot use stops start-up: one line naming the file and status 1, never a
// run with blank buttons, no glass or a Play that does nothing, and never a crash.
TEST(GameProgramTest, AnAssetTheGameCannotUseStopsStartUpNamingIt)
{
    const auto nested = [](const std::string& before, const std::string& after) {
        return before + std::string(200'000, '[') + std::string(200'000, ']') + after;
    };
    struct Case {
        const char* what;
        std::function<void(SpoiltAssets&)> spoil;
        std::vector<std::string> named;
    };
    const std::vector<Case> cases = {
        {"no art catalog", [](SpoiltAssets& a) { a.Remove("art/catalog.json"); },
         {"field 'art' is refused: the art catalog art/catalog.json cannot be used: manifest:", "art/catalog.json"}},
        {"no interface atlas", [](SpoiltAssets& a) { a.Remove("art/ui.png"); },
         {"the art catalog art/catalog.json cannot be used: texture \"ui\": does not load", "art/ui.png"}},
        {"no sprite shader", [](SpoiltAssets& a) { a.Remove("shaders/Brimwell/Sprite.glsl"); },
         {"the shader Brimwell/Sprite does not exist or does not compile"}},
        {"an empty stage list", [](SpoiltAssets& a) { a.Write("stages/stages.json", R"({"stages":[]})"); },
         {"[Stages] stages/stages.json: the stage list is empty, so there is nothing to play.",
          "the game could not start"}},
        {"a stage of capacity 9",
         [](SpoiltAssets& a) {
             std::string text = a.Read("stages/stages.json");
             const std::size_t at = text.find("\"capacity\": 3");
             ASSERT_NE(at, std::string::npos);
             a.Write("stages/stages.json", text.replace(at, 13, "\"capacity\": 9"));
         },
         {"[Stages] stages/stages.json: Stage database: stages[0] (id 1): 'capacity' is outside 2..8.",
          "the game could not start"}},
        {"a configuration nested 200,000 deep",
         [&](SpoiltAssets& a) { a.Write("config/game.json", nested(R"({"x":)", R"(,"y":1})")); },
         {"[Config] config/game.json: Game configuration: the text is nested deeper than 64 levels",
          "the game could not start"}},
        {"a scene nested 200,000 deep",
         [&](SpoiltAssets& a) { a.Write("scenes/game.json", nested(R"({"objects":[{"x":)", R"(,"name":"Host"}]})")); },
         {"the game's scene could not be built: Scene 'scenes/game.json': the text is nested deeper than 64 levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpoiltAssets assets;
        c.spoil(assets);
        Testing::TempFolder data;
        const Outcome run = RunProgram({"--data-dir", data.Path(), "--assets", assets.Path(), "--headless", "2"});
        EXPECT_EQ(run.status, 1) << run.output;
        for (const std::string& part : c.named) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    }
}

// A display that cannot be reached is an error, not a window-less run: SDL's fallback to a driver that
// draws into memory is refused unless the caller named that driver (as the other cases here do).
TEST(GameProgramTest, AnUnreachableDisplayIsAnErrorNotAnInvisibleRun)
{
    // A display number with no server socket behind it.
    int display = 4242;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(display))) ++display;
    Testing::TempFolder data;
    const Outcome run = RunProgram({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "DISPLAY=:" + std::to_string(display),
                                    BRIMWELL_PROGRAM, "--data-dir", data.Path(), "--frames", "3"},
                                   "");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("[Engine] No display: no window system could be reached (DISPLAY=\":" + std::to_string(display) + "\""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("brimwell: the display could not open (see the log above); without a display, run with "
                              "--headless FRAMES or under xvfb-run."),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::filesystem::exists(data.File("brimwell_save.dat"))) << "the game ran";

    // The same window-less driver named by the caller is a window drawn offscreen on purpose.
    const Outcome chosen = RunProgram({"--data-dir", data.Path(), "--frames", "3"}, "offscreen");
    EXPECT_EQ(chosen.status, 0) << chosen.output;
}

// The program the README's run command starts, in a real window on a virtual X display: it opens the
// window, draws and reads its own frame back.
TEST(GameProgramTest, OpensAWindowUnderXvfbAndDraws)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (bash scripts/setup installs it): the windowed run is not tested";
    }
    Testing::TempFolder data;
    const std::string shot = data.File("window.png");
    // Three seconds at the window's pace: Home with its intro played.
    const Outcome run =
        RunProgram(OnVirtualScreen({BRIMWELL_PROGRAM, "--data-dir", data.Path(), "--frames", "180", "--screenshot", shot}), "");
    ASSERT_EQ(run.status, 0) << run.output;
    // 1080 x 1920 scaled to fit a 1024-pixel-high desktop, the portrait shape kept.
    const auto [width, height] = PngSize(shot);
    EXPECT_GT(width, 0) << run.output;
    EXPECT_LE(height, 1024);
    EXPECT_EQ(width * 16, height * 9);
    // Home is drawn: the background and its buttons, not one clear colour.
    const Engine::Image picture = Engine::Image::LoadPng(shot);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.Height(); y += 4)
        for (int x = 0; x < picture.Width(); x += 4) {
            const auto p = picture.At(x, y);
            colours.insert(static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    EXPECT_GT(colours.size(), 500u) << "the window shows no picture";
}

// The exit popup's Exit, as a player reaches it in the window: the back key on Home opens the popup,
// a click on Exit ends the program, which saves and exits 0 with no signal. Each step waits for the
// program's own word that the screen it needs has opened and settled (--trace-screens). The window
// is the desktop fit of a 1280 x 1024 virtual screen (540 x 960); Exit sits 430 canvas units below
// the centre.
TEST(GameProgramTest, ExitInTheExitPopupSavesAndEndsTheProgramWithStatusZero)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (bash scripts/setup installs both)";
    }
    Testing::TempFolder data;
    ProgramProcess program(OnVirtualScreen({BRIMWELL_PROGRAM, "--data-dir", data.Path(), "--trace-screens"}), "");
    ASSERT_TRUE(program.WaitFor("screen: Home opened")) << "the window never showed Home\n" << program.Output();
    const std::string display = DisplayOf(program.Output());
    ASSERT_FALSE(display.empty()) << program.Output();
    const std::string window = "$(xdotool search --sync --onlyvisible --name Brimwell | head -1)";
    ASSERT_EQ(OnDisplay(display, "w=" + window + "; xdotool windowfocus --sync $w && xdotool key --window $w Escape"), 0)
        << program.Output();
    ASSERT_TRUE(program.WaitFor("screen: Exit opened")) << "the back key on Home opened no exit popup\n" << program.Output();
    EXPECT_TRUE(program.Running()) << "the back key alone must not end the game\n" << program.Output();

    // Its status is not looked at: the click ends the program, and xdotool may find the window gone.
    OnDisplay(display, "xdotool mousemove --window " + window + " 270 695 click 1");
    const Outcome ended = program.Finish();
    EXPECT_EQ(ended.status, 0) << "Exit did not end the program with status 0\n" << ended.output;
    auto game = Services(data.Path());
    EXPECT_EQ(game->Store().LoadStatus(), Save::SaveLoadStatus::Loaded);
}

// Every file of a folder with its contents and modification time, to tell whether anything was touched.
std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> FolderSnapshot(const std::string& folder)
{
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files[entry.path().string()] = {contents, std::filesystem::last_write_time(entry.path())};
    }
    return files;
}

// Two copies on one data folder would each save over the other's progress: the second says so and
// leaves without reading or writing anything there.
TEST(GameProgramTest, ASecondCopyOnALockedDataFolderSaysSoAndChangesNoFile)
{
    Testing::TempFolder data;
    ASSERT_EQ(RunProgram({"--data-dir", data.Path(), "--headless", "12"}).status, 0);
    const auto before = FolderSnapshot(data.Path());
    ASSERT_TRUE(before.count(data.File("brimwell_save.dat")));
    {
        const Engine::DataFolderLock first = Engine::DataFolderLock::Acquire(data.Path());
        ASSERT_TRUE(first.IsHeld()) << first.Message();
        const Outcome second = RunProgram({"--data-dir", data.Path(), "--headless", "120"});
        EXPECT_NE(second.status, 0);
        EXPECT_NE(second.output.find("another copy of the game is already running on the data folder " + data.Path()),
                  std::string::npos)
            << second.output;
        EXPECT_EQ(FolderSnapshot(data.Path()), before) << "no file of the folder was touched";
    }
    // Once the first copy is gone the folder is free again.
    EXPECT_EQ(RunProgram({"--data-dir", data.Path(), "--headless", "12"}).status, 0);
}

// A data folder that takes no write (here one below a file; a read-only or full storage fails alike):
// five seconds of play log the failure once, not sixty times a second, and the run still ends well.
TEST(GameProgramTest, FiveSecondsOnAnUnwritableDataFolderLogTheFailureOnce)
{
    Testing::TempFolder data;
    std::ofstream(data.File("file")) << "not a folder";
    const Outcome run = RunProgram({"--data-dir", data.File("file") + "/data", "--headless", "300"});
    EXPECT_EQ(run.status, 0) << run.output;
    std::size_t lines = 0;
    for (std::size_t at = run.output.find("[Save]"); at != std::string::npos; at = run.output.find("[Save]", at + 1)) ++lines;
    EXPECT_GE(lines, 1u) << run.output;
    EXPECT_LE(lines, 3u) << run.output;
    EXPECT_NE(run.output.find("could not be locked"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace Brimwell::Program
