/*
 * Drives the feedback player through its services and reads the outcome from a fake audio back end
 * and a recording vibrator. A cue emitted on the services should pick a row, play one clip on the
 * voice that falls quiet first and ask for a vibration, each subject to its own setting. The music
 * tests follow fades frame by frame, as volume and position change just when the test steps or
 * sets them. The lookup, the bridge, the random seed and the back end are shared by the whole
 * process, so the fixture sets them up.
 */
#include "host/FeedbackPlayer.h"

#include "engine/core/FrameStepper.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/RecordingVibratorBridge.h"
#include "host/Haptics.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/host/sound/FakeAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brimwell::Runtime {
namespace {

using Core::FeedbackCue;
using Testing::ClipOf;

// The pitch variation defaults to 0 here, so a test that does not ask for one gets each clip at
// its own pitch and can work out exact end times.
FeedbackPlayer::CueEntry Row(FeedbackCue cue, std::vector<std::shared_ptr<const Engine::AudioClip>> clips,
                             HapticStrength haptic = HapticStrength::None, float pitchVariation = 0.0f,
                             float volume = 1.0f) {
    FeedbackPlayer::CueEntry row;
    row.cue = cue;
    row.clips = std::move(clips);
    row.haptic = haptic;
    row.pitchVariation = pitchVariation;
    row.volume = volume;
    return row;
}

class FeedbackPlayerTest : public ::testing::Test {
protected:
    FeedbackPlayerTest() {
        // Comes before a test makes its player, which looks its services up when it is enabled.
        // The lambda reads the member at each call.
        FeedbackPlayer::UseServicesLookup([this] { return services; });
        Haptics::UseBridge(bridge);
        requestedHandle = Haptics::Requested().Add([this](HapticStrength s) { pulses.push_back(s); });
        // A fixed seed makes the random draws the same in each run.
        Engine::Random::Seed(7);
        stepper.Step();
    }
    // The handler and the lookup both hold this fixture, so they must go before it does. Members
    // are destroyed after this body, which means players still in the scene go when the lookup is
    // already empty.
    ~FeedbackPlayerTest() override {
        Haptics::Requested().Remove(requestedHandle);
        Haptics::UseBridge(nullptr);
        FeedbackPlayer::UseServicesLookup(nullptr);
    }

    // The player on its own object; the music, when given, on another, so the fake's voices after the
    // music's are the player's in order.
    FeedbackPlayer& MakePlayer(FeedbackPlayer::Setup setup) {
        return scene.CreateObject("Sound").Add<FeedbackPlayer>(std::move(setup));
    }
    Engine::AudioSource& MakeMusic(float volume, float seconds = 30.0f) {
        auto& music = scene.CreateObject("Music").Add<Engine::AudioSource>();
        music.SetClip(ClipOf(seconds, "music"));
        music.SetVolume(volume);
        music.SetLoop(true);
        return music;
    }
    // Counts from firstVoice, which a test sets just before it makes the player. An index past the
    // end throws instead of reading a stranger's memory.
    Testing::FakeVoiceState& VoiceState(std::size_t index) { return *audio.backend->voices.at(firstVoice + index); }

