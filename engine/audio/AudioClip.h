#pragma once
// A sound held in memory as 16-bit mono samples: what the voices play. Clips are immutable once made and
// shared by whoever plays them; a voice keeps the clip it plays alive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Brimwell::Engine {

class AudioClip {
public:
    // `sampleRate` in hertz (at least 1); the samples are one channel.
    AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);

    // Decodes a WAV file (any format SDL reads: PCM 8/16/32-bit, float, IMA ADPCM, one or more
    // channels), mixed down to mono 16-bit at its own rate. Null, with the reason in `error`, when the
    // file is missing or is not a WAV, or when a chunk claims more bytes than follow it (checked before
    // the decoder allocates for it).
    static std::shared_ptr<const AudioClip> FromWavFile(const std::string& path, std::string& error);
    // The same from the bytes of a WAV file; `name` names the clip.
    static std::shared_ptr<const AudioClip> FromWavBytes(std::string name, std::span<const std::byte> bytes,
                                                         std::string& error);

    const std::string& Name() const noexcept { return name_; }
    int SampleRate() const noexcept { return sampleRate_; }
    const std::vector<std::int16_t>& Samples() const noexcept { return samples_; }
    // Seconds the clip lasts at pitch 1.
    float Length() const noexcept;
    // A number no other clip of this process carries; back ends key their copies of the samples on it.
    std::uint64_t Serial() const noexcept { return serial_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
    std::uint64_t serial_;
};

}  // namespace Brimwell::Engine
