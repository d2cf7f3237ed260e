// The committed scene run headless with its sound player: the cue table and the music load without a
// word in the log, the player follows the host's services, a cue plays one of its clips and the music
// follows the switch.
#include "app/GameComponents.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/assets/AssetReader.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/GlDisplay.h"
#include "engine/io/DataFolder.h"
#include "host/FeedbackCueTable.h"
#include "host/FeedbackPlayer.h"
#include "host/GameBootstrap.h"
#include "host/Haptics.h"
#include "host/HostComponents.h"
#include "host/SceneDescription.h"
#include "host/SoundComponents.h"
#include "host/input/InputComponents.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/sound/FakeAudioBackend.h"

#include <gtest/gtest.h>

namespace Brimwell::Runtime {
namespace {

using Core::FeedbackCue;

// Sets up the process-wide roots and the registry for a run of the committed scene with sound.
// TearDown also clears the clip library, so clips loaded here do not carry over to later tests.
class SoundSceneRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Testing::ClearHostHooks();
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
        Engine::ClipLibrary::SetRoot("");
        Engine::DataFolder::SetOverride(dataFolder.Path());
        Haptics::UseBridge(nullptr);
        Program::RegisterGameComponents(registry);
    }
    void TearDown() override {
        Testing::ClearHostHooks();
        Engine::DataFolder::SetOverride("");
        Engine::Assets::SetRoot(previousRoot);
        Engine::ClipLibrary::Clear();
    }

    Testing::TempFolder dataFolder;
    std::string previousRoot;
    ComponentRegistry registry;
};

TEST_F(SoundSceneRunTest, ThePlayerLoadsEverythingAndFollowsTheHost) {
    // Declared before the driver, so the fake backend is in place when the scene loads its sounds
    // and outlasts the player that uses it.
    Testing::FakeAudioScope audio;
    Engine::LogCapture log;
    // The view root draws, so the scene needs a graphics device.
    Engine::GlDisplay display;
    Engine::HeadlessDriver driver({}, &display);
    driver.GetApp().Load([&](Engine::Scene& scene) { SceneDescription::Load(scene, SceneDescription::GameScene, registry); });
    ASSERT_TRUE(driver.Step(120));

    // Stricter than a count of warnings: every entry must be at Info level, and even an Info entry
    // fails if it carries the sound tag.
    for (const auto& entry : log.Entries())
        EXPECT_TRUE(entry.level == Engine::LogLevel::Info && entry.text.find("[Sound]") == std::string::npos) << entry.text;

    auto* player = driver.GetScene().FindAny<FeedbackPlayer>();
    ASSERT_NE(player, nullptr);
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    // Compares addresses, so the player must be listening to the host's current services and not
    // to another instance.
    EXPECT_EQ(player->Subscribed(), services.get());
    EXPECT_EQ(player->VoiceCount(), 6u);
    for (const FeedbackCue cue : FeedbackCueTable::AllCues()) EXPECT_TRUE(player->HasSound(cue)) << Core::ToString(cue);
    EXPECT_EQ(player->HapticFor(FeedbackCue::BombExplode), HapticStrength::Strong);

    ASSERT_NE(player->MusicSource(), nullptr);
    ASSERT_NE(player->MusicSource()->Clip(), nullptr);
    EXPECT_EQ(player->MusicSource()->Clip()->Name(), "sounds/music_loop.wav");
    EXPECT_FLOAT_EQ(player->MusicVolume(), 0.45f);
    EXPECT_TRUE(player->MusicPlaying());
    // The 120 frames above make up these 2 seconds, at 60 frames a second, by which time the
    // source has reached the full music volume.
    EXPECT_FLOAT_EQ(player->MusicSource()->Volume(), 0.45f) << "faded in after 2 s";

    // Counted just before the cue, so shots played earlier do not matter and the cue must add
    // exactly one.
    const std::size_t before = audio.backend->OneShotCount();
    services->Feedback().Emit(FeedbackCue::Pour);
    ASSERT_EQ(audio.backend->OneShotCount(), before + 1);
    std::string played;
    // The test does not know which voice took the shot, so it looks through all of them.
    for (const auto& voice : audio.backend->voices)
        for (const auto& shot : voice->oneShots) played = shot.clip->Name();
    // The cue may play any one of its clips, so only the shared start of their names is checked.
    EXPECT_EQ(played.rfind("pour_", 0), 0u) << played;

    services->Settings().SetMusicEnabled(false);
    // The music is given 60 more frames, one second, to stop after the switch, and is not expected
    // to fall silent at once.
    ASSERT_TRUE(driver.Step(60));
    EXPECT_FALSE(player->MusicPlaying());
    driver.Close();
}

}  // namespace
}  // namespace Brimwell::Runtime
