// The bytes of a sound clip: decoded, or refused with a reason naming the clip. libFuzzer's allocation
// limit turns a chunk length believed before it is checked (a request for gigabytes) into a finding.
#include "FuzzInput.h"
#include "engine/audio/AudioClip.h"

#include <span>

using namespace Brimwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto clip = Engine::AudioClip::FromWavBytes("fuzz.wav", std::as_bytes(std::span(data, size)), error);
    if (!clip) {
        Fuzz::Expect(error.starts_with("fuzz.wav"));
        return 0;
    }
    Fuzz::Expect(clip->SampleRate() >= 1);
    return 0;
}