    // Members are built from the top down and destroyed from the bottom up. The fake back end
    // therefore stands before the scene can make a source and stays until the scene is gone, and
    // the stepper never outlives the scene it refers to.
    Testing::FakeAudioScope audio;
    Testing::ServicesFixture fixture;
    std::shared_ptr<Core::GameServices> services = fixture.Build();
    std::shared_ptr<Engine::RecordingVibratorBridge> bridge = std::make_shared<Engine::RecordingVibratorBridge>();
    std::vector<HapticStrength> pulses;
    Brimwell::Event<HapticStrength>::Handle requestedHandle = 0;
    Engine::Scene scene;
    Engine::FrameStepper stepper{scene};
    std::size_t firstVoice = 0;
};

TEST_F(FeedbackPlayerTest, MakesAtLeastOneVoiceAndNoneLater) {
    for (const std::int32_t asked : {0, -3, 1, 6}) {
        FeedbackPlayer::Setup setup;
        setup.effectVoices = asked;
        setup.cues.push_back(Row(FeedbackCue::Tap, {ClipOf(0.2f)}));
        const std::size_t before = audio.backend->voices.size();
        FeedbackPlayer& player = MakePlayer(setup);
        // The requests 0 and -3 both give one voice; 1 and 6 are taken as they are.
        const std::size_t expected = static_cast<std::size_t>(std::max(1, asked));
        EXPECT_EQ(player.VoiceCount(), expected) << asked;
        EXPECT_EQ(player.VoiceQuietAt(), std::vector<float>(expected, 0.0f)) << asked;
        // The second cue overlaps the first, which with a single voice means sharing it rather
        // than making another.
        services->Feedback().Emit(FeedbackCue::Tap);
        services->Feedback().Emit(FeedbackCue::Tap);
        EXPECT_EQ(audio.backend->voices.size(), before + expected) << "a cue never makes a voice";
        // Otherwise this player would go on hearing the cues of the next pass.
        player.Object().Destroy();
        stepper.Step();
    }
}

TEST_F(FeedbackPlayerTest, TheSeventhOverlappingCueTakesTheVoiceThatEndsFirst) {
    FeedbackPlayer::Setup setup;
    setup.cues.push_back(Row(FeedbackCue::Pour, {ClipOf(2.0f, "long")}));
    setup.cues.push_back(Row(FeedbackCue::Tap, {ClipOf(0.5f, "short")}));
    firstVoice = audio.backend->voices.size();
    FeedbackPlayer& player = MakePlayer(setup);
    stepper.Step();
    const float start = Engine::Time::UnscaledTime();

    // No frame passes between the cues, so the ends can be compared directly: counted from start,
    // the six voices fall quiet after 2, 2, 0.5, 2, 2 and 2 seconds. Voice 2, with the short clip,
    // ends first and takes the seventh cue.
    for (const FeedbackCue cue : {FeedbackCue::Pour, FeedbackCue::Pour, FeedbackCue::Tap, FeedbackCue::Pour,
                                  FeedbackCue::Pour, FeedbackCue::Pour})
        services->Feedback().Emit(cue);
    for (std::size_t i = 0; i < 6; ++i) ASSERT_EQ(VoiceState(i).oneShots.size(), 1u) << "voice " << i;
    EXPECT_EQ(player.QuietestVoice(), 2);

    services->Feedback().Emit(FeedbackCue::Pour);
    ASSERT_EQ(VoiceState(2).oneShots.size(), 2u);
    EXPECT_EQ(VoiceState(2).oneShots[1].clip->Name(), "long");
    EXPECT_FLOAT_EQ(player.VoiceQuietAt()[2], start + 2.0f);
    // Ties go to the lowest index.
    EXPECT_EQ(player.QuietestVoice(), 0);
}

TEST_F(FeedbackPlayerTest, AVoiceStaysBusyForTheClipLengthOverItsPitch) {
    // A seed whose pitch draw lands at the top of the range, +0.05.
    std::uint32_t seed = 0;
    // Seeds are tried with the same draws as the player is expected to make, the clip first and
    // the pitch second; a change to that order in the player breaks the match. The wanted slice is
    // 0.00005 of a range of 0.1, about one seed in 2000, so 200000 tries leave ample room. Zero
    // means none was found, hence the start at 1.
    for (std::uint32_t s = 1; s < 200000 && seed == 0; ++s) {
        Engine::Random::Seed(s);
        Engine::Random::Range(0, 1);
        if (1.0f + Engine::Random::Range(-0.05f, 0.05f) > 1.04995f) seed = s;
    }
    ASSERT_NE(seed, 0u);
    FeedbackPlayer::Setup setup;
    setup.cues.push_back(Row(FeedbackCue::CorrectPour, {ClipOf(1.0f)}, HapticStrength::None, 0.05f));
    firstVoice = audio.backend->voices.size();
    FeedbackPlayer& player = MakePlayer(setup);
    stepper.Step(30);
    // The quiet time is a moment on the clock, not a length, so the present is taken off below.
    // Thirty frames have passed by now, which would show up a player that stored just the length.
    const float now = Engine::Time::UnscaledTime();

    // Seeded right before the cue, so no other draw can come between.
    Engine::Random::Seed(seed);
    services->Feedback().Emit(FeedbackCue::CorrectPour);
    ASSERT_EQ(VoiceState(0).oneShots.size(), 1u);
    EXPECT_NEAR(VoiceState(0).oneShots[0].pitch, 1.05f, 1e-4f);
    // One second at pitch 1.05 lasts 1 / 1.05 = 0.952 s.
    EXPECT_NEAR(player.VoiceQuietAt()[0] - now, 0.952f, 1e-3f);
}

TEST_F(FeedbackPlayerTest, AWildRowNeverSendsABadPitchOrVolume) {
    FeedbackPlayer::Setup setup;
    setup.effectVoices = 1;
    // A variation of 4 lets the drawn pitch run from -3 to 5, and the volume is 7. The player has
    // to bring both into range itself, since this row did not pass through the table reader.
    setup.cues.push_back(Row(FeedbackCue::Coin, {ClipOf(0.3f)}, HapticStrength::None, 4.0f, 7.0f));
    firstVoice = audio.backend->voices.size();
    FeedbackPlayer& player = MakePlayer(setup);
    stepper.Step();
    float lastQuiet = 0;
    for (int i = 0; i < 200; ++i) {
        services->Feedback().Emit(FeedbackCue::Coin);
        const auto& shot = VoiceState(0).oneShots.back();
        ASSERT_GE(shot.pitch, FeedbackPlayer::MinimumPitch);
        ASSERT_EQ(shot.volume, 1.0f);
        const float quiet = player.VoiceQuietAt()[0];
        ASSERT_TRUE(std::isfinite(quiet));
        // A voice plays its one-shots over each other, so a short one must not bring the end
        // forward. If the first lasts 0.3 s at pitch 1 and the next 0.1 s at pitch 3, the voice is
        // still busy for 0.3 s.
        ASSERT_GE(quiet, lastQuiet);
        // The slowest allowed pitch gives the longest possible sound, and the clock stands still
        // in this loop, so the bound does not move.
        ASSERT_LE(quiet, Engine::Time::UnscaledTime() + 0.3f / FeedbackPlayer::MinimumPitch + 1e-3f);
        lastQuiet = quiet;
    }
}

TEST_F(FeedbackPlayerTest, SwitchesAreReadAtEachCue) {
    FeedbackPlayer::Setup setup;
    setup.cues.push_back(Row(FeedbackCue::InvalidMove, {ClipOf(0.2f)}, HapticStrength::Medium));
    MakePlayer(setup);

    // Changed after the player was made: the setting has to be read when the cue arrives, not kept
    // from the start.
    services->Settings().SetSfxEnabled(false);
    services->Feedback().Emit(FeedbackCue::InvalidMove);
    EXPECT_EQ(audio.backend->OneShotCount(), 0u);
    EXPECT_EQ(pulses, std::vector<HapticStrength>{HapticStrength::Medium});
    EXPECT_EQ(bridge->Calls().back(), "release(effect)");

    services->Settings().SetSfxEnabled(true);
    services->Settings().SetHapticsEnabled(false);
    services->Feedback().Emit(FeedbackCue::InvalidMove);
    EXPECT_EQ(audio.backend->OneShotCount(), 1u);
    // Still the one pulse from the first cue, so with vibration off the request itself is not
    // made.
    EXPECT_EQ(pulses.size(), 1u);
}

TEST_F(FeedbackPlayerTest, ACueWithoutARowOrWithoutServicesDoesNothing) {
    FeedbackPlayer::Setup setup;
    setup.cues.push_back(Row(FeedbackCue::Tap, {ClipOf(0.2f)}, HapticStrength::Light));
    // An empty row, as the table reader leaves for an unknown cue. The search for a cue has to
    // step over it.
    setup.cues.push_back(std::nullopt);
    FeedbackPlayer& player = MakePlayer(setup);
    services->Feedback().Emit(FeedbackCue::BombExplode);
    EXPECT_EQ(audio.backend->OneShotCount(), 0u);
    EXPECT_TRUE(pulses.empty());
    EXPECT_TRUE(bridge->Calls().empty());

    player.SetEnabled(false);
    EXPECT_EQ(player.Subscribed(), nullptr);
    EXPECT_FALSE(services->Feedback().Cue.HasHandlers());
    // Called directly, because the disabled player has dropped its handler and an emitted cue
    // would no longer reach it.
    player.Play(FeedbackCue::Tap);
    EXPECT_EQ(audio.backend->OneShotCount(), 0u);
    EXPECT_TRUE(pulses.empty());
}

TEST_F(FeedbackPlayerTest, PlayTakesTheLaterOfTwoRowsAndHapticForTheEarlier) {
    FeedbackPlayer::Setup setup;
    setup.cues.push_back(Row(FeedbackCue::Hint, {ClipOf(0.2f, "first")}, HapticStrength::Light));
    setup.cues.push_back(Row(FeedbackCue::Hint, {ClipOf(0.2f, "second")}, HapticStrength::Strong));
    setup.cues.push_back(Row(FeedbackCue::Undo, {nullptr}, HapticStrength::Light));
    FeedbackPlayer& player = MakePlayer(setup);
    // The two lookups differ on purpose of the test: HapticFor reports the earlier row, Light,
    // while the emitted cue below pulses Strong from the later one.
    EXPECT_EQ(player.HapticFor(FeedbackCue::Hint), HapticStrength::Light);
    EXPECT_EQ(player.HapticFor(FeedbackCue::Tap), HapticStrength::None);
    EXPECT_TRUE(player.HasSound(FeedbackCue::Hint));
    // A row whose only clip is null counts as having no sound, just like a cue with no row.
    EXPECT_FALSE(player.HasSound(FeedbackCue::Undo));
    EXPECT_FALSE(player.HasSound(FeedbackCue::Tap));

    services->Feedback().Emit(FeedbackCue::Hint);
    // One shot, not two: the rows of a repeated cue do not both play.
    ASSERT_EQ(audio.backend->OneShotCount(), 1u);
    EXPECT_EQ(pulses, std::vector<HapticStrength>{HapticStrength::Strong});

    // The only clip of the row could not be read: no sound, but still the vibration.
    services->Feedback().Emit(FeedbackCue::Undo);
    EXPECT_EQ(audio.backend->OneShotCount(), 1u);
    EXPECT_EQ(pulses.back(), HapticStrength::Light);
}

TEST_F(FeedbackPlayerTest, FollowsOneContainerWhileEnabled) {
    // Replaces the fixture's lookup with one that finds nothing, so enabling the player leaves it
    // without services.
    FeedbackPlayer::UseServicesLookup([] { return std::shared_ptr<Core::GameServices>(); });
    FeedbackPlayer::Setup setup;
    setup.cues.push_back(Row(FeedbackCue::Tap, {ClipOf(0.2f)}));
    FeedbackPlayer& player = MakePlayer(setup);
    EXPECT_EQ(player.Subscribed(), nullptr);

    // The services came up after the player was enabled: it subscribes when it starts.
    FeedbackPlayer::UseServicesLookup([this] { return services; });
    stepper.Step();
    EXPECT_EQ(player.Subscribed(), services.get());
    EXPECT_EQ(services->Feedback().Cue.HandlerCount(), 1u);
    EXPECT_EQ(services->Settings().Changed.HandlerCount(), 1u);

    // Turning off and on again must drop the old handler before adding a new one; otherwise the
    // count would be 2 and each cue would play twice.
    player.SetEnabled(false);
    player.SetEnabled(true);
    EXPECT_EQ(services->Feedback().Cue.HandlerCount(), 1u);
    player.Object().Destroy();
    // Checked without a step in between, so the handlers have to go at the destroy call itself.
    EXPECT_FALSE(services->Feedback().Cue.HasHandlers());
    EXPECT_FALSE(services->Settings().Changed.HasHandlers());
}

class FeedbackPlayerMusicTest : public FeedbackPlayerTest {
protected:
    FeedbackPlayer& Start(float volume) {
        music = &MakeMusic(volume);
        // The music's voice is the newest one at this point. Once the player exists its effect
        // voices follow, and back() would give one of those. The plain pointer stays good because
        // the back end keeps the record.
        musicState = audio.backend->voices.back().get();
        FeedbackPlayer::Setup setup;
        setup.musicSource = music;
        return MakePlayer(setup);
    }
    // Frames until the music pauses, at most `limit`.
    int FramesUntilPaused(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            stepper.Step();
            if (!musicState->playing) return frame;
        }
        return -1;
    }

