/*
 * Builds a scene from JSON text through the component registry and checks the feedback player that
 * comes out. The fixture points the asset root at the source tree, so cue tables and clips are
 * read from real files while the audio backend is a fake. Unreadable assets are logged and leave a
 * working player behind, whereas an invalid field value makes the whole build throw.
 */
#include "host/SoundComponents.h"

#include "engine/assets/AssetReader.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "host/FeedbackPlayer.h"
#include "host/SceneDescription.h"
#include "tests/host/sound/FakeAudioBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Brimwell::Runtime {
namespace {

using ::testing::HasSubstr;

// Members are destroyed in reverse order, so the scene and its components go before the fake audio
// backend. Keep audio declared ahead of scene.
class SoundComponentsTest : public ::testing::Test {
protected:
    SoundComponentsTest() {
        // The asset root is global, so the old value is kept and put back for the tests that
        // follow.
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(std::string(BRIMWELL_SOURCE_DIR) + "/assets");
        Engine::ClipLibrary::SetRoot("");
        RegisterSoundComponents(registry);
    }
    ~SoundComponentsTest() override { Engine::Assets::SetRoot(previousRoot); }

    // The fields are pasted into the component object as bare key and value pairs, without braces
    // or a leading comma. The comma is added just when there are fields, because one with nothing
    // after it would not be valid JSON.
    FeedbackPlayer* Build(const std::string& fields) {
        const std::string text = R"({"objects": [{"name": "Sound", "components": [{"type": "FeedbackPlayer")" +
                                 (fields.empty() ? "" : ", " + fields) + "}]}]}";
        SceneDescription::Build(scene, text, registry, "test scene");
        return scene.FindAny<FeedbackPlayer>();
    }

    Testing::FakeAudioScope audio;
    std::string previousRoot;
    ComponentRegistry registry;
    Engine::Scene scene;
};

TEST_F(SoundComponentsTest, ReadsTheFieldsOfThePlayer) {
    FeedbackPlayer* player =
        Build(R"("cues": "sounds/cues.json", "musicClip": "sounds/music_loop.wav", "musicVolume": 0.3, "effectVoices": 2)");
    ASSERT_NE(player, nullptr);
    // Two differs from the default of six that the next test pins, so the field must have been
    // read.
    EXPECT_EQ(player->VoiceCount(), 2u);
    EXPECT_TRUE(player->HasSound(Core::FeedbackCue::Purchase));
    ASSERT_NE(player->MusicSource(), nullptr);
    EXPECT_FLOAT_EQ(player->MusicVolume(), 0.3f);
    // The length comes from the decoded clip, so this shows that the file itself was loaded and
    // not just its name stored.
    EXPECT_NEAR(player->MusicSource()->Clip()->Length(), 16.0f, 1e-3f);
}

TEST_F(SoundComponentsTest, WithoutFieldsThePlayerIsQuietButThere) {
    FeedbackPlayer* player = Build("");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->VoiceCount(), 6u);
    EXPECT_EQ(player->MusicSource(), nullptr);
    EXPECT_FALSE(player->HasSound(Core::FeedbackCue::Tap));
}

TEST_F(SoundComponentsTest, WhatCannotBeReadIsLoggedAndLeftOut) {
    // The capture must exist before Build, since the messages are written while the scene is
    // built.
    Engine::LogCapture log;
    FeedbackPlayer* player = Build(R"("cues": "sounds/none.json", "musicClip": "sounds/none.wav")");
    ASSERT_NE(player, nullptr);
    // A missing cue table is an error and a missing clip a warning, yet neither stops the player
    // from being built.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Sound] No cue table"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[Sound] Clip \"sounds/none.wav\" is missing"));
    EXPECT_EQ(player->MusicSource(), nullptr);
}

TEST_F(SoundComponentsTest, RefusesAVolumeOutOfRange) {
    // One value above the range and one below, so that both limits are tested.
    for (const char* volume : {"1.5", "-0.1"}) {
        try {
            Build(std::string(R"("musicVolume": )") + volume);
            // Reached when Build accepts the value. The failure is not fatal, so the other value
            // is still tried.
            ADD_FAILURE() << volume;
        } catch (const SceneDescriptionError& error) {
            EXPECT_THAT(error.what(), HasSubstr("musicVolume")) << volume;
        }
    }
    // Both refused builds must leave the scene without a half-built root object.
    EXPECT_EQ(scene.RootCount(), 0u);
}

}  // namespace
}  // namespace Brimwell::Runtime
