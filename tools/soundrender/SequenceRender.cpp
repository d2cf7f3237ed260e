/*
 * Plays a timed script of feedback cues and music through the game's own feedback player, with no
 * window or sound device, and collects the sound as samples. Render puts a loopback audio backend
 * and silent haptics in place, builds a small scene around in-memory services, and then advances
 * game and audio together, one sixtieth of a second at a time. The backend, asset roots, haptics
 * and random seed are process-wide, so renders must not overlap. WriteWav stores the samples as a
 * mono 16-bit file.
 */
#include "tools/soundrender/SequenceRender.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/assets/AssetReader.h"
#include "engine/audio/Audio.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/GameServices.h"
#include "game/progression/ListStageRepository.h"
#include "game/save/MemorySaveService.h"
#include "host/FeedbackPlayerScene.h"
#include "host/Haptics.h"
#include "host/JsonPlayerDataSerializer.h"

namespace Brimwell::SoundRender {

namespace {

using Core::FeedbackCue;

// Pulses go nowhere: the render is about what is heard.
struct NoBuzz final : Engine::IPlainVibrator {
    void Vibrate() override {}
};

// Appends the lowest bytes of value, least significant first, as WAV headers and samples need:
// 44100 in 4 bytes becomes 44 AC 00 00.
void PutLittle(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

Script StandardScript() {
    Script script;
    script.cues = {
        {1.0, FeedbackCue::Pour},       {1.8, FeedbackCue::CorrectPour}, {3.0, FeedbackCue::Star},
        {3.4, FeedbackCue::StarSecond}, {3.8, FeedbackCue::StarThird},   {4.6, FeedbackCue::Coin},
    };
    // One second after the last cue, so the coin is heard over the music before it is switched
    // off.
    script.musicOffAt = 5.6;
    return script;
}

// Returns false only when the loopback backend cannot be opened, and then leaves out as it was;
// the result is built in a local and moved over at the end.
bool Render(const Script& script, const std::string& assetsFolder, Rendered& out, std::string& error) {
    auto backend = Engine::OpenAlAudioBackend::OpenLoopback(script.sampleRate, error);
    if (!backend) return false;
    Engine::Audio::Use(backend);
    Engine::Assets::SetRoot(assetsFolder);
    Engine::ClipLibrary::SetRoot("");
    Runtime::Haptics::UseBridge(nullptr);
    Runtime::Haptics::UsePlainVibrator(std::make_shared<NoBuzz>());
    // The same script starts from the same random state, so random choices made during playback
    // repeat from run to run.
    Engine::Random::Seed(script.seed);

    Rendered rendered;
    rendered.sampleRate = script.sampleRate;
    {
        Engine::LogCapture log;
        Core::PlatformServices platform;
        platform.Save = std::make_shared<Save::MemorySaveService>(std::make_shared<Runtime::JsonPlayerDataSerializer>());
        auto stages = std::make_shared<Progression::ListStageRepository>(
            std::vector<std::shared_ptr<const Puzzle::StageDefinition>>{});
        auto services = std::make_shared<Core::GameServices>(std::nullopt, stages, platform);
        // The lambda shares ownership of the services, so they stay alive until the lookup is
        // cleared at the end of this block.
        Runtime::FeedbackPlayer::UseServicesLookup([services] { return services; });

        Engine::Scene scene;
        Engine::FrameStepper stepper(scene, 1.0 / 60.0);
        Runtime::FeedbackPlayerSceneFields fields;
        fields.musicClip = "sounds/" + script.musicClip;
        fields.musicVolume = script.musicVolume;
        Runtime::AddFeedbackPlayer(scene.CreateObject("Sound"), fields);

        const auto total = static_cast<std::size_t>(std::llround(script.seconds * script.sampleRate));
        rendered.samples.reserve(total);
        std::vector<ScriptedCue> pending = script.cues;
        // Works on a copy because the loop below only moves forward through the list. The sort is
        // stable, so cues with equal times are emitted in the order they were written.
        std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
        std::size_t next = 0;
        bool musicOff = false;
        for (std::int64_t frame = 0; rendered.samples.size() < total; ++frame) {
            // Time comes from the frame number instead of a running sum, so rounding errors do not
            // pile up.
            const double now = static_cast<double>(frame) / 60.0;
            // Cues go out before the step, so the scene sees them in this frame. One between
            // frames waits for the next: 1.01 s plays at frame 61, about 1.017 s. The tiny margin
            // keeps a cue due exactly on a frame from slipping by one.
            for (; next < pending.size() && pending[next].at <= now + 1e-9; ++next) services->Feedback().Emit(pending[next].cue);
            // A negative time leaves the music on throughout; the flag makes the switch happen
            // once.
            if (!musicOff && script.musicOffAt >= 0 && script.musicOffAt <= now + 1e-9) {
                musicOff = true;
                services->Settings().SetMusicEnabled(false);
            }
            stepper.Step();
            // The samples of this frame: up to the sample at which the next frame begins.
            const auto end = std::min(total, static_cast<std::size_t>(std::llround(static_cast<double>(frame + 1) / 60.0 *
                                                                                   script.sampleRate)));
            // The end is computed from the start of the run, so uneven frames even out: at 22050
            // Hz the first two blocks are 368 and 367 samples. The last is cut at total.
            std::vector<float> block(end - rendered.samples.size());
            backend->Render(block);
            rendered.samples.insert(rendered.samples.end(), block.begin(), block.end());
        }
        scene.CollectDestroyed();
        // Copied out while the capture still exists; it ends with this block.
        for (const auto& entry : log.Entries()) rendered.log.push_back(entry.text);
        Runtime::FeedbackPlayer::UseServicesLookup(nullptr);
    }
    // Reset only after the scene and services above are gone, so they never run without a backend.
    Runtime::Haptics::UsePlainVibrator(nullptr);
    Engine::Audio::Use(nullptr);
    out = std::move(rendered);
    return true;
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error) {
    std::vector<char> bytes;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    for (const char c : std::string("RIFF")) bytes.push_back(c);
    // The RIFF size leaves out its own first 8 bytes: 44 of header minus 8 is 36.
    PutLittle(bytes, 36 + dataBytes, 4);
    for (const char c : std::string("WAVEfmt ")) bytes.push_back(c);
    PutLittle(bytes, 16, 4);
    // Format 1 is plain PCM; the next line is the channel count.
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 2 bytes a sample and one channel.
    PutLittle(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    PutLittle(bytes, 2, 2);
    PutLittle(bytes, 16, 2);
    for (const char c : std::string("data")) bytes.push_back(c);
    PutLittle(bytes, dataBytes, 4);
    for (const float s : samples) {
        // NaN is caught first because clamp would let it through and lround has no defined result
        // for it.
        const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends within 16 bits: -1 becomes -32767, written as 01 80.
        PutLittle(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so a bad path is caught here.
    if (!file) {
        error = path + " cannot be written";
        return false;
    }
    return true;
}

}  // namespace Brimwell::SoundRender
