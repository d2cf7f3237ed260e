#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Brimwell::Engine {

namespace {

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Decodes through SDL and converts whatever it found to signed 16-bit mono at the file's own rate.
std::shared_ptr<const AudioClip> Decode(std::string name, SDL_RWops* stream, std::string& error) {
    if (stream == nullptr) {
        error = name + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(stream, 1, &spec, &data, &length) == nullptr) {
        error = name + ": " + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(data, &SDL_FreeWAV);
    if (spec.freq <= 0 || spec.channels == 0) {
        error = name + ": the WAV has no sample rate or no channels";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq) < 0) {
        error = name + ": " + SDL_GetError();
        return nullptr;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    if (length > 0) std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = name + ": " + SDL_GetError();
        return nullptr;
    }
    const int converted = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(converted) / sizeof(std::int16_t));
    if (!samples.empty()) std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    error.clear();
    return std::make_shared<const AudioClip>(std::move(name), spec.freq, std::move(samples));
}

// A chunk tag as text; a damaged one may hold any byte.
std::string EscapedTag(const std::string& tag) {
    std::string out;
    for (const char c : tag) {
        if (c >= ' ' && c <= '~') {
            out += c;
        } else {
            static constexpr char Hex[] = "0123456789abcdef";
            const auto byte = static_cast<unsigned char>(c);
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        }
    }
    return out;
}

std::uint32_t LittleEndian32(std::span<const std::byte> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool TagIs(std::span<const std::byte> bytes, std::size_t at, const char (&tag)[5]) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// The decoder allocates what a chunk's header claims before it reads, so a damaged length would ask for
// up to 4 GB; every chunk must fit in the bytes that follow its header. The decoder also takes a WAVE
// whose RIFF header is missing (its chunks start right after "WAVE"), so that form is checked too.
// Anything else is left for the decoder to refuse.
bool ChunksFit(std::span<const std::byte> bytes, const std::string& name, std::string& error) {
    std::size_t at = 0;
    if (bytes.size() >= 12 && TagIs(bytes, 0, "RIFF") && TagIs(bytes, 8, "WAVE")) at = 12;
    else if (bytes.size() >= 4 && TagIs(bytes, 0, "WAVE")) at = 4;
    else return true;
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = LittleEndian32(bytes, at + 4);
        const std::size_t left = bytes.size() - at - 8;
        if (length > left) {
            const std::string tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
            error = name + ": the WAV's chunk '" + EscapedTag(tag) + "' claims " + std::to_string(length) +
                    " bytes but only " + std::to_string(left) + " follow";
            return false;
        }
        // Chunks are padded to an even length; the last one may lack its pad byte.
        at += 8 + std::min<std::size_t>(left, length + (length & 1u));
    }
    return true;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), serial_(NextSerial()) {
    if (sampleRate_ < 1) throw std::invalid_argument("A clip needs a sample rate of at least 1 Hz.");
}

std::shared_ptr<const AudioClip> AudioClip::FromWavFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        error = path + ": cannot be read";
        return nullptr;
    }
    return FromWavBytes(FileName(path), std::as_bytes(std::span(bytes)), error);
}

std::shared_ptr<const AudioClip> AudioClip::FromWavBytes(std::string name, std::span<const std::byte> bytes,
                                                         std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(SDL_MAX_SINT32)) {
        error = name + ": too large for a clip";
        return nullptr;
    }
    if (!ChunksFit(bytes, name, error)) return nullptr;
    return Decode(std::move(name), SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), error);
}

float AudioClip::Length() const noexcept {
    return static_cast<float>(static_cast<double>(samples_.size()) / static_cast<double>(sampleRate_));
}

}  // namespace Brimwell::Engine
