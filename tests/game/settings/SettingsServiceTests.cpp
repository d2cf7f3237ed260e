/*
 * Checks that each settings switch writes through to the player data store and notifies listeners
 * once per real change. The tests compare the listener count, the saved records and the store's
 * dirty flag. A successful save has to come before the announcement, and a failed one must not
 * suppress it.
 */
#include "game/settings/SettingsService.h"

#include "tests/game/support/StoreFixture.h"

#include <gtest/gtest.h>

namespace Brimwell::Core {
namespace {

struct SettingsTest : testing::Test {
    Testing::StoreFixture fixture;
    // Declared after the fixture because members are initialised in order and this one needs the
    // store to exist.
    SettingsService settings{*fixture.store};
    int changed = 0;
    void SetUp() override
    {
        settings.Changed.Add([this] { ++changed; });
    }
};

TEST_F(SettingsTest, SettingTheCurrentValueDoesNothing)
{
    ASSERT_TRUE(settings.MusicEnabled());
    settings.SetMusicEnabled(true);
    settings.SetSfxEnabled(true);
    settings.SetHapticsEnabled(true);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(fixture.saves->SaveCount(), 0);
    EXPECT_FALSE(fixture.store->IsDirty());
}

TEST_F(SettingsTest, EachSwitchIsSavedBeforeTheChangeIsAnnounced)
{
    struct Case {
        void (SettingsService::*set)(bool);
        bool (SettingsService::*get)() const;
        bool Save::SettingsData::*field;
        const char* name;
    };
    const Case cases[] = {
        {&SettingsService::SetMusicEnabled, &SettingsService::MusicEnabled, &Save::SettingsData::musicEnabled, "music"},
        {&SettingsService::SetSfxEnabled, &SettingsService::SfxEnabled, &Save::SettingsData::sfxEnabled, "sfx"},
        {&SettingsService::SetHapticsEnabled, &SettingsService::HapticsEnabled, &Save::SettingsData::hapticsEnabled,
         "haptics"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int savesBefore = fixture.saves->SaveCount();
        bool savedWhenAnnounced = false;
        // Captures this pass's locals by reference, so it must be removed before the pass ends or
        // a later change would call it with dangling references.
        const auto handle = settings.Changed.Add([&] {
            // The count is tested first, so back() is reached only once a record exists.
            savedWhenAnnounced = fixture.saves->SaveCount() == savesBefore + 1 &&
                                 fixture.saves->saved.back().settings.*c.field == false;
        });
        (settings.*c.set)(false);
        EXPECT_FALSE((settings.*c.get)());
        EXPECT_TRUE(savedWhenAnnounced);
        EXPECT_FALSE(fixture.store->IsDirty());
        settings.Changed.Remove(handle);
    }
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(fixture.Data().settings, (Save::SettingsData{false, false, false}));
}

TEST_F(SettingsTest, AFailedSaveStillAnnouncesAndLeavesTheChangeForTheAutosave)
{
    // The fake records failed attempts too, so the dirty flag, not SaveCount(), shows the outcome
    // here.
    fixture.saves->failSaves = true;
    settings.SetSfxEnabled(false);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(settings.SfxEnabled());
    EXPECT_TRUE(fixture.store->IsDirty());
}

}  // namespace
}  // namespace Brimwell::Core
