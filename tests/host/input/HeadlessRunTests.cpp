// The committed scene description run headless, as the program runs it: its objects, 120 frames of the
// host and the inputs, and an orderly exit on SIGTERM that keeps a stage in progress.
#include "app/GameComponents.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/GlDisplay.h"
#include "engine/io/DataFolder.h"
#include "host/GameBootstrap.h"
#include "host/HostComponents.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SceneDescription.h"
#include "host/SoundComponents.h"
#include "host/input/BackButtonInput.h"
#include "host/input/BoardTapInput.h"
#include "host/input/InputComponents.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable. It is passed to posix_spawn below so
// that the child inherits the variable naming its data folder.
extern char** environ;

namespace Brimwell::Runtime {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;

// Set by the parent test just for the spawn and read by the child test, which skips itself when it
// is absent, as in a normal run of the whole test program.
const char* const ChildFolderVariable = "BRIMWELL_TEST_CHILD_DATA";

// Every type the program registers, the view's among them.
ComponentRegistry GameRegistry()
{
    ComponentRegistry registry;
    Program::RegisterGameComponents(registry);
    return registry;
}

std::string AssetsRoot() { return std::string(BRIMWELL_SOURCE_DIR) + "/assets"; }

// Points the process-wide asset root and data folder at the committed assets and a temporary
// folder, and puts them back afterwards so later tests are not affected. The folder is a member,
// so it is removed only after TearDown has withdrawn the override that names it.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Testing::ClearHostHooks();
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(AssetsRoot());
        Engine::DataFolder::SetOverride(dataFolder.Path());
    }
    void TearDown() override
    {
        Testing::ClearHostHooks();
        Engine::DataFolder::SetOverride("");
        Engine::Assets::SetRoot(previousRoot);
    }

    Testing::TempFolder dataFolder;
    std::string previousRoot;
};

TEST_F(HeadlessRunTest, TheCommittedSceneRuns120FramesWithTheHostAndTheInputs)
{
    const ComponentRegistry registry = GameRegistry();
    LogCapture log;
    // The view root draws, so the scene needs a graphics device.
    Engine::GlDisplay display;
    // The driver is given the display's address, so the display is declared first and therefore
    // destroyed last.
    Engine::HeadlessDriver driver({}, &display);
    driver.GetApp().Load([&](Engine::Scene& scene) { SceneDescription::Load(scene, SceneDescription::GameScene, registry); });
    ASSERT_TRUE(driver.Step(120));

    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->States().Current(), Core::GameState::Home);
    // The count comes from the committed stage data, not from the small fixture list that other
    // tests use.
    EXPECT_EQ(services->Progression().StageCount(), 1000);
    Engine::Scene& scene = driver.GetScene();
    auto* tap = scene.FindAny<BoardTapInput>();
    ASSERT_NE(tap, nullptr);
    // The scene description names the camera by reference, and this shows that the reference was
    // resolved to the component on that object.
    EXPECT_EQ(tap->worldCamera.Get(), scene.FindPath("Main Camera")->Get<Engine::Camera>());
    EXPECT_NE(scene.FindAny<BackButtonInput>(), nullptr);
    // The capture was created before the scene was loaded, so messages from loading count as well
    // as those from the 120 frames.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u) << "the shipped assets read cleanly";
    EXPECT_TRUE(std::filesystem::exists(dataFolder.File(GameBootstrap::SaveFileName)));
    driver.Close();
    // Closing the driver shuts the host down, which withdraws the shared services. The local
    // pointer above still keeps its own hold on the object.
    EXPECT_EQ(GameBootstrap::Services(), nullptr);
}

TEST_F(HeadlessRunTest, ATypeNobodyRegisteredFailsWithItsName)
{
    ComponentRegistry registry;
    // Only the host's own types are registered, so loading must stop at the first type that is not
    // among them.
    RegisterHostComponents(registry);
    Engine::Scene scene;
    try {
        SceneDescription::Load(scene, SceneDescription::GameScene, registry);
        FAIL() << "the inputs are not registered";
    } catch (const SceneDescriptionError& error) {
        EXPECT_NE(std::string(error.what()).find("unknown component type 'Camera'"), std::string::npos) << error.what();
    }
    // A failed load leaves no objects behind, not even those described before the unknown type.
    EXPECT_EQ(scene.RootCount(), 0u);
}

// The save file's record, read as the game reads it.
std::optional<Save::PlayerData> ReadSave(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // The first line is a header, and the record starts just after its newline: with the newline
    // at index 20, reading begins at 21. A missing or empty file has no newline and gives no
    // record.
    const std::size_t newline = all.find('\n');
    if (newline == std::string::npos) return std::nullopt;
    return JsonPlayerDataSerializer().Deserialize(std::string_view(all).substr(newline + 1));
}

