/*
 * Connects four scene fields of the sound player to setters that write into its SceneFields
 * record. The two asset fields load their table or clip as soon as they are set, and each also has
 * a preloader, which lets SceneDescription::Preload start that load earlier.
 */
#include "host/SoundComponents.h"

#include "host/FeedbackPlayer.h"
#include "host/FeedbackPlayerScene.h"

#include <cmath>

namespace Brimwell::Runtime {

void RegisterSoundComponents(ComponentRegistry& registry)
{
    registry.Register<FeedbackPlayer>("FeedbackPlayer")
        .Field("cues", [](FeedbackPlayer& player, const SceneField& value) {
            // An empty name stands for no cues: an empty table is stored and no load is tried.
            const std::string name = value.AssetName();
            player.SceneFields().cues = name.empty() ? decltype(player.SceneFields().cues){} : LoadCueTable(name);
        })
        .Preload([](const std::string& name) { PreloadCueTable(name); })
        .Field("musicClip", [](FeedbackPlayer& player, const SceneField& value) {
            const std::string name = value.AssetName();
            player.SceneFields().musicClip = name.empty() ? nullptr : LoadSoundClip(name);
        })
        .Preload([](const std::string& name) { PreloadSoundClip(name); })
        .Field("musicVolume", [](FeedbackPlayer& player, const SceneField& value) {
            const float volume = value.Float();
            // Written as a negation so that NaN, which fails both comparisons, is refused too.
            if (!(volume >= 0.0f && volume <= 1.0f)) value.Fail("must be a volume from 0 to 1.");
            player.SceneFields().musicClipVolume = volume;
        })
        .Field("effectVoices", [](FeedbackPlayer& player, const SceneField& value) {
            player.SceneFields().effectVoices = value.Int32();
        });
}

}  // namespace Brimwell::Runtime
