/*
 * Plays voices through OpenAL sources that share one Device, which owns the context, the uploaded
 * buffers and the list of live sources. OpenDevice and OpenLoopback set it up through MakeContext;
 * CreateVoice then generates a voice's sources, and the voice registers them so that Suspend can
 * find them. Voice calls make the device's context current before they touch a source. A hold
 * pauses what sounds and remembers it in `held`; Start, Unhold and IsSounding keep that list in
 * step with what the game asks for meanwhile.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace Brimwell::Engine {

struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip serial
    std::vector<ALuint> sources;                         // every live voice's main source and layers
    // While suspended: the sources held for the game, which sound again when the hold ends.
    bool suspended = false;
    std::vector<ALuint> held;

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() {
        MakeCurrent();
        // OpenAL refuses to delete a buffer that a source still uses. None does by now: each voice
        // shares ownership of the device and deletes its sources before letting go of it.
        for (const auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer);
        // A context must not be current when it is destroyed.
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        if (context != nullptr) alcDestroyContext(context);
        if (device != nullptr) alcCloseDevice(device);
    }

    // OpenAL keeps one current context per process; two back ends (a device and a loopback in a
    // test) each take theirs back before touching a source.
    void MakeCurrent() const {
        if (context != nullptr && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Needs this device's context to be current. Uploads a clip on its first use and answers the
    // kept buffer after that. A failed upload gives 0 and is not kept, so the next play tries
    // again.
    ALuint BufferFor(const AudioClip& clip) {
        if (const auto it = buffers.find(clip.Serial()); it != buffers.end()) return it->second;
        ALuint buffer = 0;
        // Clears an older error, which the check after the upload would otherwise take for its
        // own.
        alGetError();
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the buffer does not depend on the clip staying alive. The
        // size is in bytes: 22050 samples make 44100.
        alBufferData(buffer, AL_FORMAT_MONO16, clip.Samples().data(),
                     static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.Serial(), buffer);
        return buffer;
    }

    bool IsHeld(ALuint source) const { return std::find(held.begin(), held.end(), source) != held.end(); }
    void Unhold(ALuint source) { held.erase(std::remove(held.begin(), held.end(), source), held.end()); }
    // Starts (or carries on) a source; during a hold it waits, paused, for the hold to end.
    void Start(ALuint source) {
        // Playing comes before pausing because OpenAL ignores a pause on a source that is not
        // playing: a fresh one would never reach AL_PAUSED, the state Unsuspend looks for.
        alSourcePlay(source);
        if (!suspended) return;
        alSourcePause(source);
        if (!IsHeld(source)) held.push_back(source);
    }
    // Playing as far as the game can tell: sounding, or held for it.
    bool IsSounding(ALuint source) const {
        const ALint state = StateOf(source);
        return state == AL_PLAYING || (state == AL_PAUSED && IsHeld(source));
    }

    void Suspend() {
        if (suspended) return;
        MakeCurrent();
        suspended = true;
        for (const ALuint source : sources) {
            // Sources the game had paused itself are not put in `held`, so they stay paused when
            // the hold ends.
            if (StateOf(source) != AL_PLAYING) continue;
            alSourcePause(source);
            held.push_back(source);
        }
        // The phone's mixer thread rests too, so a game in the background spends no battery on silence.
        if (!loopback && alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
            if (const auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT")))
                pause(device);
        }
    }
    void Unsuspend() {
        if (!suspended) return;
        MakeCurrent();
        if (!loopback && alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
            if (const auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT")))
                resume(device);
        }
        suspended = false;
        for (const ALuint source : held) {
            // Playing a stopped source would start it again from the beginning, so only one that
            // is still paused is carried on.
            if (StateOf(source) == AL_PAUSED) alSourcePlay(source);
        }
        held.clear();
    }

    static ALint StateOf(ALuint source) {
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
};

namespace {

using DevicePointer = std::shared_ptr<OpenAlAudioBackend::Device>;

// OpenAL places mono buffers in space. Pinning the source to the listener's own position, with no
// roll-off, keeps its loudness down to gain alone.
void MakeFlat(ALuint source) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
}

ALint StateOf(ALuint source) { return OpenAlAudioBackend::Device::StateOf(source); }

class OpenAlVoice final : public IAudioVoice {
public:
    // Takes over the generated sources: the destructor deletes them. Listing them with the device
    // is what lets a hold reach them.
    OpenAlVoice(DevicePointer device, ALuint main, const std::array<ALuint, OpenAlAudioBackend::OneShotLayers>& layers)
        : device_(std::move(device)), main_(main), layers_(layers) {
        device_->sources.push_back(main_);
        device_->sources.insert(device_->sources.end(), layers_.begin(), layers_.end());
    }
    OpenAlVoice(const OpenAlVoice&) = delete;
    OpenAlVoice& operator=(const OpenAlVoice&) = delete;
    ~OpenAlVoice() override {
        device_->MakeCurrent();
        auto& sources = device_->sources;
        // The names leave the device's lists before they are deleted, since OpenAL may give a
        // deleted name to a new source and a hold would then act on the wrong one.
        sources.erase(std::remove_if(sources.begin(), sources.end(), [this](ALuint source) { return Owns(source); }),
                      sources.end());
        device_->Unhold(main_);
        alSourceStop(main_);
        alDeleteSources(1, &main_);
        for (const ALuint layer : layers_) {
            device_->Unhold(layer);
            alSourceStop(layer);
        }
        alDeleteSources(static_cast<ALsizei>(layers_.size()), layers_.data());
    }

    void Play(std::shared_ptr<const AudioClip> clip) override {
        device_->MakeCurrent();
        device_->Unhold(main_);
        // OpenAL takes a new buffer only on a source that is neither playing nor paused, so the
        // stop has to come first. The Unhold before it drops the claim of the clip played until
        // now.
        alSourceStop(main_);
        clip_ = std::move(clip);
        const ALuint buffer = clip_ ? device_->BufferFor(*clip_) : 0;
        // Buffer 0, from a null clip or a failed upload, detaches the old sound and leaves the
        // source stopped.
        alSourcei(main_, AL_BUFFER, static_cast<ALint>(buffer));
        if (buffer != 0) device_->Start(main_);
    }
    void Pause() override {
        device_->MakeCurrent();
        if (StateOf(main_) == AL_PLAYING) alSourcePause(main_);
        // Paused by the game during a hold: it stays paused when the hold ends.
        device_->Unhold(main_);
    }
    void Resume() override {
        device_->MakeCurrent();
        // A held source will carry on by itself when the hold ends, so it is left alone. One the
        // game paused during the hold goes through Start, which puts it back in `held`.
        if (StateOf(main_) == AL_PAUSED && !device_->IsHeld(main_)) device_->Start(main_);
    }
    void Stop() override {
        device_->MakeCurrent();
        device_->Unhold(main_);
        alSourceStop(main_);
        alSourceRewind(main_);
    }
    bool IsPlaying() const override {
        device_->MakeCurrent();
        return device_->IsSounding(main_);
    }
    float Position() const override {
        device_->MakeCurrent();
        const ALint state = StateOf(main_);
        // A held source reads as paused and so keeps its position. The offset counts seconds of
        // the clip, not of the clock: one second of playing at pitch 2 gives 2.
        if (state != AL_PLAYING && state != AL_PAUSED) return 0.0f;
        ALfloat seconds = 0;
        alGetSourcef(main_, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    void SetVolume(float volume) override {
        device_->MakeCurrent();
        alSourcef(main_, AL_GAIN, volume);
    }
    void SetPitch(float pitch) override {
        device_->MakeCurrent();
        alSourcef(main_, AL_PITCH, pitch);
    }
    void SetLoop(bool loop) override {
        device_->MakeCurrent();
        alSourcei(main_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    // Uses the layers and never the main source, so Pause, Stop and SetVolume do not reach a
    // one-shot. Looping is not set on a layer, so its clip plays once. A clip without a usable
    // buffer takes no layer.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) override {
        device_->MakeCurrent();
        const ALuint buffer = clip ? device_->BufferFor(*clip) : 0;
        if (buffer == 0) return;
        // A free layer if there is one, else the one started longest ago.
        std::size_t pick = 0;
        bool found = false;
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            // A held layer counts as busy, so one-shots started during a hold spread over the free
            // layers instead of replacing each other.
            if (!device_->IsSounding(layers_[i])) {
                pick = i;
                found = true;
                break;
            }
        }
        if (!found) {
            // Start numbers only grow, so the smallest marks the oldest. With layers 0 to 3
            // stamped 1 to 4 and all busy, a fifth one-shot takes layer 0 and stamps it 5; a sixth
            // then takes layer 1, stamped 2.
            pick = static_cast<std::size_t>(std::min_element(startedAt_.begin(), startedAt_.end()) - startedAt_.begin());
        }
        const ALuint layer = layers_[pick];
        device_->Unhold(layer);
        alSourceStop(layer);
        // The layer was stopped just above, as a buffer change needs; gain and pitch are set
        // before the start so that no sample sounds with those of the previous one-shot.
        alSourcei(layer, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(layer, AL_GAIN, volume);
        alSourcef(layer, AL_PITCH, pitch);
        device_->Start(layer);
        layerClips_[pick] = std::move(clip);
        startedAt_[pick] = ++starts_;
    }

private:
    bool Owns(ALuint source) const {
        return source == main_ || std::find(layers_.begin(), layers_.end(), source) != layers_.end();
    }

    DevicePointer device_;
    ALuint main_;
    std::array<ALuint, OpenAlAudioBackend::OneShotLayers> layers_;
    std::shared_ptr<const AudioClip> clip_;
    std::array<std::shared_ptr<const AudioClip>, OpenAlAudioBackend::OneShotLayers> layerClips_;
    std::array<std::uint64_t, OpenAlAudioBackend::OneShotLayers> startedAt_{};
    std::uint64_t starts_ = 0;
};

DevicePointer MakeContext(ALCdevice* device, const ALCint* attributes, std::string& error) {
    auto holder = std::make_shared<OpenAlAudioBackend::Device>();
    holder->device = device;
    holder->context = alcCreateContext(device, attributes);
    if (holder->context == nullptr) {
        error = "OpenAL could not make a context";
        return nullptr;
    }
    alcMakeContextCurrent(holder->context);
    alDistanceModel(AL_NONE);
    ALCint frequency = 0;
    // Reads back the rate the context really mixes at, since none need have been asked for.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    holder->sampleRate = frequency;
    return holder;
}

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend(std::shared_ptr<Device> device) : device_(std::move(device)) {}

std::shared_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "OpenAL found no output device";
        return nullptr;
    }
    auto holder = MakeContext(device, nullptr, error);
    if (!holder) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_shared<OpenAlAudioBackend>(std::move(holder));
}

std::shared_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate, std::string& error) {
    // The null device asks about the library itself, as no loopback device is open yet.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "OpenAL has no loopback device";
        return nullptr;
    }
    // Extension functions are looked up at run time, and each may come back null, so all three are
    // checked before the first call.
    const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    const auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || render == nullptr) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (device == nullptr) {
        error = "OpenAL could not open a loopback device";
        return nullptr;
    }
    if (supported(device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        error = "OpenAL cannot render mono float at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // Pairs of attribute and value, ended by a 0. The limiter and HRTF are switched off so that
    // neither alters the mixed samples.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 ALC_HRTF_SOFT, ALC_FALSE, 0};
    auto holder = MakeContext(device, attributes, error);
    if (!holder) {
        alcCloseDevice(device);
        return nullptr;
    }
    holder->loopback = true;
    holder->sampleRate = sampleRate;
    holder->render = render;
    return std::make_shared<OpenAlAudioBackend>(std::move(holder));
}

std::unique_ptr<IAudioVoice> OpenAlAudioBackend::CreateVoice() {
    device_->MakeCurrent();
    // Clears an older error so that the check below speaks for alGenSources alone.
    alGetError();
    ALuint main = 0;
    std::array<ALuint, OneShotLayers> layers{};
    alGenSources(1, &main);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("[Audio] The mixer has no source left for another voice; it stays silent.");
        // The back end made here is a temporary. The voice shares ownership of its clock and so
        // can outlive it.
        return SilentAudioBackend().CreateVoice();
    }
    // OpenAL makes all the requested sources or none, so after a failure only the main source is
    // left to delete.
    alGenSources(static_cast<ALsizei>(layers.size()), layers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &main);
        Log::Warning("[Audio] The mixer has no source left for another voice; it stays silent.");
        return SilentAudioBackend().CreateVoice();
    }
    MakeFlat(main);
    for (const ALuint layer : layers) MakeFlat(layer);
    return std::make_unique<OpenAlVoice>(device_, main, layers);
}

void OpenAlAudioBackend::Suspend() { device_->Suspend(); }

void OpenAlAudioBackend::Unsuspend() { device_->Unsuspend(); }

bool OpenAlAudioBackend::IsSuspended() const { return device_->suspended; }

bool OpenAlAudioBackend::IsLoopback() const noexcept { return device_->loopback; }

int OpenAlAudioBackend::SampleRate() const noexcept { return device_->sampleRate; }

void OpenAlAudioBackend::Render(std::span<float> out) {
    if (!device_->loopback) throw std::logic_error("Only the loopback device renders on request.");
    device_->MakeCurrent();
    // The device mixes one channel, so the length of `out` is also the frame count: 480 floats at
    // 48000 Hz are 10 ms of sound. An empty span asks for nothing.
    if (!out.empty()) device_->render(device_->device, out.data(), static_cast<ALCsizei>(out.size()));
}

}  // namespace Brimwell::Engine
