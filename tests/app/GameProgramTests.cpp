// The game program as a player or a script starts it: a separate process on a fresh data folder,
// ended by its frame count, by SIGTERM or by a bad command line.
#include "game/GameServices.h"
#include "game/clock/SystemClock.h"
#include "game/save/FileSaveService.h"
#include "engine/assets/AssetReader.h"
#include "host/HostComponents.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "tests/host/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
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

// A running copy of the program; its stdout and stderr are read through one pipe.
class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& args, const std::string& videoDriver)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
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
        ::close(pipeEnds[1]);
        out_ = pipeEnds[0];
    }
    ~ProgramProcess()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // Reads output until `text` appears (true) or the process ends or the time runs out (false).
    bool WaitFor(const std::string& text, int seconds = 60)
    {
        for (int waited = 0; waited < seconds * 10; ++waited) {
            if (output_.find(text) != std::string::npos) return true;
            if (!ReadSome(100)) return output_.find(text) != std::string::npos;
        }
        return false;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // Reads to the end and reaps the process.
    Outcome Finish()
    {
        while (ReadSome(1000)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output_};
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

    ProgramProcess program({BRIMWELL_PROGRAM, "--data-dir", data.Path(), "--startup-times"}, "offscreen");
    ASSERT_TRUE(program.WaitFor("first frame presented")) << "the program never drew its first frame";
    ::usleep(300 * 1000);  // a few frames of the running game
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

// The program the README's run command starts, in a real window on a virtual X display: it opens the
// window, draws and reads its own frame back.
TEST(GameProgramTest, OpensAWindowUnderXvfbAndDraws)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (bash scripts/setup installs it): the windowed run is not tested";
    }
    Testing::TempFolder data;
    const std::string shot = data.File("window.png");
    const Outcome run = RunProgram({"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", BRIMWELL_PROGRAM,
                             "--data-dir", data.Path(), "--frames", "10", "--screenshot", shot},
                            "");
    ASSERT_EQ(run.status, 0) << run.output;
    // 1080 x 1920 scaled to fit a 1024-pixel-high desktop, the portrait shape kept.
    const auto [width, height] = PngSize(shot);
    EXPECT_GT(width, 0) << run.output;
    EXPECT_LE(height, 1024);
    EXPECT_EQ(width * 16, height * 9);
}

}  // namespace
}  // namespace Brimwell::Program
