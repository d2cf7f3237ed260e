// The host object: start-up on a temporary data folder, its three states, and its frame, pause and
// quit callbacks driven through the engine on fixed steps.
#include "engine/core/Log.h"
#include "game/ads/NullAdService.h"
#include "game/ads/SimulatedAdService.h"
#include "game/analytics/NullAnalyticsService.h"
#include "game/analytics/RecordingAnalyticsService.h"
#include "game/save/FileSaveService.h"
#include "host/EngineLogAnalyticsService.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/host/HostTestSupport.h"

#include <fstream>
#include <regex>
#include <stdexcept>

namespace Brimwell::Runtime {
namespace {

using Core::GameState;
using Engine::LogCapture;
using Engine::LogLevel;

// Returns an empty string when the file cannot be opened, so a missing save fails the pattern
// check that uses it instead of stopping the test run.
std::string FirstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

class GameBootstrapTest : public Testing::HostTest {};

TEST_F(GameBootstrapTest, AMissingAssetLogsTheErrorAndBuildsNothing)
{
    // Covers a missing configuration, missing stages, and both missing. The log capture is made
    // anew in each round, so the count of one entry over three frames shows that the error is
    // logged once and not on every frame.
    for (const auto& [withConfig, withStages] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        LogCapture log;
        GameBootstrap& host = AddHost(withConfig, withStages);
        frames.Step(3);
        const std::vector<Engine::LogEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, LogLevel::Error);
        EXPECT_EQ(entries[0].text,
                  "GameBootstrap needs a StageDatabase and a GameConfigAsset. Run Tallquill > Project > Create Game Scene.");
        EXPECT_EQ(entries[0].context, "Host");
        EXPECT_EQ(GameBootstrap::Services(), nullptr);
        EXPECT_FALSE(host.IsEnabled()) << "disabled for good";
        EXPECT_TRUE(FilesInDataFolder().empty()) << "no file appears";
        // The refused host is still in the scene, only disabled, so it is removed and one more
        // frame is run before the next round adds its own host.
        host.Object().Destroy();
        frames.Step();
    }
}

TEST_F(GameBootstrapTest, AFirstRunWritesTheSaveAndLogsTheStartInADevelopmentBuild)
{
    LogCapture log;
    AddHost();
    frames.Step();
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->States().Current(), GameState::Home) << "booted";
    EXPECT_TRUE(std::regex_match(FirstLine(SavePath()), std::regex("^BWSAVE1 [0-9a-f]{8}$"))) << FirstLine(SavePath());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Analytics] game_started stage_id=1"));
    // Having no save file yet is a normal start: it must produce neither a warning nor an error.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(scene.FindRoot("Host")->SurvivesSceneLoads());
}

// The save has a header of the right shape but is rejected, and the data folder holds no backup to
// fall back on. The 5 coins in it are therefore lost and the status says so, while the host still
// goes live.
TEST_F(GameBootstrapTest, ADamagedSaveWithoutAGoodBackupStartsFreshWithTheWarning)
{
    { std::ofstream(SavePath()) << "BWSAVE1 00000000\n{\"coins\":5}"; }
    LogCapture log;
    AddHost();
    frames.Step();
    ASSERT_NE(GameBootstrap::Services(), nullptr);
    EXPECT_EQ(GameBootstrap::Services()->Store().LoadStatus(), Save::SaveLoadStatus::ResetAfterCorruption);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Save] The save file was damaged and could not be recovered; starting fresh."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Save] ")) << "the file service's own messages carry the prefix";
}

TEST_F(GameBootstrapTest, AGoodBackupRecoversWithoutTheResetWarning)
{
    {
        AddHost();
        frames.Step();
        // Saved twice so that the 777 coins are in the backup too. The main file is then
        // overwritten with an empty record, so the balance of 777 at the end can only have come
        // from the backup.
        GameBootstrap::Services()->Store().Data().coins = 777;
        GameBootstrap::Services()->Store().SaveNow();
        GameBootstrap::Services()->Store().SaveNow();
        // The first host has to go before the next one is added, because a second host beside a
        // live one is refused.
        scene.DestroyAll();
    }
    { std::ofstream(SavePath()) << "BWSAVE1 00000000\n{}"; }
    // Capturing starts only now, so the messages of the first run cannot affect the check for the
    // reset warning.
    LogCapture log;
    AddHost();
    frames.Step();
    ASSERT_NE(GameBootstrap::Services(), nullptr);
    EXPECT_EQ(GameBootstrap::Services()->Store().LoadStatus(), Save::SaveLoadStatus::RecoveredFromBackup);
    EXPECT_EQ(GameBootstrap::Services()->Wallet().Balance(), 777);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "could not be recovered"));
}

