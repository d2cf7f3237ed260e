/*
 * Reads the cue table and the music clip, ahead of time on a worker or on the spot, and builds the
 * player from them. A preload starts a read under a key made of asset root and name; the matching
 * load takes that result, or reads in place when there is none, and then logs. Both routes share
 * ReadCueTable and ReadSoundClip, which return problems as data. AddFeedbackPlayer runs the loads
 * and passes the finished setup on.
 */
#include "host/FeedbackPlayerScene.h"

#include <exception>
#include <span>

#include "engine/assets/AssetReader.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Preloads.h"
#include "engine/core/StartupTimes.h"
#include "host/FeedbackCueTable.h"

namespace Brimwell::Runtime {

namespace {

// What a load finds, so a worker can do the loading and the main thread the logging.
struct LoadedCues {
    std::vector<std::optional<FeedbackPlayer::CueEntry>> rows;
    std::vector<std::string> warnings;
    std::string error;  // the whole table is unusable
};

struct LoadedClip {
    std::shared_ptr<const Engine::AudioClip> clip;
    std::string error;
};

// The root is part of the key, so a result read under one root is not taken for the same name
// under another. The newline keeps the two parts apart: "a" with "bc" and "ab" with "c" give
// different keys.
std::string Key(const Engine::IAssetReader& assets, std::string_view name) {
    return assets.Root() + "\n" + std::string(name);
}

LoadedCues ReadCueTable(const Engine::IAssetReader& assets, std::string_view assetName) {
    Engine::StartupTimes::Timer timer("sounds");
    LoadedCues loaded;
    std::string text;
    try {
        text = assets.ReadText(assetName);
    } catch (const std::exception& e) {
        // Turned into text here, so a failed read reaches the loading call as a result instead of
        // an exception leaving the worker's task.
        loaded.error = e.what();
        return loaded;
    }
    FeedbackCueTable::Contents table;
    std::string error;
    if (!FeedbackCueTable::TryRead(text, Engine::ClipLibrary::Find, table, error)) {
        loaded.error = std::string(assetName) + ": " + error;
        return loaded;
    }
    loaded.rows = std::move(table.rows);
    loaded.warnings = std::move(table.warnings);
    return loaded;
}

LoadedClip ReadSoundClip(const Engine::IAssetReader& assets, std::string_view assetName) {
    Engine::StartupTimes::Timer timer("sounds");
    LoadedClip loaded;
    try {
        const std::vector<std::uint8_t> bytes = assets.ReadBytes(assetName);
        loaded.clip = Engine::AudioClip::FromWavBytes(std::string(assetName), std::as_bytes(std::span(bytes)), loaded.error);
    } catch (const std::exception& e) {
        loaded.error = e.what();
    }
    return loaded;
}

Engine::Preloads<LoadedCues>& CuePreloads() {
    // The object is not deleted, so no destructor runs for it at exit, when a worker might still
    // be using it.
    static auto* const preloads = new Engine::Preloads<LoadedCues>();
    return *preloads;
}

Engine::Preloads<LoadedClip>& ClipPreloads() {
    static auto* const preloads = new Engine::Preloads<LoadedClip>();
    return *preloads;
}

}  // namespace

void PreloadCueTable(std::string_view assetName) {
    const std::shared_ptr<const Engine::IAssetReader> assets = Engine::Assets::Shared();
    // The task owns a share of the reader and its own copy of the name, because the caller's view
    // may be gone by the time the worker runs.
    CuePreloads().Start(Key(*assets, assetName), [assets, name = std::string(assetName)] { return ReadCueTable(*assets, name); });
}

void PreloadSoundClip(std::string_view assetName) {
    const std::shared_ptr<const Engine::IAssetReader> assets = Engine::Assets::Shared();
    ClipPreloads().Start(Key(*assets, assetName), [assets, name = std::string(assetName)] { return ReadSoundClip(*assets, name); });
}

std::vector<std::optional<FeedbackPlayer::CueEntry>> LoadCueTable(std::string_view assetName) {
    const Engine::IAssetReader& assets = Engine::Assets::Reader();
    std::optional<LoadedCues> loaded = CuePreloads().Take(Key(assets, assetName));
    // Reading in place makes the preload optional: without one the rows are the same, but this
    // thread waits for the read.
    if (!loaded) loaded = ReadCueTable(assets, assetName);
    // An error means there are no usable rows. Warnings alone do not stop the load: they are
    // logged and the rows are returned.
    if (!loaded->error.empty()) {
        Engine::Log::Error("[Sound] No cue table, so no cue is heard or felt: " + loaded->error);
        return {};
    }
    for (const std::string& warning : loaded->warnings) Engine::Log::Warning(warning);
    return std::move(loaded->rows);
}

std::shared_ptr<const Engine::AudioClip> LoadSoundClip(std::string_view assetName) {
    const Engine::IAssetReader& assets = Engine::Assets::Reader();
    std::optional<LoadedClip> loaded = ClipPreloads().Take(Key(assets, assetName));
    if (!loaded) loaded = ReadSoundClip(assets, assetName);
    // The clip decides success, so the error text matters only when the clip is null.
    if (loaded->clip) return loaded->clip;
    Engine::Log::Warning("[Sound] Clip \"" + std::string(assetName) + "\" is missing (" + loaded->error + ").");
    return nullptr;
}

FeedbackPlayer& AddFeedbackPlayer(Engine::SceneObject& object, const FeedbackPlayerSceneFields& fields) {
    FeedbackPlayer::Setup setup;
    setup.effectVoices = fields.effectVoices;
    setup.cues = LoadCueTable(fields.cueTable);
    // An empty name skips the load, so a scene without music logs no warning about a missing clip.
    if (!fields.musicClip.empty()) setup.musicClip = LoadSoundClip(fields.musicClip);
    setup.musicClipVolume = fields.musicVolume;
    // The setup is complete before Add, since the player reads it when it is created.
    return object.Add<FeedbackPlayer>(std::move(setup));
}

}  // namespace Brimwell::Runtime
