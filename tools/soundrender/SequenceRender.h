#pragma once
// Plays a script of cues and a music switch through the real sound player, on fixed 1/60 s frames,
// into OpenAL's loopback device, and hands back every sample that came out: the way to listen to the
// game's sound without a sound card, and to test it.
#include <cstdint>
#include <string>
#include <vector>

#include "game/feedback/FeedbackCue.h"

namespace Brimwell::SoundRender {

struct ScriptedCue {
    double at = 0;  // seconds from the start
    Core::FeedbackCue cue = Core::FeedbackCue::Tap;
};

struct Script {
    double seconds = 8.0;
    int sampleRate = 44100;
    std::vector<ScriptedCue> cues;
    double musicOffAt = -1;  // when the player switches the music off; negative never
    std::string musicClip = "music_loop.wav";
    float musicVolume = 0.4f;
    std::uint32_t seed = 1;  // of the random source: which clip and which pitch
};

// A pour, a correct pour, three stars, a coin, and the music fading out.
Script StandardScript();

struct Rendered {
    int sampleRate = 0;
    std::vector<float> samples;  // one channel, -1..1
    std::vector<std::string> log;  // every line the sound player logged
};

// Renders `script` with the cue table and clips of the assets folder `assetsFolder`; false with the
// reason in `error` when the loopback device cannot be opened.
bool Render(const Script& script, const std::string& assetsFolder, Rendered& out, std::string& error);

// `samples` as a 16-bit mono WAV file.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

}  // namespace Brimwell::SoundRender
