#pragma once
// Every sound of the game, made from code with fixed seeds: glass taps and clinks, pours, the chime of a
// completed bottle, the buzz of an illegal pour, ice, the lock, the fuse and the boom, the stars, coins,
// the purchase, the fanfare, the toggle and the music loop. The same build of this code always makes
// the same bytes; the committed assets/sounds/ holds exactly what it makes.
#include <cstdint>
#include <string>
#include <vector>

namespace Brimwell::SoundSynth {

struct Clip {
    std::string fileName;  // "pour_short.wav"
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // one channel
};

// Loudest sample of any clip, below full scale so nothing clips on the way to the speaker.
inline constexpr std::int16_t PeakLimit = 29000;

std::vector<Clip> MakeAllClips();

// The clip as a WAV file: RIFF, PCM, 16-bit, one channel.
std::vector<std::uint8_t> EncodeWav(const Clip& clip);

// Writes every clip into `folder` (which must exist); false with the reason in `error`.
bool WriteAllClips(const std::string& folder, std::string& error);

}  // namespace Brimwell::SoundSynth
