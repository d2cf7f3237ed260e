/*
 * Plays audio sources with no sound device: the silent back end lets each voice's time run with
 * the scene's steps, so pausing, pitch, looping and suspension can be checked as plain numbers.
 * The back end and the suspension sit behind Audio, which the whole program shares. A test
 * therefore puts its back end in use before it plays, lifts a suspension it has set, and ends with
 * Use(nullptr).
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brimwell::Engine {
namespace {

TEST(SilentAudio, TheDummyDriverGivesTheSilentBackEnd) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Comes after the variable is set, so that the back end asked for next is chosen under the
    // dummy driver. The variable stays set for the rest of the program.
    Audio::Use(nullptr);
    EXPECT_FALSE(Audio::Backend().IsAudible());
    Audio::Use(nullptr);
}

TEST(SilentAudio, VoicesKeepTheirStateWithoutADevice) {
    Audio::Use(std::make_shared<SilentAudioBackend>());
    Scene scene;
    // A step is 0.1 s, so Step(3) moves a playing voice on by 0.3 s at pitch 1.
    FrameStepper stepper(scene, 0.1);
    auto& source = scene.CreateObject("Music").Add<AudioSource>();
    source.SetClip(Testing::Tone(440, 1.0));
    source.Play();
    stepper.Step(3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3f, 1e-4f);

    source.Pause();
    stepper.Step(4);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3f, 1e-4f);
    source.UnPause();
    source.SetPitch(2.0f);
    stepper.Step(2);
    // Time is counted in the clip and not on the clock: two steps at pitch 2 add 0.4 to 0.3.
    EXPECT_NEAR(source.Time(), 0.7f, 1e-4f);
    stepper.Step(2);
    // Another 0.4 would reach 1.1, past the clip's 1.0 s.
    EXPECT_FALSE(source.IsPlaying()) << "ended by itself";
    EXPECT_EQ(source.Time(), 0.0f);
    source.PlayOneShot(Testing::Tone(440, 1.0));

    source.SetPitch(1.0f);
    source.SetLoop(true);
    source.Play();
    stepper.Step(13);
    EXPECT_TRUE(source.IsPlaying());
    // Thirteen steps are 1.3 s: one whole pass of the clip and 0.3 s of the next.
    EXPECT_NEAR(source.Time(), 0.3f, 1e-4f);
    source.Stop();
    EXPECT_EQ(source.Time(), 0.0f);
    Audio::Use(nullptr);
}

TEST(SilentAudio, SuspendedVoicesStandStillUntilTheReturn) {
    Audio::Use(std::make_shared<SilentAudioBackend>());
    Scene scene;
    FrameStepper stepper(scene, 0.1);
    auto& music = scene.CreateObject("Music").Add<AudioSource>();
    music.SetClip(Testing::Tone(440, 1.0));
    music.SetLoop(true);
    music.Play();
    auto& effect = scene.CreateObject("Effect").Add<AudioSource>();
    effect.SetClip(Testing::Tone(440, 0.5));
    effect.Play();
    stepper.Step(2);

    Audio::SetSuspended(true);
    // Three seconds, six times the length of the effect's clip, so it would have ended if the hold
    // had let it run.
    stepper.Step(30);
    EXPECT_TRUE(effect.IsPlaying()) << "a clip does not run out while held";
    EXPECT_NEAR(effect.Time(), 0.2f, 1e-4f);
    EXPECT_NEAR(music.Time(), 0.2f, 1e-4f);
    Audio::SetSuspended(true);  // twice is once

    // One release undoes both calls: the suspension is a flag, not a count.
    Audio::SetSuspended(false);
    stepper.Step(2);
    EXPECT_NEAR(music.Time(), 0.4f, 1e-4f);
    EXPECT_NEAR(effect.Time(), 0.4f, 1e-4f);
    // The fifth step that sounds brings the effect to 0.5 s, its whole length; the thirty held
    // steps add nothing.
    stepper.Step(1);
    EXPECT_FALSE(effect.IsPlaying()) << "ends once its own length has sounded";
    Audio::Use(nullptr);
}

TEST(SilentAudio, ABackEndInstalledInTheBackgroundStartsHeld) {
    // Set before the back end exists, so Audio has to remember it and pass it on when Use installs
    // one.
    Audio::SetSuspended(true);
    auto backend = std::make_shared<SilentAudioBackend>();
    Audio::Use(backend);
    EXPECT_TRUE(backend->IsSuspended());
    Audio::SetSuspended(false);
    EXPECT_FALSE(backend->IsSuspended());
    Audio::Use(nullptr);
}

TEST(AudioSource, KeepsItsVolumeAndPitchInRange) {
    Audio::Use(std::make_shared<SilentAudioBackend>());
    Scene scene;
    auto& source = scene.CreateObject("Voice").Add<AudioSource>();
    // Values out of range are moved to the nearest limit instead of being refused.
    source.SetVolume(3.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.Volume(), 0.0f);
    source.SetPitch(0.0f);
    EXPECT_EQ(source.Pitch(), AudioSource::MinimumPitch);
    source.SetPitch(-5.0f);
    EXPECT_EQ(source.Pitch(), AudioSource::MinimumPitch);
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "no clip, nothing plays";
    Audio::Use(nullptr);
}

}  // namespace
}  // namespace Brimwell::Engine
