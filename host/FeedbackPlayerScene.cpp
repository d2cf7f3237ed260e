#include "host/FeedbackPlayerScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "host/FeedbackCueTable.h"

namespace Brimwell::Runtime {

FeedbackPlayer& AddFeedbackPlayer(Engine::SceneObject& object, const FeedbackPlayerSceneFields& fields) {
    FeedbackPlayer::Setup setup;
    setup.effectVoices = fields.effectVoices;

    FeedbackCueTable::Contents table;
    std::string error;
    if (FeedbackCueTable::TryLoad(fields.cueTable, table, error)) {
        for (const std::string& warning : table.warnings) Engine::Log::Warning(warning, &object);
        setup.cues = std::move(table.rows);
    } else {
        Engine::Log::Error("[Sound] No cue table, so no cue is heard or felt: " + error, &object);
    }

    if (!fields.musicClip.empty()) {
        auto clip = Engine::ClipLibrary::Find(fields.musicClip, error);
        if (!clip) Engine::Log::Warning("[Sound] Music clip \"" + fields.musicClip + "\" is missing (" + error + ").", &object);
        auto& music = object.Add<Engine::AudioSource>();
        music.SetClip(std::move(clip));
        music.SetVolume(fields.musicVolume);
        music.SetLoop(true);
        setup.musicSource = &music;
    }
    return object.Add<FeedbackPlayer>(std::move(setup));
}

}  // namespace Brimwell::Runtime