// The half of the next test that runs in a process of its own: the game, headless, with a stage in
// progress, until it is told to stop.
TEST(HeadlessRunChild, PlaysUntilStopped)
{
    const char* folder = std::getenv(ChildFolderVariable);
    // GTEST_SKIP also returns from the test, so nothing below runs without the folder.
    if (folder == nullptr) GTEST_SKIP() << "run by StopSignalTest.MidStageKeepsTheStageResumable";
    Engine::DataFolder::SetOverride(folder);
    Engine::Assets::SetRoot(AssetsRoot());
    const ComponentRegistry registry = GameRegistry();
    Engine::AppOptions options;
    // Time hardly moves, so no autosave runs: only the exit can put the stage on disk.
    options.fixedStep = 1e-6;
    Engine::GlDisplay display;
    Engine::HeadlessDriver driver(options, &display);
    driver.GetApp().Load([&](Engine::Scene& scene) { SceneDescription::Load(scene, SceneDescription::GameScene, registry); });
    ASSERT_TRUE(driver.Step(2));
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    const auto play = services->Flow().Session();
    const auto move = play->NextStoredSolutionMove();
    play->Tap(move.From);
    play->Tap(move.To);
    ASSERT_EQ(play->MoveCount(), 1);
    // One more frame runs after the pour and before the ready file appears, so the parent cannot
    // send its signal until the stage is truly in progress.
    ASSERT_TRUE(driver.Step());
    { std::ofstream(std::string(folder) + "/ready") << "ready"; }
    // Step returns false once the application has been asked to stop. Close then runs as part of
    // an orderly exit, and the process returns 0 if no check failed.
    while (driver.Step()) {
    }
    driver.Close();
}

// Takes the signal number as its parameter and reuses the fixture, whose data folder is shared
// with the child process.
class StopSignalTest : public HeadlessRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalTest, MidStageKeepsTheStageResumable)
{
    ::setenv(ChildFolderVariable, dataFolder.Path().c_str(), 1);
    // On Linux this link names the running executable, so the child is this same test program,
    // limited by the filter to the one test.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=HeadlessRunChild.PlaysUntilStopped";
    // argv needs writable character pointers and a closing null. The two strings are named
    // variables so that they outlive the call.
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error code directly. The result is kept and checked only after the
    // variable is removed again, since a failed assertion would leave the test and the variable
    // behind.
    const int spawned = ::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ);
    ::unsetenv(ChildFolderVariable);
    ASSERT_EQ(spawned, 0);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    bool exited = false;
    while (!std::filesystem::exists(dataFolder.File("ready")) && std::chrono::steady_clock::now() < deadline) {
        // With WNOHANG the call returns 0 while the child is still running and its process id once
        // it has ended. An early end is thus noticed at once instead of after the two-minute
        // limit.
        if (::waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(exited) << "the headless run ended by itself";
    ASSERT_TRUE(std::filesystem::exists(dataFolder.File("ready")));

    const std::string savePath = dataFolder.File(GameBootstrap::SaveFileName);
    // The save file already exists from start-up, but must not hold the stage yet. Otherwise the
    // check after the signal would prove nothing about the exit.
    const auto before = ReadSave(savePath);
    ASSERT_TRUE(before.has_value());
    EXPECT_FALSE(before->activeSession.has_value()) << "the stage is not on disk before the signal";

    ASSERT_EQ(::kill(child, GetParam()), 0);
    // Waits for the child to end, so the save file read below is in its final state.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A process killed by the signal's default action does not count as exited, so this separates
    // a handled signal from an abrupt end.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of an orderly exit";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const auto after = ReadSave(savePath);
    ASSERT_TRUE(after.has_value());
    ASSERT_TRUE(after->activeSession.has_value());
    EXPECT_EQ(after->activeSession->stageId, 1);

    // The next start resumes it.
    const ComponentRegistry registry = GameRegistry();
    // The view root draws, so the scene needs a graphics device.
    Engine::GlDisplay display;
    Engine::HeadlessDriver driver({}, &display);
    // This process uses the same data folder as the child did, so its host loads the save that the
    // child wrote.
    driver.GetApp().Load([&](Engine::Scene& scene) { SceneDescription::Load(scene, SceneDescription::GameScene, registry); });
    ASSERT_TRUE(driver.Step());
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->Flow().ResumableStageId(), 1);
    ASSERT_TRUE(services->Flow().StartStage(1, true));
    EXPECT_EQ(services->Flow().Session()->MoveCount(), 1);
    driver.Close();
}

INSTANTIATE_TEST_SUITE_P(TerminateAndInterrupt, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& signal) {
                             // Names the two cases by signal instead of by index. Test names may
                             // hold only letters, digits and underscores, which both of these
                             // satisfy.
                             return std::string(signal.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

}  // namespace
}  // namespace Brimwell::Runtime