    Engine::AudioSource* music = nullptr;
    Testing::FakeVoiceState* musicState = nullptr;
};

TEST_F(FeedbackPlayerMusicTest, FadesOutInPointEightSecondsPausesAndResumesWhereItWas) {
    FeedbackPlayer& player = Start(1.0f);
    EXPECT_EQ(player.MusicVolume(), 1.0f);
    EXPECT_TRUE(player.MusicWanted());
    EXPECT_TRUE(player.MusicPlaying());
    EXPECT_EQ(musicState->plays, 1);
    // No frame has run since the start, so this is the value the fade begins from.
    EXPECT_EQ(music->Volume(), 0.0f) << "the music always fades in";
    stepper.Step(60);
    EXPECT_EQ(music->Volume(), 1.0f);

    // Set by hand, as the fake does not move on while playing. It also has to be above 0, or the
    // fake would ignore the resume.
    musicState->position = 12.5f;
    services->Settings().SetMusicEnabled(false);
    EXPECT_FALSE(player.MusicWanted());
    // The fade lasts 0.8 s, which is 48 frames of 1/60 s, and the pause is expected on the frame
    // after those.
    EXPECT_EQ(FramesUntilPaused(100), 49);
    EXPECT_EQ(music->Volume(), 0.0f);
    EXPECT_EQ(musicState->pauses, 1);
    EXPECT_EQ(music->Time(), 12.5f);
    // The silence has to last: further frames must not start the music again.
    stepper.Step(30);
    EXPECT_FALSE(player.MusicPlaying());

    services->Settings().SetMusicEnabled(true);
    EXPECT_EQ(musicState->resumes, 1);
    EXPECT_EQ(musicState->plays, 1) << "resumed, not started again";
    EXPECT_EQ(music->Time(), 12.5f);
    int frames = 0;
    // The limit of 100 turns a fade that never ends into a failed check instead of a hang.
    while (music->Volume() < 1.0f && frames < 100) {
        stepper.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 49);
}

