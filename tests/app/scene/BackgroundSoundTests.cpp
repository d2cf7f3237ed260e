// The game sent to the background (a phone's home button, the lock screen) and brought back: nothing of
// it may sound meanwhile, and on return the sound is as the player left it, settings included.
#include "tests/app/GameSceneDriver.h"
#include "tests/app/ScreenTour.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "game/settings/SettingsService.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brimwell::Testing {
namespace {

// Checks that sound stops while the application is paused and comes back as it was.
// SilentAudioScope puts a silent backend under the engine's audio for one test, so it must be
// declared before the driver: the game then boots on that backend and is destroyed before the
// scope sets it back to null. Playing picks the scene's sources that count as playing, and Times
// reads their positions in the same order, so two readings can be compared index by index.
struct SilentAudioScope {
    std::shared_ptr<Engine::SilentAudioBackend> backend = std::make_shared<Engine::SilentAudioBackend>();
    SilentAudioScope() { Engine::Audio::Use(backend); }
    ~SilentAudioScope() { Engine::Audio::Use(nullptr); }
    // A copy's destructor would set the backend to null while the first scope still needs it.
    SilentAudioScope(const SilentAudioScope&) = delete;
    SilentAudioScope& operator=(const SilentAudioScope&) = delete;
};

std::vector<Engine::AudioSource*> Playing(GameSceneDriver& game)
{
    std::vector<Engine::AudioSource*> playing;
    for (Engine::AudioSource* source : game.Scene().FindAll<Engine::AudioSource>(true))
        if (source->IsPlaying()) playing.push_back(source);
    return playing;
}

std::vector<float> Times(const std::vector<Engine::AudioSource*>& sources)
{
    std::vector<float> times;
    for (const Engine::AudioSource* source : sources) times.push_back(source->Time());
    return times;
}

TEST(BackgroundSoundTest, TheBackgroundHoldsEveryPlayingVoiceAndTheReturnCarriesThemOn)
{
    SilentAudioScope audio;
    GameSceneDriver game;
    ASSERT_TRUE(game.Booted()) << game.BootError();
    ASSERT_TRUE(WaitForHome(game));
    game.Seconds(1.0);
    const std::vector<Engine::AudioSource*> playing = Playing(game);
    ASSERT_FALSE(playing.empty()) << "Home plays its music";

    // The event arrives with the next frame, as the OS's would.
    game.App().InjectPause(true);
    game.Frames(1);
    // Read after the frame that delivers the pause, so whatever that frame itself moved is already
    // in the baseline and the exact comparison below can hold.
    const std::vector<float> left = Times(playing);
    game.Seconds(2.0);
    EXPECT_TRUE(audio.backend->IsSuspended());
    EXPECT_EQ(Times(playing), left) << "nothing moves on in the background";
    EXPECT_EQ(Playing(game), playing) << "held, not stopped: the game still counts them as playing";

    game.App().InjectPause(false);
    game.Seconds(0.5);
    EXPECT_FALSE(audio.backend->IsSuspended());
    const std::vector<float> back = Times(playing);
    // Only the half second after the return may count: a voice left at 1.0 must read about 1.5,
    // whereas one that ran on through the two background seconds would read about 3.5.
    for (std::size_t i = 0; i < playing.size(); ++i) EXPECT_NEAR(back[i], left[i] + 0.5f, 0.05f) << i;
    EXPECT_EQ(game.Errors(), 0u);
}

TEST(BackgroundSoundTest, MusicTheSettingsSilencedStaysSilentAfterTheReturn)
{
    SilentAudioScope audio;
    GameSceneDriver game;
    ASSERT_TRUE(game.Booted()) << game.BootError();
    ASSERT_TRUE(WaitForHome(game));
    game.Seconds(1.0);
    ASSERT_FALSE(Playing(game).empty());
    game.Services()->Settings().SetMusicEnabled(false);
    game.Seconds(2.0);  // the music fades out and rests
    // Without this silence first, the check after the return could not tell resumed music from
    // music that never stopped.
    ASSERT_TRUE(Playing(game).empty());

    game.PauseApplication(30);
    game.Seconds(2.0);
    EXPECT_TRUE(Playing(game).empty()) << "the return plays nothing the settings silenced";

    game.Services()->Settings().SetMusicEnabled(true);
    game.Seconds(0.5);
    EXPECT_FALSE(Playing(game).empty()) << "and the setting still brings it back";
}

}  // namespace
}  // namespace Brimwell::Testing
