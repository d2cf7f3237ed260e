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
    Audio::Use(nullptr);
    EXPECT_FALSE(Audio::Backend().IsAudible());
    Audio::Use(nullptr);
}

TEST(SilentAudio, VoicesKeepTheirStateWithoutADevice) {
    Audio::Use(std::make_shared<SilentAudioBackend>());
    Scene scene;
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
    EXPECT_NEAR(source.Time(), 0.7f, 1e-4f);
    stepper.Step(2);
    EXPECT_FALSE(source.IsPlaying()) << "ended by itself";
    EXPECT_EQ(source.Time(), 0.0f);
    source.PlayOneShot(Testing::Tone(440, 1.0));

    source.SetPitch(1.0f);
    source.SetLoop(true);
    source.Play();
    stepper.Step(13);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3f, 1e-4f);
    source.Stop();
    EXPECT_EQ(source.Time(), 0.0f);
    Audio::Use(nullptr);
}

TEST(AudioSource, KeepsItsVolumeAndPitchInRange) {
    Audio::Use(std::make_shared<SilentAudioBackend>());
    Scene scene;
    auto& source = scene.CreateObject("Voice").Add<AudioSource>();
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