TEST_F(FeedbackPlayerMusicTest, FadesToTheAuthoredVolumeAndTurnsBackWithoutPausing) {
    FeedbackPlayer& player = Start(0.5f);
    EXPECT_EQ(player.MusicVolume(), 0.5f);
    stepper.Step(24);
    // After 24 frames, 0.4 s, half the fade is done: 0.5 * 0.5 = 0.25. A speed that ignored the
    // full volume would already have reached 0.5.
    EXPECT_NEAR(music->Volume(), 0.25f, 1e-4f) << "a full fade takes 0.8 s whatever the full volume";
    stepper.Step(40);
    EXPECT_EQ(music->Volume(), 0.5f);

    services->Settings().SetMusicEnabled(false);
    stepper.Step(24);
    EXPECT_NEAR(music->Volume(), 0.25f, 1e-4f);
    // Turned on again halfway down, before the volume reaches 0 and the pause comes. The fade just
    // changes direction, so the counts below stay at no pause and one play.
    services->Settings().SetMusicEnabled(true);
    stepper.Step(60);
    EXPECT_EQ(music->Volume(), 0.5f);
    EXPECT_EQ(musicState->pauses, 0);
    EXPECT_EQ(musicState->plays, 1);
    EXPECT_TRUE(player.MusicPlaying());
}

