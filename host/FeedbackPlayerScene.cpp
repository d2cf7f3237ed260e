#include "host/FeedbackPlayerScene.h"

#include <exception>
#include <span>

#include "engine/assets/AssetReader.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "host/FeedbackCueTable.h"

namespace Brimwell::Runtime {

std::vector<std::optional<FeedbackPlayer::CueEntry>> LoadCueTable(std::string_view assetName) {
    std::string text;
    try {
        text = Engine::Assets::ReadText(assetName);
    } catch (const std::exception& e) {
        Engine::Log::Error("[Sound] No cue table, so no cue is heard or felt: " + std::string(e.what()));
        return {};
    }
    FeedbackCueTable::Contents table;
    std::string error;
    if (!FeedbackCueTable::TryRead(text, Engine::ClipLibrary::Find, table, error)) {
        Engine::Log::Error("[Sound] No cue table, so no cue is heard or felt: " + std::string(assetName) + ": " + error);
        return {};
    }
    for (const std::string& warning : table.warnings) Engine::Log::Warning(warning);
    return std::move(table.rows);
}

std::shared_ptr<const Engine::AudioClip> LoadSoundClip(std::string_view assetName) {
    std::string error;
    try {
        const std::vector<std::uint8_t> bytes = Engine::Assets::ReadBytes(assetName);
        if (auto clip = Engine::AudioClip::FromWavBytes(std::string(assetName), std::as_bytes(std::span(bytes)), error))
            return clip;
    } catch (const std::exception& e) {
        error = e.what();
    }
    Engine::Log::Warning("[Sound] Clip \"" + std::string(assetName) + "\" is missing (" + error + ").");
    return nullptr;
}

FeedbackPlayer& AddFeedbackPlayer(Engine::SceneObject& object, const FeedbackPlayerSceneFields& fields) {
    FeedbackPlayer::Setup setup;
    setup.effectVoices = fields.effectVoices;
    setup.cues = LoadCueTable(fields.cueTable);
    if (!fields.musicClip.empty()) setup.musicClip = LoadSoundClip(fields.musicClip);
    setup.musicClipVolume = fields.musicVolume;
    return object.Add<FeedbackPlayer>(std::move(setup));
}

}  // namespace Brimwell::Runtime
