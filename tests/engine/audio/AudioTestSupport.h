/*
 * Makes sine clips straight from samples, and whole WAV byte strings field by field. The WAV
 * builder writes a fixed 44-byte header with the samples after it, so a test can reach a field by
 * its offset, while the sine clips never pass through the decoder.
 */
#pragma once
// Clips made in memory for the audio tests, and WAV bytes of any layout for the decoder.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Testing {

inline constexpr int TestRate = 44100;

// The peak is 32767 times the amplitude, so an amplitude above 1 would not fit sixteen bits. The
// length is cut to whole samples: 0.5 s gives 22050.
inline std::shared_ptr<const Engine::AudioClip> Tone(double hertz, double seconds, double amplitude = 0.5) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * TestRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * hertz * static_cast<double>(i) / TestRate)));
    return std::make_shared<const Engine::AudioClip>("tone", TestRate, std::move(samples));
}

// Writes the low byte first, as WAV fields need: 0x616263 in four bytes becomes 63 62 61 00. At
// most four bytes can be asked for, since a shift by 32 is undefined.
inline void PutLittle(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV of `frames` frames, each channel's sample given by `sample(frame, channel)` as raw bits.
template <typename F>
std::vector<std::byte> Wav(int rate, int channels, int bits, int frames, F sample) {
    const std::uint32_t bytesPerFrame = static_cast<std::uint32_t>(channels * bits / 8);
    const std::uint32_t dataBytes = bytesPerFrame * static_cast<std::uint32_t>(frames);
    std::vector<std::byte> out;
    for (const char c : std::string("RIFF")) out.push_back(static_cast<std::byte>(c));
    // The 36 covers the header after this field: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's tag and length.
    PutLittle(out, 36 + dataBytes, 4);
    for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::byte>(c));
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, static_cast<std::uint32_t>(channels), 2);
    PutLittle(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes a second: 22050 Hz in sixteen-bit mono gives 44100.
    PutLittle(out, static_cast<std::uint32_t>(rate) * bytesPerFrame, 4);
    PutLittle(out, bytesPerFrame, 2);
    PutLittle(out, static_cast<std::uint32_t>(bits), 2);
    for (const char c : std::string("data")) out.push_back(static_cast<std::byte>(c));
    PutLittle(out, dataBytes, 4);
    // The channels of a frame lie side by side. No pad byte follows, even after an odd number of
    // data bytes.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) PutLittle(out, sample(f, c), bits / 8);
    return out;
}

}  // namespace Brimwell::Testing
