#pragma once
// The player's three switches (music, sound effects, vibration), kept in PlayerData.settings. A change
// is saved at once and then announced; the sound player listens to start or stop music and reads the
// other switches before each cue. Main thread only; the store must outlive the service.
#include "core/Event.h"
#include "game/save/PlayerDataStore.h"

namespace Brimwell::Core {

class SettingsService {
public:
    explicit SettingsService(Save::PlayerDataStore& store);

    bool MusicEnabled() const { return store_.Data().settings.musicEnabled; }
    bool SfxEnabled() const { return store_.Data().settings.sfxEnabled; }
    bool HapticsEnabled() const { return store_.Data().settings.hapticsEnabled; }

    // Setting a switch to its current value does nothing. Otherwise the value is stored and saved at
    // once (a failed save leaves the store dirty for the autosave) before Changed is raised.
    void SetMusicEnabled(bool enabled);
    void SetSfxEnabled(bool enabled);
    void SetHapticsEnabled(bool enabled);

    // Raised after a switch changed and was saved.
    Brimwell::Event<> Changed;

private:
    void Set(bool Save::SettingsData::*field, bool value);

    Save::PlayerDataStore& store_;
};

}  // namespace Brimwell::Core