TEST_F(GameBootstrapTest, TheBuildAndTheSwitchChooseTheAdvertisementsAndTheAnalytics)
{
    struct Case {
        bool development;
        bool simulate;
        bool simulatedAds;
        bool logAnalytics;
    };
    // All four combinations. Simulated advertisements need both a development build and the
    // switch; the logging sink needs the development build alone. So a development build with the
    // switch off gets null advertisements but still logs its analytics.
    for (const Case c : {Case{false, true, false, false}, Case{true, false, false, true}, Case{true, true, true, true},
                         Case{false, false, false, false}}) {
        Engine::Application::OverrideDevelopmentBuild(c.development);
        auto asset = std::make_shared<GameConfigAsset>();
        asset->simulateServicesInDevelopment = c.simulate;
        GameBootstrap& host = AddHost();
        // Swapped in after the host is added but before the first frame, so that the start reads
        // this asset.
        host.config = asset;
        frames.Step();
        const auto services = GameBootstrap::Services();
        ASSERT_NE(services, nullptr);
        // Each service is tested against both of its possible types, so a service of some third
        // type would fail as well.
        EXPECT_EQ(dynamic_cast<Ads::SimulatedAdService*>(&services->Ads()) != nullptr, c.simulatedAds) << c.development << c.simulate;
        EXPECT_EQ(dynamic_cast<Ads::NullAdService*>(&services->Ads()) != nullptr, !c.simulatedAds);
        EXPECT_EQ(dynamic_cast<EngineLogAnalyticsService*>(&services->Analytics()) != nullptr, c.logAnalytics);
        EXPECT_EQ(dynamic_cast<Analytics::NullAnalyticsService*>(&services->Analytics()) != nullptr, !c.logAnalytics);
        if (auto* sink = dynamic_cast<EngineLogAnalyticsService*>(&services->Analytics())) {
            EXPECT_TRUE(sink->IsMuted("move_made"));
        }
        scene.DestroyAll();
        // The static accessor is cleared even though this test still holds a reference to the
        // container.
        EXPECT_EQ(GameBootstrap::Services(), nullptr);
    }
}

TEST_F(GameBootstrapTest, TheHooksReplaceTheirServicesAndANullAnswerFallsThrough)
{
    auto saves = std::make_shared<Testing::RecordSaveService>();
    auto analytics = std::make_shared<Analytics::RecordingAnalyticsService>();
    GameBootstrap::SaveOverride = saves;
    GameBootstrap::AnalyticsOverride = analytics;
    int mixworksCalls = 0;
    // Called once with the full configuration. Its null answer means that it offers no service, so
    // the host goes on to its usual choice, which here is the simulated one.
    GameBootstrap::AdServiceMixworks = [&](const Core::GameConfig& config) -> std::shared_ptr<Ads::IAdService> {
        ++mixworksCalls;
        EXPECT_EQ(config.achievements.size(), 85u);
        return nullptr;
    };
    std::shared_ptr<const Progression::IStageRepository> seen;
    // Receives the repository the host would use anyway. Returning null keeps that one, which is
    // why the stage count further down still matches.
    GameBootstrap::StagesOverride = [&](std::shared_ptr<const Progression::IStageRepository> given) {
        seen = given;
        return std::shared_ptr<const Progression::IStageRepository>();
    };
    AddHost();
    frames.Step();
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(mixworksCalls, 1);
    EXPECT_NE(dynamic_cast<Ads::SimulatedAdService*>(&services->Ads()), nullptr) << "a null answer falls through";
    EXPECT_EQ(seen, stages);
    EXPECT_EQ(services->Progression().StageCount(), stages->Count());
    EXPECT_EQ(analytics->Count("game_started"), 1);
    EXPECT_GE(saves->saves, 1) << "the new player is saved through the override";
    EXPECT_TRUE(FilesInDataFolder().empty()) << "the file service is not made at all";
}

