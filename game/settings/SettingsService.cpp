/*
 * The three setters share one private routine, told by a member pointer which switch to write, so
 * all follow the same order: compare, store, save, announce.
 */
#include "game/settings/SettingsService.h"

namespace Brimwell::Core {

SettingsService::SettingsService(Save::PlayerDataStore& store) : store_(store) {}

void SettingsService::SetMusicEnabled(bool enabled) { Set(&Save::SettingsData::musicEnabled, enabled); }
void SettingsService::SetSfxEnabled(bool enabled) { Set(&Save::SettingsData::sfxEnabled, enabled); }
void SettingsService::SetHapticsEnabled(bool enabled) { Set(&Save::SettingsData::hapticsEnabled, enabled); }

void SettingsService::Set(bool Save::SettingsData::*field, bool value)
{
    bool& stored = store_.Data().settings.*field;
    if (stored == value) {
        return;
    }
    stored = value;
    store_.MarkDirty();
    store_.SaveNow();
    // Raised last, so a listener that reads the switches sees the new value.
    Changed.Raise();
}

}  // namespace Brimwell::Core
