// Sound heard through OpenAL's offline loopback device: what the voices really mix, sample by sample.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Scene.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brimwell::Engine {
namespace {

using Testing::TestRate;
using Testing::Tone;

// Time passes only when a test renders. Each Render call has the backend mix that much more sound
// into `heard`, so a time t in a test is sample t * TestRate, counted from the first render, and
// Rms and Frequency take their times on that scale.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenAlAudioBackend::OpenLoopback(TestRate, error);
        // A failed ASSERT leaves SetUp before the null backend is installed, and the test body is
        // then not run.
        ASSERT_NE(backend, nullptr) << error;
        Audio::Use(backend);
    }
    // Runs after a failed test as well. The suspension is kept by Audio and not by one backend, so
    // without this the next test's backend would start held.
    void TearDown() override {
        Audio::SetSuspended(false);
        Audio::Use(nullptr);
    }

    // Renders `seconds` more and appends them to `heard`.
    void Render(double seconds) {
        std::vector<float> block(static_cast<std::size_t>(seconds * TestRate));
        backend->Render(block);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    // Root mean square level between two times; a steady sine of peak A gives A / sqrt(2). The end
    // is cut to what has been rendered, and an empty span gives 0 instead of dividing by zero.
    double Rms(double from, double to) const {
        const auto a = static_cast<std::size_t>(from * TestRate);
        const auto b = std::min(heard.size(), static_cast<std::size_t>(to * TestRate));
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(heard[i]) * heard[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }
    // Upward zero crossings a second between the two times.
    double Frequency(double from, double to) const {
        int crossings = 0;
        // Starts one sample in because each step also looks at the sample before. A sine crosses
        // upwards once a period, so 440 Hz over 0.4 s counts about 176. The end is not cut as in
        // Rms: the span must already be rendered.
        for (auto i = static_cast<std::size_t>(from * TestRate) + 1; i < static_cast<std::size_t>(to * TestRate); ++i)
            if (heard[i - 1] < 0 && heard[i] >= 0) ++crossings;
        return crossings / (to - from);
    }

    std::shared_ptr<OpenAlAudioBackend> backend;
    std::vector<float> heard;
    Scene scene;
};

TEST_F(LoopbackTest, AOneShotSoundsForItsLengthAtItsVolume) {
    auto& voice = scene.CreateObject("Voice").Add<AudioSource>();
    voice.PlayOneShot(Tone(440, 0.5, 0.5), 0.5f);
    Render(1.0);
    // Clip amplitude 0.5 at volume 0.5 leaves a peak of 0.25. The window keeps 0.05 s away from
    // the start and the end of the sound.
    EXPECT_NEAR(Rms(0.05, 0.45), 0.25 / std::sqrt(2.0), 0.02);
    EXPECT_NEAR(Frequency(0.05, 0.45), 440, 10);
    EXPECT_LT(Rms(0.52, 1.0), 1e-4);
    EXPECT_FALSE(voice.IsPlaying()) << "a one-shot is not the main sound";
}

TEST_F(LoopbackTest, EachOneShotKeepsThePitchItStartedWith) {
    auto& voice = scene.CreateObject("Voice").Add<AudioSource>();
    voice.SetPitch(1.0f);
    voice.PlayOneShot(Tone(1000, 0.5));
    Render(0.1);
    voice.SetPitch(2.0f);
    voice.PlayOneShot(Tone(300, 0.05));
    Render(0.9);
    // The second lasts 0.025 s at twice the speed; the first plays on at its own speed to 0.5 s.
    EXPECT_NEAR(Frequency(0.2, 0.45), 1000, 20);
    // At double speed from 0.1 s on, the first clip's remaining 0.4 s would have been over by 0.3
    // s, and this window would be silent.
    EXPECT_GT(Rms(0.42, 0.48), 0.2);
    EXPECT_LT(Rms(0.52, 1.0), 1e-4);
}

TEST_F(LoopbackTest, OneShotsMixOverTheMainSound) {
    auto& voice = scene.CreateObject("Voice").Add<AudioSource>();
    voice.SetClip(Tone(200, 2.0, 0.3));
    voice.SetLoop(true);
    voice.Play();
    Render(0.2);
    const double alone = Rms(0.05, 0.2);
    voice.PlayOneShot(Tone(3000, 0.2, 0.3));
    Render(0.2);
    // Two tones of different pitch and equal peak add up to about 1.41 times the level of one. Had
    // the one-shot replaced the main sound, the ratio would stay near 1.
    EXPECT_GT(Rms(0.22, 0.38), alone * 1.3);
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(LoopbackTest, MusicPausesWhereItIsAndResumesFromThere) {
    auto& music = scene.CreateObject("Music").Add<AudioSource>();
    music.SetClip(Tone(330, 3.0, 0.4));
    music.SetLoop(true);
    EXPECT_EQ(music.Time(), 0.0f);
    music.Play();
    Render(0.5);
    EXPECT_NEAR(music.Time(), 0.5f, 0.03f);
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    // Read back instead of taken as 0.5, so the slack allowed above does not carry into the later
    // checks.
    const float held = music.Time();
    Render(0.5);
    EXPECT_EQ(music.Time(), held);
    EXPECT_LT(Rms(0.52, 1.0), 1e-4);
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    Render(0.5);
    // A restart from the beginning would read about 0.5 here, not about 1.0.
    EXPECT_NEAR(music.Time(), held + 0.5f, 0.03f);
    EXPECT_GT(Rms(1.05, 1.5), 0.2);
    music.SetVolume(0.0f);
    Render(0.2);
    // Measured from 0.1 s after the change, which leaves the mixer time to reach the new volume.
    EXPECT_LT(Rms(1.6, 1.7), 1e-3);
    music.Stop();
    // Stop goes back to the beginning, where Pause keeps the place.
    EXPECT_EQ(music.Time(), 0.0f);
    EXPECT_FALSE(music.IsPlaying());
}

// The background: every voice of the mixer holds, main sounds and one-shots alike, and carries on
// from where it was on return; what the game paused itself stays paused, and what it starts during the
// hold waits for the return.
TEST_F(LoopbackTest, SuspendingHoldsEveryVoiceAndUnsuspendingCarriesThemOn) {
    auto& music = scene.CreateObject("Music").Add<AudioSource>();
    music.SetClip(Tone(330, 3.0, 0.4));
    music.SetLoop(true);
    music.Play();
    auto& effect = scene.CreateObject("Effect").Add<AudioSource>();
    effect.PlayOneShot(Tone(880, 1.0, 0.4));
    auto& paused = scene.CreateObject("Paused").Add<AudioSource>();
    paused.SetClip(Tone(550, 3.0, 0.4));
    paused.Play();
    Render(0.3);
    // Paused by the game before the suspension, so the return must leave this voice at rest, at
    // about 0.3 s.
    paused.Pause();
    Render(0.2);
    const float musicAt = music.Time();
    const float pausedAt = paused.Time();

    Audio::SetSuspended(true);
    EXPECT_TRUE(backend->IsSuspended());
    EXPECT_TRUE(music.IsPlaying()) << "held for the game, not stopped by it";
    auto& late = scene.CreateObject("Late").Add<AudioSource>();
    // The clip is shorter than the 0.5 s rendered during the hold: had it run then, it would be
    // over before the return.
    late.SetClip(Tone(660, 0.2, 0.4));
    late.Play();
    effect.PlayOneShot(Tone(990, 0.2, 0.4));
    Render(0.5);
    EXPECT_LT(Rms(0.5, 1.0), 1e-4) << "nothing sounds in the background";
    EXPECT_EQ(music.Time(), musicAt);
    EXPECT_EQ(late.Time(), 0.0f);

    Audio::SetSuspended(false);
    EXPECT_FALSE(backend->IsSuspended());
    Render(0.1);
    // The held 0.5 s does not count; only the 0.1 s rendered since the return moves the time on.
    EXPECT_NEAR(music.Time(), musicAt + 0.1f, 0.03f);
    EXPECT_NEAR(late.Time(), 0.1f, 0.03f) << "started on return";
    EXPECT_GT(Rms(1.0, 1.1), 0.2);
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_EQ(paused.Time(), pausedAt) << "what the game paused stays paused";
    // The effect's first one-shot had 0.5 s left when held: it sounds out its rest, with the music.
    Render(0.5);
    EXPECT_GT(Rms(1.2, 1.4), Rms(1.7, 1.9) * 1.2);
}

TEST_F(LoopbackTest, AClipThatDoesNotLoopEndsByItselfAndALoopWraps) {
    auto& once = scene.CreateObject("Once").Add<AudioSource>();
    once.SetClip(Tone(500, 0.3));
    once.Play();
    auto& loop = scene.CreateObject("Loop").Add<AudioSource>();
    loop.SetClip(Tone(700, 0.3));
    loop.SetLoop(true);
    loop.Play();
    Render(0.5);
    EXPECT_FALSE(once.IsPlaying());
    // A clip that runs out goes back to the beginning, as after Stop.
    EXPECT_EQ(once.Time(), 0.0f);
    EXPECT_TRUE(loop.IsPlaying());
    // 0.5 s into a clip of 0.3 s is one whole pass and 0.2 s of the next.
    EXPECT_NEAR(loop.Time(), 0.2f, 0.03f);
}

}  // namespace
}  // namespace Brimwell::Engine