TEST_F(GameBootstrapTest, ASecondHostDestroysItselfAndTheFirstTicksOncePerFrame)
{
    GameBootstrap& first = AddHost(true, true, "First");
    frames.Step();
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    // A stage must be running, or there would be no elapsed time to show whether a frame was
    // counted twice.
    ASSERT_TRUE(services->Flow().StartStage(1, false));

    // Held through a Ref and not a plain reference, because the object is destroyed during the
    // next step and the Ref then tests false.
    const Engine::Ref<GameBootstrap> second = AddHost(true, true, "Second");
    frames.StepBy(0.25);
    EXPECT_FALSE(second) << "refused: its object is destroyed";
    EXPECT_EQ(scene.FindRoot("Second"), nullptr);
    EXPECT_EQ(GameBootstrap::Services(), services);
    EXPECT_TRUE(first.IsLive());
    for (int i = 0; i < 3; ++i) frames.StepBy(0.25);
    EXPECT_DOUBLE_EQ(services->Flow().Session()->ElapsedSeconds(), 1.0) << "four frames of 0.25 s, counted once each";
}

TEST_F(GameBootstrapTest, DestroyingADisabledHostLeavesTheLiveOnesContainer)
{
    AddHost();
    frames.Step();
    const auto services = GameBootstrap::Services();
    GameBootstrap::SaveOverride = std::make_shared<Testing::RecordSaveService>();  // read only at a live start
    // Added without a configuration, so it never goes live. Destroying it must not clear the
    // container, which belongs to the first host; destroying that one clears it at once, without
    // another frame.
    GameBootstrap& late = AddHost(false, true, "Late");
    late.Object().Destroy();
    frames.Step();
    EXPECT_EQ(GameBootstrap::Services(), services);
    scene.FindRoot("Host")->Destroy();
    EXPECT_EQ(GameBootstrap::Services(), nullptr);
}

// Fails while the services are being put together, since loading the save is part of the start.
// The other two methods only complete the interface.
class ThrowingSave final : public Save::ISaveService {
public:
    std::optional<Save::PlayerData> Load(Save::SaveLoadStatus&) override { throw std::runtime_error("disk on fire"); }
    bool Save(const Save::PlayerData&) override { return false; }
    void Delete() override {}
};

TEST_F(GameBootstrapTest, ACompositionThatThrowsLeavesNoHalfStartedHost)
{
    GameBootstrap::SaveOverride = std::make_shared<ThrowingSave>();
    LogCapture log;
    // A plain reference is enough here: a host whose start throws is disabled but not destroyed,
    // unlike a second host.
    GameBootstrap& host = AddHost();
    frames.Step(2);
    EXPECT_EQ(GameBootstrap::Services(), nullptr);
    EXPECT_FALSE(host.IsEnabled());
    EXPECT_FALSE(host.IsLive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "disk on fire"));

    // Nothing is left claimed: a host started afterwards goes live.
    GameBootstrap::SaveOverride.reset();
    // The failed host's object is still in the scene, so this start succeeds only if the failure
    // gave up the claim to be the live host.
    AddHost(true, true, "Retry");
    frames.Step();
    EXPECT_NE(GameBootstrap::Services(), nullptr);
}

// ---- the frame, pause and quit callbacks

class HostFrameTest : public Testing::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Has to be set before the first frame, when the host picks its save service. The tests
        // can then count saves and read the last record in memory.
        GameBootstrap::SaveOverride = saves;
        AddHost();
        frames.Step();
        services = GameBootstrap::Services();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the container without checking it again.
        ASSERT_NE(services, nullptr);
    }

    std::shared_ptr<Testing::RecordSaveService> saves = std::make_shared<Testing::RecordSaveService>();
    std::shared_ptr<Core::GameServices> services;
};

