#pragma once
// OpenAL Soft as the mixer: on the default output device, or on the offline loopback device, which mixes
// only when asked and hands the samples back (tests and the render tool listen through it). Every voice
// is one main mixer source plus a few layers for its one-shots, all made with the voice, so a one-shot
// keeps its own gain and pitch while the next one starts. Sounds are flat (no 3D placement, no
// distance). Main thread only; voices keep the device open until the last of them goes.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace Brimwell::Engine {

class OpenAlAudioBackend final : public IAudioBackend {
public:
    // One-shots a voice can layer before the oldest still sounding gives way to the newest.
    static constexpr int OneShotLayers = 4;

    // The default output device, or null with the reason in `error`.
    static std::shared_ptr<OpenAlAudioBackend> OpenDevice(std::string& error);
    // The loopback device at `sampleRate` Hz, one channel of 32-bit float, no limiter, no dither; null
    // with the reason in `error` when OpenAL lacks the loopback extension.
    static std::shared_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate, std::string& error);

    std::unique_ptr<IAudioVoice> CreateVoice() override;
    bool IsAudible() const override { return true; }
    void Suspend() override;
    void Unsuspend() override;
    bool IsSuspended() const override;

    bool IsLoopback() const noexcept;
    int SampleRate() const noexcept;
    // Loopback only (std::logic_error otherwise): mixes the next out.size() samples, -1..1.
    void Render(std::span<float> out);

    struct Device;
    explicit OpenAlAudioBackend(std::shared_ptr<Device> device);

private:
    std::shared_ptr<Device> device_;
};

}  // namespace Brimwell::Engine