TEST_F(FeedbackPlayerMusicTest, StartsSilentWhenTheMusicIsOffAndWithoutAClip) {
    // Switched off before the player exists, so it must read the setting at its start and not wait
    // for a change.
    services->Settings().SetMusicEnabled(false);
    FeedbackPlayer& player = Start(1.0f);
    EXPECT_FALSE(player.MusicPlaying());
    EXPECT_EQ(musicState->plays, 0);
    services->Settings().SetMusicEnabled(true);
    EXPECT_EQ(musicState->plays, 1) << "never played before: started from the beginning";

    auto& bare = scene.CreateObject("Bare").Add<Engine::AudioSource>();
    FeedbackPlayer::Setup setup;
    setup.musicSource = &bare;
    FeedbackPlayer& silent = MakePlayer(setup);
    EXPECT_FALSE(silent.MusicPlaying());
    // The music setting is on at this point, so it is the lack of a clip that makes the answer
    // false.
    EXPECT_FALSE(silent.MusicWanted());
    // Nothing is checked afterwards; the frames just have to run through with a source that has no
    // clip.
    stepper.Step(5);
    (void)player;
}

TEST_F(FeedbackPlayerMusicTest, MakesItsOwnLoopingSourceFromTheSceneClip) {
    FeedbackPlayer::Setup setup;
    setup.musicClip = ClipOf(20.0f, "loop");
    setup.musicClipVolume = 0.6f;
    // No source is given, just a clip and a volume. The setup is passed by value, so its clip is
    // still here to compare with the one the player's source holds.
    FeedbackPlayer& player = MakePlayer(setup);
    Engine::AudioSource* source = player.MusicSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(&source->Object(), &player.Object());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Clip(), setup.musicClip);
    EXPECT_FLOAT_EQ(player.MusicVolume(), 0.6f);
    EXPECT_TRUE(player.MusicPlaying());
    // Sixty frames are longer than the 48 of a full fade, so the volume has settled at the 0.6
    // asked for.
    stepper.Step(60);
    EXPECT_FLOAT_EQ(source->Volume(), 0.6f);
}

}  // namespace
}  // namespace Brimwell::Runtime