TEST_F(HostFrameTest, AFrameWithoutTimeAddsNothing)
{
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    services->Store().SaveNow();
    // Taken after an explicit save, which also restarts the autosave clock, so saves made by the
    // start or by opening the stage do not count.
    const int before = saves->saves;
    services->Store().MarkDirty();
    // These steps add up to -3.5 s. If they were counted, the two half seconds below would bring
    // the autosave clock only to -2.5 s and no save would follow; ignored, they leave it to reach
    // exactly 1.0 s.
    for (const double dt : {0.0, -0.5, -3.0, 0.0}) frames.StepBy(dt);
    EXPECT_EQ(services->Flow().Session()->ElapsedSeconds(), 0.0);
    EXPECT_EQ(saves->saves, before) << "the autosave clock did not move either";
    frames.StepBy(0.5);
    frames.StepBy(0.5);
    EXPECT_EQ(saves->saves, before + 1);
}

TEST_F(HostFrameTest, APausedOrSolvedStageGainsNoTimeWhileTheAutosaveClockRuns)
{
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    services->Flow().Pause();
    services->Store().SaveNow();
    const int before = saves->saves;
    services->Store().MarkDirty();
    // Twice 0.6 s makes 1.2 s, past the one-second mark, so the dirty data is saved once although
    // the stage itself is paused.
    frames.StepBy(0.6);
    frames.StepBy(0.6);
    EXPECT_EQ(services->Flow().Session()->ElapsedSeconds(), 0.0);
    EXPECT_EQ(saves->saves, before + 1);

    services->Flow().Resume();
    Testing::PlayStoredSolution(services->Flow().Session());
    ASSERT_EQ(services->States().Current(), GameState::StageCompleted);
    const auto solved = services->Flow().Session();
    ASSERT_NE(solved, nullptr);
    // Compared with itself after another frame and not with zero, since the point is only that a
    // solved stage stops gaining time.
    const double elapsed = solved->ElapsedSeconds();
    frames.StepBy(0.5);
    EXPECT_EQ(solved->ElapsedSeconds(), elapsed);
}

TEST_F(HostFrameTest, DataDirtiedAfterASaveIsSavedOnTheFrameThatReachesOneSecondSinceIt)
{
    services->Store().SaveNow();
    const int before = saves->saves;
    // The autosave clock runs while the data is clean. The change comes at 0.4 s, nothing is due
    // at 0.8 s, and the save falls at 1.0 s, just 0.6 s after the change.
    frames.StepBy(0.4);
    services->Store().MarkDirty();
    frames.StepBy(0.4);
    EXPECT_EQ(saves->saves, before);
    frames.StepBy(0.2);
    EXPECT_EQ(saves->saves, before + 1) << "1.0 s after the save, not after the change";
    services->Store().MarkDirty();
    frames.StepBy(0.9);
    EXPECT_EQ(saves->saves, before + 1) << "never twice within a second";
}

TEST_F(HostFrameTest, PauseStoresThePlayAndResumeCountsTheDay)
{
    ASSERT_TRUE(services->Flow().StartStage(1, false));
    const int before = saves->saves;
    scene.DeliverAppPause(true);
    EXPECT_EQ(services->States().Current(), GameState::Paused);
    ASSERT_TRUE(saves->stored.has_value());
    ASSERT_TRUE(saves->stored->activeSession.has_value());
    EXPECT_EQ(saves->stored->activeSession->stageId, 1);
    // Pausing the stage and storing it must add up to a single save.
    EXPECT_EQ(saves->saves, before + 1);
    // Moved between the two callbacks, so that the resume finds a later day than the one on which
    // the application was paused.
    clock->Advance(Core::TimeSpan::FromDays(1));
    scene.DeliverAppPause(false);
    EXPECT_EQ(saves->saves, before + 2) << "a new day of activity is saved";
}

TEST_F(HostFrameTest, QuitWithDirtyDataSavesEvenWithNothingToPause)
{
    ASSERT_EQ(services->States().Current(), GameState::Home);
    const int before = saves->saves;
    services->Store().Data().coins = 4321;
    services->Store().MarkDirty();
    // No frame runs between the change and the quit, so the autosave cannot be what stores the
    // 4321 coins. On the home screen there is no stage to pause either, which leaves the quit
    // callback itself as the source.
    scene.DeliverAppQuit();
    EXPECT_EQ(saves->saves, before + 1);
    EXPECT_EQ(saves->stored->coins, 4321);
    EXPECT_FALSE(services->Store().IsDirty());
}

}  // namespace
}  // namespace Brimwell::Runtime
