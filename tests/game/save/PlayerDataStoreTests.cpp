/*
 * Checks how PlayerDataStore carries a player record between memory and an ISaveService, using an
 * in-memory service and a clock moved by hand. Tests set the service's status, record or failure
 * switch, drive the store through loading, marking dirty and saving, then compare the store's
 * flags and events with what reached the service. Test and store share the service and clock
 * through shared pointers, so changing a field between two calls acts as storage that breaks or
 * recovers while the game runs.
 */
#include "game/save/PlayerDataStore.h"

#include "core/Errors.h"
#include "game/clock/ManualClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brimwell::Save {
namespace {

// Keeps records in memory and can be told to fail.
class RecordingSaveService final : public ISaveService {
public:
    // Both what Load hands out and what the last successful Save left. It is independent of
    // loadStatus, so a test can pair ReadFailed with a record to model a backup that still reads.
    std::optional<PlayerData> stored;
    SaveLoadStatus loadStatus = SaveLoadStatus::NewPlayer;
    // Holds every attempt, failed ones included, so an empty list proves that Save was never
    // called, not merely that no save succeeded.
    std::vector<PlayerData> saves;
    bool failSaves = false;

    std::optional<PlayerData> Load(SaveLoadStatus& status) override
    {
        status = loadStatus;
        return stored;
    }
    bool Save(const PlayerData& data) override
    {
        saves.push_back(data);
        if (failSaves) {
            return false;
        }
        // Reached only on success, so a failed save leaves the earlier record for the next Load.
        // loadStatus stays as it was; a test that wants another answer must set it.
        stored = data;
        return true;
    }
    void Delete() override { stored.reset(); }
};

const Core::DateTime Noon(2024, 5, 1, 12, 0, 0);

TEST(PlayerDataStore, NewPlayerGetsStartingCoinsAndIsSavedAtOnce)
{
    auto service = std::make_shared<RecordingSaveService>();
    auto clock = std::make_shared<Core::ManualClock>(Noon, Core::TimeSpan::FromHours(2));
    auto store = PlayerDataStore::Load(service, clock, 200);
    EXPECT_EQ(store->LoadStatus(), SaveLoadStatus::NewPlayer);
    EXPECT_EQ(store->Data().coins, 200);
    EXPECT_EQ(store->Data().createdUtcTicks, clock->UtcNow().Ticks());
    // This save comes from Load itself, as the test has asked for none. The assert is fatal so
    // that saves[0] is not read from an empty vector.
    ASSERT_EQ(service->saves.size(), 1u);
    EXPECT_EQ(service->saves[0].lastSavedUtcTicks, clock->UtcNow().Ticks());
    EXPECT_FALSE(store->IsDirty());

    auto negative = PlayerDataStore::Load(std::make_shared<RecordingSaveService>(), clock, -5);
    EXPECT_EQ(negative->Data().coins, 0);

    // The configured starting coins are a 64-bit count, like the balance they become.
    const std::int64_t configured = 5'000'000'000;
    // Narrowed to 32 bits, 5,000,000,000 would turn into 705,032,704, so equality here shows that
    // the full width survives.
    auto large = PlayerDataStore::Load(std::make_shared<RecordingSaveService>(), clock, configured);
    EXPECT_EQ(large->Data().coins, configured);
    const std::int64_t belowInt32 = -5'000'000'000;
    auto veryNegative = PlayerDataStore::Load(std::make_shared<RecordingSaveService>(), clock, belowInt32);
    EXPECT_EQ(veryNegative->Data().coins, 0);
}

TEST(PlayerDataStore, LoadedRecordIsRepairedNotResaved)
{
    auto service = std::make_shared<RecordingSaveService>();
    service->stored.emplace();
    service->stored->coins = -10;
    service->stored->version = 3;
    service->loadStatus = SaveLoadStatus::RecoveredFromBackup;
    // The 200 starting coins play no part when a record is found: the balance of -10 is raised to
    // 0, not replaced by 200.
    auto store = PlayerDataStore::Load(service, std::make_shared<Core::ManualClock>(Noon), 200);
    EXPECT_EQ(store->LoadStatus(), SaveLoadStatus::RecoveredFromBackup);
    EXPECT_EQ(store->Data().coins, 0);
    EXPECT_EQ(store->Data().version, 1);
    EXPECT_TRUE(service->saves.empty());
}

TEST(PlayerDataStore, DirtyFlagFollowsSuccessfulSavesOnly)
{
    auto service = std::make_shared<RecordingSaveService>();
    auto clock = std::make_shared<Core::ManualClock>(Noon);
    PlayerDataStore store(service, clock, PlayerData{}, SaveLoadStatus::Loaded);
    int savedEvents = 0;
    store.Saved.Add([&] { ++savedEvents; });

    // True here means that nothing is left unsaved, not that a write took place.
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_TRUE(service->saves.empty()) << "a clean store writes nothing";

    store.MarkDirty();
    service->failSaves = true;
    clock->Advance(Core::TimeSpan::FromSeconds(5));
    EXPECT_FALSE(store.SaveIfDirty());
    // The mark survives the failure, which is why the next SaveIfDirty tries again without another
    // MarkDirty.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(savedEvents, 0);
    EXPECT_EQ(store.Data().lastSavedUtcTicks, clock->UtcNow().Ticks()) << "stamped even when the save fails";

    service->failSaves = false;
    EXPECT_TRUE(store.SaveIfDirty());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(savedEvents, 1);
    EXPECT_EQ(service->stored->lastSavedUtcTicks, clock->UtcNow().Ticks());
}

// While the save cannot be read the store writes nothing; once a retried load answers, the stored
// record replaces the fresh one, or, when there is none any more, the fresh record is the player's.
TEST(PlayerDataStore, AnUnreadableSaveIsRetriedAndNeverWrittenOver)
{
    auto clock = std::make_shared<Core::ManualClock>(Noon);
    for (const bool storedComesBack : {true, false}) {
        SCOPED_TRACE(storedComesBack ? "the record reads again" : "the files are gone");
        auto service = std::make_shared<RecordingSaveService>();
        // With no record behind the read error, the store has to start from a fresh one with the
        // 200 starting coins.
        service->loadStatus = SaveLoadStatus::ReadFailed;
        auto store = PlayerDataStore::Load(service, clock, 200);
        EXPECT_TRUE(store->LoadFailed());
        EXPECT_EQ(store->Data().coins, 200);
        int reloads = 0;
        store->Reloaded.Add([&] { ++reloads; });
        // 260 differs from both the starting 200 and the stored 4000, so the final balance tells
        // which record won.
        store->Data().coins = 260;
        store->MarkDirty();
        EXPECT_FALSE(store->SaveNow());
        EXPECT_TRUE(service->saves.empty()) << "the fresh record is not written while the load has not succeeded";

        if (storedComesBack) {
            service->stored.emplace();
            service->stored->coins = 4000;
            service->loadStatus = SaveLoadStatus::Loaded;
        } else {
            service->loadStatus = SaveLoadStatus::NewPlayer;
        }
        // One call retries the load and then settles the outcome. If the record is back, 4000
        // replaces 260, Reloaded fires and nothing is written; if it is gone, 260 is saved and
        // Reloaded stays silent.
        const bool saved = store->SaveNow();
        EXPECT_FALSE(store->LoadFailed());
        EXPECT_EQ(store->LoadStatus(), service->loadStatus);
        if (storedComesBack) {
            EXPECT_FALSE(saved) << "nothing new to write: the store holds what is stored";
            EXPECT_EQ(reloads, 1);
            EXPECT_EQ(store->Data().coins, 4000);
            EXPECT_FALSE(store->IsDirty());
            EXPECT_TRUE(service->saves.empty());
        } else {
            EXPECT_TRUE(saved);
            EXPECT_EQ(reloads, 0);
            ASSERT_EQ(service->saves.size(), 1u);
            EXPECT_EQ(service->saves[0].coins, 260);
        }
    }
}

// Under a read error the last record that read is played on. Once the load works again, a record
// played on since is the one kept (saved over what the main file held); an untouched one gives way to
// the stored record.
TEST(PlayerDataStore, UnderAReadErrorTheBackupIsPlayedOnAndKeptOnceTheLoadWorks)
{
    auto clock = std::make_shared<Core::ManualClock>(Noon);
    for (const bool playedSince : {true, false}) {
        SCOPED_TRACE(playedSince ? "played on the backup" : "nothing played");
        auto service = std::make_shared<RecordingSaveService>();
        service->loadStatus = SaveLoadStatus::ReadFailed;
        service->stored.emplace();
        service->stored->coins = 900;
        service->stored->highestUnlockedStage = 60;
        auto store = PlayerDataStore::Load(service, clock, 200);
        EXPECT_TRUE(store->PlaysOnBackup());
        // True straight after loading, before any save was tried, because nothing can be written
        // while the read error lasts.
        EXPECT_TRUE(store->SaveFailing());
        EXPECT_EQ(store->Data().coins, 900);
        EXPECT_EQ(store->Data().highestUnlockedStage, 60);
        int failures = 0, reloads = 0, saved = 0;
        store->SaveFailed.Add([&] { ++failures; });
        store->Reloaded.Add([&] { ++reloads; });
        store->Saved.Add([&] { ++saved; });
        if (playedSince) {
            store->Data().coins += 50;
            store->Data().highestUnlockedStage = 62;
            store->MarkDirty();
        }
        // Counts as a failure in both passes, even when nothing was marked dirty.
        EXPECT_FALSE(store->SaveNow());
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(service->saves.empty()) << "nothing is written while the save cannot be read";

        service->loadStatus = SaveLoadStatus::Loaded;
        service->stored->coins = 920;  // the main file is one save ahead of the backup
        service->stored->highestUnlockedStage = 61;
        // The balances show which record is kept: 900 + 50 = 950 if played on, 920 if not. The
        // records are not merged, so stage 62 goes out together with 950.
        const bool wrote = store->SaveNow();
        EXPECT_FALSE(store->LoadFailed());
        EXPECT_FALSE(store->PlaysOnBackup());
        EXPECT_FALSE(store->SaveFailing());
        // The untouched pass returned false without raising SaveFailed, so a false result alone
        // does not mean that a save failed.
        EXPECT_EQ(failures, 1);
        if (playedSince) {
            EXPECT_TRUE(wrote);
            EXPECT_EQ(reloads, 0);
            EXPECT_EQ(saved, 1);
            ASSERT_EQ(service->saves.size(), 1u);
            EXPECT_EQ(service->saves[0].coins, 950);
            EXPECT_EQ(service->saves[0].highestUnlockedStage, 62);
        } else {
            EXPECT_FALSE(wrote) << "nothing new to write";
            EXPECT_EQ(reloads, 1);
            EXPECT_EQ(store->Data().coins, 920);
            EXPECT_TRUE(service->saves.empty());
        }
    }
}

TEST(PlayerDataStore, AFailedSaveIsReportedUntilASaveSucceeds)
{
    auto clock = std::make_shared<Core::ManualClock>(Noon);
    auto service = std::make_shared<RecordingSaveService>();
    // Must be set before Load, which makes the new player's first save.
    service->failSaves = true;
    auto store = PlayerDataStore::Load(service, clock, 200);
    EXPECT_TRUE(store->SaveFailing()) << "the new player's first save failed";
    EXPECT_FALSE(store->LoadFailed());
    int failures = 0;
    // Added after Load, so that first failure is not counted and the two SaveNow calls below give
    // exactly 2.
    store->SaveFailed.Add([&] { ++failures; });
    store->MarkDirty();
    EXPECT_FALSE(store->SaveNow());
    EXPECT_FALSE(store->SaveNow());
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(store->IsDirty());
    service->failSaves = false;
    EXPECT_TRUE(store->SaveNow());
    EXPECT_FALSE(store->SaveFailing());
    EXPECT_EQ(failures, 2);
}

TEST(PlayerDataStore, MissingServicesAreArgumentErrors)
{
    auto clock = std::make_shared<Core::ManualClock>(Noon);
    auto service = std::make_shared<RecordingSaveService>();
    EXPECT_THROW(PlayerDataStore::Load(nullptr, clock, 0), ArgumentNullError);
    EXPECT_THROW(PlayerDataStore::Load(service, nullptr, 0), ArgumentNullError);
    // Written out instead of EXPECT_THROW because the parameter name has to be read from the
    // caught error.
    try {
        PlayerDataStore(service, nullptr, PlayerData{}, SaveLoadStatus::Loaded);
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "clock");
    }
}

} // namespace
} // namespace Brimwell::Save
