/*
 * Drives the file save service over the in-memory file system and checks which record survives
 * crashes, failed steps, damage and read errors. A save writes and flushes the temporary file,
 * drops the old backup, links the main file as the new one, renames the temporary file over the
 * main file and flushes the folder. A load takes the main file, or when that is damaged the
 * temporary file and then the backup, after copying damaged files aside. Most tests plan a fault,
 * run one operation, clear the faults and let a new service read what is left.
 */
#include "game/save/FileSaveService.h"

#include "FakeFileSystem.h"
#include "TestSerializer.h"
#include "core/Errors.h"
#include "game/clock/ManualClock.h"
#include "game/save/Crc32.h"
#include "game/save/MemorySaveService.h"
#include "game/save/PlayerDataStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Save {
namespace {

using Testing::FakeFileSystem;
using Testing::SimulatedCrash;
using Testing::TestSerializer;
using Testing::WithCoins;

const std::string Main = "/data/brimwell_save.dat";
// The side names are built from Main, which therefore has to be defined above them.
const std::string Tmp = Main + ".tmp";
const std::string Bak = Main + ".bak";
const std::string Corrupt = Main + ".corrupt";

// A sound file holding the given coins. For one digit it is 24 bytes: 8 of magic and space, 8 of
// checksum, a line break and 7 of payload. Tests that cut it short at 10, 12 or 14 bytes cut
// inside the checksum.
std::string Good(std::int64_t coins) { return FileSaveService::Frame("coins=" + std::to_string(coins)); }

struct Harness {
    std::shared_ptr<FakeFileSystem> files = std::make_shared<FakeFileSystem>();
    std::vector<std::string> log;

    // A new service over the same files and log acts like a restart of the game: whatever a
    // service remembers between saves is gone, and only the files carry over.
    std::unique_ptr<FileSaveService> Service(const std::string& path = Main)
    {
        auto service = std::make_unique<FileSaveService>(path, std::make_shared<TestSerializer>(), files);
        // The callback keeps a pointer to this harness, so the harness must outlive its services
        // and stay where it is.
        service->Log = [this](const std::string& message) { log.push_back(message); };
        return service;
    }

    bool Logged(const std::string& message) const
    {
        return std::find(log.begin(), log.end(), message) != log.end();
    }
};

struct Loaded {
    SaveLoadStatus status;
    std::optional<std::int64_t> coins;
};

// Not a plain read: it loads through a new service, and a load that recovers a record or finds
// damage writes files. Calling it twice in a row can therefore give two different statuses.
Loaded LoadFrom(Harness& h, const std::string& path = Main)
{
    SaveLoadStatus status = SaveLoadStatus::NewPlayer;
    const auto record = h.Service(path)->Load(status);
    return Loaded{status, record ? std::optional<std::int64_t>(record->coins) : std::nullopt};
}

TEST(FileSaveService, WritesTheFrameAndKeepsThePreviousFileAsBackup)
{
    Harness h;
    auto service = h.Service();
    ASSERT_TRUE(service->Save(WithCoins(5)));
    // Spelled out by hand once, because Good uses the service's own Frame and could not show a
    // change in the format.
    EXPECT_EQ(h.files->Contents(Main), "BWSAVE1 " + Crc32::ToHex(Crc32::Compute("coins=5")) + "\ncoins=5");
    EXPECT_FALSE(h.files->Exists(Bak)) << "nothing to back up on the first save";
    ASSERT_TRUE(service->Save(WithCoins(6)));
    EXPECT_EQ(h.files->Contents(Main), Good(6));
    EXPECT_EQ(h.files->Contents(Bak), Good(5));
    EXPECT_FALSE(h.files->Exists(Tmp));

    const Loaded loaded = LoadFrom(h);
    EXPECT_EQ(loaded.status, SaveLoadStatus::Loaded);
    EXPECT_EQ(loaded.coins, 6);
    EXPECT_TRUE(h.log.empty());
}

TEST(FileSaveService, NoFileMeansANewPlayer)
{
    Harness h;
    const Loaded loaded = LoadFrom(h);
    EXPECT_EQ(loaded.status, SaveLoadStatus::NewPlayer);
    EXPECT_FALSE(loaded.coins.has_value());
    EXPECT_TRUE(h.log.empty());
}

TEST(FileSaveService, WorksWhereTheFileSystemHasNoHardLinks)
{
    Harness h;
    // The link step now fails with NotSupported. The second save must get the old record into the
    // backup in another way and still succeed.
    h.files->SetLinkSupported(false);
    auto service = h.Service();
    ASSERT_TRUE(service->Save(WithCoins(1)));
    ASSERT_TRUE(service->Save(WithCoins(2)));
    EXPECT_EQ(h.files->Contents(Main), Good(2));
    EXPECT_EQ(h.files->Contents(Bak), Good(1));
}

// The program dies before each step of a save (or half-way through a write), with or without a power
// cut that keeps any prefix of the unflushed folder changes. Every load afterwards finds the last
// committed record or the one being saved, and the game can carry on saving.
TEST(FileSaveService, EveryCrashPointLeavesAReadableRecord)
{
    // A trial run without faults finds out how many steps a save takes when a main file and a
    // backup already exist; the loops below then stop the same save at each of them.
    Harness probe;
    ASSERT_TRUE(probe.Service()->Save(WithCoins(1)));
    ASSERT_TRUE(probe.Service()->Save(WithCoins(2)));
    probe.files->ClearFaults();
    ASSERT_TRUE(probe.Service()->Save(WithCoins(3)));
    const std::size_t steps = probe.files->StepsSinceClear();
    // ClearFaults restarts the step count but not the log, so the names of this save are the last
    // entries.
    const std::vector<std::string> stepNames(probe.files->StepLog().end() - static_cast<std::ptrdiff_t>(steps),
                                             probe.files->StepLog().end());
    // Fixes the order of the save as well as its length. A step added to the save has to be added
    // here, after checking that a crash before it is harmless.
    ASSERT_EQ(steps, 6u) << "write, flush, drop old backup, link, rename, flush folder";

    int scenarios = 0;
    for (const bool linkSupported : {true, false}) {
        for (std::size_t step = 0; step < steps; ++step) {
            for (const auto fault : {FakeFileSystem::Fault::Crash, FakeFileSystem::Fault::PartialCrash}) {
                // A half-done write means nothing for the other steps: the fake would run them as
                // usual, no crash would be thrown and the check below would fail.
                if (fault == FakeFileSystem::Fault::PartialCrash && !stepNames[step].starts_with("write")) {
                    continue;
                }
                Harness h;
                h.files->SetLinkSupported(linkSupported);
                // Two saves first, so the interrupted one finds record 2 in the main file and
                // record 1 in the backup.
                ASSERT_TRUE(h.Service()->Save(WithCoins(1)));
                ASSERT_TRUE(h.Service()->Save(WithCoins(2)));
                h.files->ClearFaults();
                h.files->FailAt(step, fault);
                EXPECT_THROW(h.Service()->Save(WithCoins(3)), SimulatedCrash);
                // Removes the used fault so it cannot hit the loads below. The unflushed name
                // changes stay queued.
                h.files->ClearFaults();

                // kept == pending + 1 stands for a process crash: storage keeps everything.
                const std::size_t pending = h.files->PendingNameChanges();
                // A crash before the folder flush, for example, leaves four changes: temporary
                // file created, old backup dropped, backup linked, temporary file renamed. Values
                // 0 to 4 are then power cuts and 5 leaves everything in place.
                for (std::size_t kept = 0; kept <= pending + 1; ++kept) {
                    SCOPED_TRACE("step " + std::to_string(step) + " (" + stepNames[step] + "), fault " +
                                 std::to_string(static_cast<int>(fault)) + ", links " +
                                 std::to_string(linkSupported) + ", kept name changes " + std::to_string(kept));
                    // Works on a copy of the fake itself, not of the pointer, because the power
                    // cut, the load and the save all change the files and the next value needs the
                    // state at the crash.
                    Harness after;
                    *after.files = *h.files;
                    if (kept <= pending) {
                        after.files->PowerLoss(kept);
                    }
                    auto service = after.Service();
                    SaveLoadStatus status = SaveLoadStatus::NewPlayer;
                    const auto record = service->Load(status);
                    ASSERT_TRUE(record.has_value());
                    // Record 1 is not accepted: the old backup is dropped only after record 3 has
                    // been flushed in the temporary file, and record 2 is still under the main
                    // name.
                    EXPECT_TRUE(record->coins == 2 || record->coins == 3) << record->coins;
                    EXPECT_TRUE(status == SaveLoadStatus::Loaded || status == SaveLoadStatus::RecoveredFromBackup);

                    ASSERT_TRUE(service->Save(WithCoins(4)));
                    EXPECT_EQ(LoadFrom(after).coins, 4);
                    EXPECT_EQ(LoadFrom(after).status, SaveLoadStatus::Loaded);
                    ++scenarios;
                }
            }
        }
    }
    // The pass with links yields 26 scenarios, so the bound also fails when the pass without links
    // is skipped.
    EXPECT_GT(scenarios, 40);
}

// A crash while recovering (during the quarantine copy or the save that follows it) must not cost the
// good backup either.
TEST(FileSaveService, ACrashDuringRecoveryKeepsTheBackup)
{
    // Ends after six of the eight checksum digits.
    const std::string damaged = Good(9).substr(0, 14);
    // A number beyond the last step of the recovery never fires. The load then finishes, so the
    // crash is only traced and not required.
    for (std::size_t step = 0; step < 8; ++step) {
        Harness h;
        h.files->Put(Main, damaged);
        h.files->Put(Bak, Good(5));
        h.files->ClearFaults();
        h.files->FailAt(step, FakeFileSystem::Fault::Crash);
        bool crashed = false;
        try {
            SaveLoadStatus status{};
            h.Service()->Load(status);
        } catch (const SimulatedCrash&) {
            crashed = true;
        }
        // Also drops a fault that was not reached; the copies made below would otherwise carry it
        // into their own load.
        h.files->ClearFaults();
        const std::size_t pending = h.files->PendingNameChanges();
        for (std::size_t kept = 0; kept <= pending + 1; ++kept) {
            SCOPED_TRACE("step " + std::to_string(step) + ", crashed " + std::to_string(crashed) + ", kept " +
                         std::to_string(kept));
            Harness after;
            *after.files = *h.files;
            if (kept <= pending) {
                after.files->PowerLoss(kept);
            }
            const Loaded loaded = LoadFrom(after);
            EXPECT_EQ(loaded.coins, 5);
            EXPECT_NE(loaded.status, SaveLoadStatus::ResetAfterCorruption);
            // The save that ends the recovery must not do its usual step of turning the main file
            // into the backup, since the main file is the damaged one.
            EXPECT_EQ(after.files->Contents(Bak), Good(5));
        }
    }
}

TEST(FileSaveService, AFailedStepReportsFailureAndKeepsTheLastRecord)
{
    Harness probe;
    ASSERT_TRUE(probe.Service()->Save(WithCoins(1)));
    ASSERT_TRUE(probe.Service()->Save(WithCoins(2)));
    probe.files->ClearFaults();
    ASSERT_TRUE(probe.Service()->Save(WithCoins(3)));
    const std::size_t steps = probe.files->StepsSinceClear();

    for (std::size_t step = 0; step < steps; ++step) {
        for (const auto fault : {FakeFileSystem::Fault::Error, FakeFileSystem::Fault::DiskFull}) {
            SCOPED_TRACE("step " + std::to_string(step) + " fault " + std::to_string(static_cast<int>(fault)));
            Harness h;
            ASSERT_TRUE(h.Service()->Save(WithCoins(1)));
            ASSERT_TRUE(h.Service()->Save(WithCoins(2)));
            h.files->ClearFaults();
            h.files->FailAt(step, fault);
            // On a later step this fault would do nothing and the save would succeed, so those
            // pairs are left out.
            if (fault == FakeFileSystem::Fault::DiskFull && step != 0) {
                continue; // only the data write can run out of space
            }
            // A failure in any of the steps makes the whole save report failure, even the flush of
            // the folder after the new file is already in place.
            EXPECT_FALSE(h.Service()->Save(WithCoins(3)));
            ASSERT_FALSE(h.log.empty());
            EXPECT_TRUE(h.log.back().starts_with("Save failed: ")) << h.log.back();
            if (fault == FakeFileSystem::Fault::DiskFull) {
                EXPECT_EQ(h.log.back(), "Save failed: No space left on device");
            }
            h.files->ClearFaults();
            ASSERT_TRUE(h.files->Exists(Main)) << "the main file is never missing";
            const Loaded loaded = LoadFrom(h);
            // Record 3 is possible although the save reported failure: when only the folder flush
            // fails, the rename has already put it under the main name.
            EXPECT_TRUE(loaded.coins == 2 || loaded.coins == 3);
            EXPECT_NE(loaded.status, SaveLoadStatus::ResetAfterCorruption);
        }
    }
}

// Full or read-only storage fails every attempt alike; the log says so once per change of reason, and
// again after saving has worked in between.
TEST(FileSaveService, ASaveThatKeepsFailingIsLoggedOncePerNewReason)
{
    Harness h;
    // One service serves the whole test, because the reason logged last has to carry over from one
    // save to the next.
    auto service = h.Service();
    ASSERT_TRUE(service->Save(WithCoins(1)));
    const auto failures = [&] {
        return std::count_if(h.log.begin(), h.log.end(), [](const std::string& line) { return line.starts_with("Save failed: "); });
    };
    h.files->FailWritesTo(Tmp);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(service->Save(WithCoins(2)));
    EXPECT_EQ(failures(), 1);
    h.files->ClearFaults();
    // Replaces the input/output error with a full disk at the first write. The changed reason is
    // logged although no save has worked in between.
    h.files->FailAt(0, FakeFileSystem::Fault::DiskFull);
    EXPECT_FALSE(service->Save(WithCoins(2)));
    EXPECT_EQ(failures(), 2);
    EXPECT_EQ(h.log.back(), "Save failed: No space left on device");
    h.files->ClearFaults();
    // A save that works ends the run of failures, so the same input/output error as at the start
    // is logged once more.
    ASSERT_TRUE(service->Save(WithCoins(3)));
    h.files->FailWritesTo(Tmp);
    EXPECT_FALSE(service->Save(WithCoins(4)));
    EXPECT_EQ(failures(), 3) << "a new run of failures is said again";
}

struct Damage {
    const char* what;
    // A string object and not a character pointer, since some entries contain zero bytes or are
    // empty.
    std::string bytes;
};

// Starts from a sound file and spoils one thing per entry, so that an entry tests one particular
// check of the reader.
std::vector<Damage> DamagedFiles()
{
    const std::string good = Good(9);
    std::string changed = good;
    // Changes the payload from coins=9 to coins=8, still a valid record, so only the checksum can
    // give it away.
    changed.back() = '8';
    // A record whose checksum has hex letters, so upper case changes it.
    std::int64_t lettered = 9;
    // A checksum made of digits alone would look the same in upper case, and the entry would be a
    // sound file. The loop looks for the first coin count whose checksum contains a letter.
    while (Crc32::ToHex(Crc32::Compute("coins=" + std::to_string(lettered))).find_first_of("abcdef") ==
           std::string::npos) {
        ++lettered;
    }
    std::string upper = Good(lettered);
    // The checksum takes up positions 8 to 15, right after the seven characters of magic and one
    // space.
    for (std::size_t i = 8; i < 16; ++i) {
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    }
    std::string noLineBreak = good;
    noLineBreak.erase(noLineBreak.find('\n'), 1);
    std::string twoSpaces = good;
    // Adds a second space at position 7, which moves the checksum one place to the right.
    twoSpaces.insert(7, " ");
    // The blank and the refused payload carry a correct checksum, so they get past the header and
    // must be caught later. The oversized entry starts with a whole valid record, so that a reader
    // which cut it at the limit would be tempted to accept it.
    return {
        {"one character changed", changed},
        {"upper-case hex", upper},
        {"two spaces in the header", twoSpaces},
        {"truncated", good.substr(0, good.size() - 3)},
        {"truncated inside the header", good.substr(0, 10)},
        {"zero-filled", std::string(good.size(), '\0')},
        {"no line break", noLineBreak},
        {"blank payload", FileSaveService::Frame("  \n ")},
        {"payload the serializer refuses", FileSaveService::Frame("garbage")},
        {"empty file", ""},
        {"other magic", "BWSAVE2" + good.substr(7)},
        {"larger than the cap", Good(9) + std::string(FileSaveService::MaxFileBytes, ' ')},
    };
}

TEST(FileSaveService, DamagedMainFileIsKeptAndTheBestSideFileWins)
{
    enum class Side { None, Good, Bad };
    const std::string badSide = std::string(20, '\0');
    // Twelve kinds of damage with three states for each of the two side files give 108
    // combinations.
    for (const auto& damage : DamagedFiles()) {
        for (const Side tmp : {Side::None, Side::Good, Side::Bad}) {
            for (const Side bak : {Side::None, Side::Good, Side::Bad}) {
                SCOPED_TRACE(std::string(damage.what) + ", tmp " + std::to_string(static_cast<int>(tmp)) + ", bak " +
                             std::to_string(static_cast<int>(bak)));
                Harness h;
                h.files->Put(Main, damage.bytes);
                if (tmp != Side::None) {
                    // The coins differ by place, 7 here, 5 in the backup and 9 in the damaged main
                    // file, so the loaded number tells where the record came from.
                    h.files->Put(Tmp, tmp == Side::Good ? Good(7) : badSide);
                }
                if (bak != Side::None) {
                    h.files->Put(Bak, bak == Side::Good ? Good(5) : badSide);
                }

                const Loaded loaded = LoadFrom(h);
                // The copy must match byte for byte, also for the file that is larger than a load
                // accepts.
                EXPECT_EQ(h.files->Contents(Corrupt), damage.bytes);
                EXPECT_TRUE(h.Logged("Save file was damaged; kept a copy at brimwell_save.dat.corrupt."));
                if (tmp == Side::Good || bak == Side::Good) {
                    EXPECT_EQ(loaded.status, SaveLoadStatus::RecoveredFromBackup);
                    // The temporary file wins when both are sound, because a save writes it first
                    // and it can hold a newer record than the backup.
                    EXPECT_EQ(loaded.coins, tmp == Side::Good ? 7 : 5);
                    EXPECT_TRUE(h.Logged(tmp == Side::Good ? "Save recovered from brimwell_save.dat.tmp."
                                                           : "Save recovered from brimwell_save.dat.bak."));
                    // The recovered record was written back as the main file...
                    EXPECT_EQ(LoadFrom(h).status, SaveLoadStatus::Loaded);
                    EXPECT_EQ(LoadFrom(h).coins, loaded.coins);
                } else {
                    // With nothing sound left the result is a reset and not a new player, so the
                    // caller can tell lost progress from a first start.
                    EXPECT_EQ(loaded.status, SaveLoadStatus::ResetAfterCorruption);
                    EXPECT_FALSE(loaded.coins.has_value());
                }
                // ...and a good backup is still the good backup, not the damaged main file.
                if (bak == Side::Good) {
                    EXPECT_EQ(h.files->Contents(Bak), Good(5));
                    // Opens the backup as if it were a main file, which shows that it can be
                    // loaded without any help from the others.
                    EXPECT_EQ(LoadFrom(h, Bak).coins, 5);
                }
            }
        }
    }
}

TEST(FileSaveService, DamagedSideFilesWithoutAMainFileAreAReset)
{
    Harness h;
    h.files->Put(Bak, "BWSAVE1 00000000\ncoins=1");
    // A damaged backup proves that somebody has played before, so this must not be reported as a
    // new player.
    EXPECT_EQ(LoadFrom(h).status, SaveLoadStatus::ResetAfterCorruption);
    EXPECT_FALSE(h.files->Exists(Corrupt)) << "there was no main file to copy";
    EXPECT_TRUE(h.files->Exists(Bak + ".corrupt"));

    Harness tmpOnly;
    // The state after the very first save was stopped between flushing the temporary file and
    // renaming it. The flushed record counts and is put in place as the main file.
    tmpOnly.files->Put(Tmp, Good(3));
    const Loaded loaded = LoadFrom(tmpOnly);
    EXPECT_EQ(loaded.status, SaveLoadStatus::RecoveredFromBackup);
    EXPECT_EQ(loaded.coins, 3);
    EXPECT_EQ(tmpOnly.files->Contents(Main), Good(3));
}

TEST(FileSaveService, AfterAResetTheFirstSaveLeavesTheBackupAlone)
{
    Harness h;
    const std::string damagedMain = Good(9).substr(0, 12);
    const std::string damagedBak = "BWSAVE1 12345678\ncoins=4";
    h.files->Put(Main, damagedMain);
    h.files->Put(Bak, damagedBak);
    // Starts through the store, which answers a reset with a fresh record of 200 coins and saves
    // it at once; the checks below find it on disk without a save by the test.
    auto store = PlayerDataStore::Load(std::shared_ptr<ISaveService>(h.Service()),
                                       std::make_shared<Core::ManualClock>(Core::DateTime(2024, 1, 1)), 200);
    EXPECT_EQ(store->LoadStatus(), SaveLoadStatus::ResetAfterCorruption);
    EXPECT_EQ(store->Data().coins, 200);
    EXPECT_EQ(h.files->Contents(Main), Good(200));
    // Neither the damaged main file nor the fresh record may take the place of the old backup,
    // even though that is damaged too.
    EXPECT_EQ(h.files->Contents(Bak), damagedBak);
    EXPECT_EQ(h.files->Contents(Corrupt), damagedMain);

    // Once the main file is sound again, saving keeps backups as usual.
    store->Data().coins = 201;
    ASSERT_TRUE(store->SaveNow());
    EXPECT_EQ(h.files->Contents(Bak), Good(200));
}

// A read that fails is not damage. With good main and backup files and reads failing n times, the
// session plays on a fresh record that is never written; the stored record comes back as soon as reads
// work, and until then nothing is reset, quarantined or overwritten and the backup stays.
// A read error is not damage: nothing is quarantined, recovered over or reset. The player plays on
// the backup when it reads (on a fresh record when nothing does), nothing is written while the main
// file cannot be read, and once it reads again the record played on is saved, the main file's record
// becoming the backup.
TEST(FileSaveService, ReadErrorsPlayOnTheBackupAndLeaveEveryFileAsItIsUntilALoadSucceeds)
{
    constexpr int Always = -1;
    struct Case {
        int failingReads;
        bool backupReads;     // only the main file fails; otherwise every read does
        int reloadAfterSaves; // saves the session attempts before the load succeeds; -1: never
    };
    // Each load reads the main file twice before it gives up, so two failures cost the first load and
    // four the first retry as well.
    const Case cases[] = {{1, true, 0}, {2, true, 1}, {4, true, 2}, {Always, true, -1}, {Always, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("reads failing " + std::to_string(c.failingReads) + (c.backupReads ? ", backup reads" : ", none reads"));
        // New files for each case, with record 2 in the main file and record 1 in the backup, so
        // the coins show which of them is played on.
        Harness h;
        ASSERT_TRUE(h.Service()->Save(WithCoins(1)));
        ASSERT_TRUE(h.Service()->Save(WithCoins(2)));
        h.files->ClearFaults();
        const auto mainBefore = h.files->Contents(Main);
        const auto bakBefore = h.files->Contents(Bak);
        if (c.backupReads) {
            // The count of a single path fails a read only while it is above 0, so a negative
            // number would mean no failure here. A number that the test cannot use up stands for
            // always.
            h.files->FailReads(Main, c.failingReads == Always ? 1000000 : c.failingReads);
        } else {
            h.files->FailAllReads(c.failingReads);
        }

        auto clock = std::make_shared<Core::ManualClock>(Core::DateTime(2024, 1, 1));
        auto store = PlayerDataStore::Load(std::shared_ptr<ISaveService>(h.Service()), clock, 200);
        int reloads = 0;
        store->Reloaded.Add([&] { ++reloads; });
        // Follows what the player should hold: the starting record plus 10 for each round,
        // whatever happens to the files meanwhile.
        std::int64_t played = 0;
        std::optional<int> loadedAfter;
        if (!store->LoadFailed()) {
            loadedAfter = 0;
            EXPECT_EQ(store->Data().coins, 2);
            played = 2;
        } else {
            EXPECT_EQ(store->LoadStatus(), SaveLoadStatus::ReadFailed);
            EXPECT_TRUE(store->SaveFailing());
            EXPECT_EQ(store->PlaysOnBackup(), c.backupReads);
            // Record 1 comes from the backup. When nothing can be read it is the fresh record with
            // the 200 starting coins passed to the store.
            played = c.backupReads ? 1 : 200;
            EXPECT_EQ(store->Data().coins, played) << "the backup's record, or a fresh one when nothing reads";
        }
        // Six rounds go beyond the two that the slowest case needs. For two failing reads the
        // first load uses up both, round 1 reads the main file and saves 1 + 10 = 11, and the
        // later rounds end at 61.
        for (int round = 1; round <= 6; ++round) {
            store->Data().coins += 10;
            played += 10;
            store->MarkDirty();
            // The result is not checked here, since it depends on the case whether the main file
            // can be read in this round.
            store->SaveNow();
            if (!loadedAfter && !store->LoadFailed()) {
                loadedAfter = round;
                // Checked only in the round in which reading works again, because the next save
                // already moves the backup on.
                EXPECT_EQ(h.files->Contents(Bak), mainBefore) << "the main file's record is kept as the backup";
            }
            if (!loadedAfter) {
                EXPECT_EQ(h.files->Contents(Main), mainBefore);
                EXPECT_EQ(h.files->Contents(Bak), bakBefore);
            }
            EXPECT_FALSE(h.files->Exists(Corrupt));
            EXPECT_FALSE(h.files->Exists(Tmp));
            EXPECT_NE(store->LoadStatus(), SaveLoadStatus::ResetAfterCorruption);
            EXPECT_NE(store->LoadStatus(), SaveLoadStatus::RecoveredFromBackup);
        }
        EXPECT_EQ(reloads, 0) << "what the player played on is never swapped for the stored record";
        // In these cases reading never works, so after six rounds of changes both files must still
        // hold the bytes from before.
        if (c.reloadAfterSaves < 0) {
            EXPECT_FALSE(loadedAfter.has_value());
            EXPECT_TRUE(store->LoadFailed());
            EXPECT_EQ(h.files->Contents(Main), mainBefore) << "byte-identical after the session";
            EXPECT_EQ(h.files->Contents(Bak), bakBefore);
            EXPECT_EQ(std::count(h.log.begin(), h.log.end(), "Could not read brimwell_save.dat: Input/output error"), 1)
                << "logged once, not at every retry";
            EXPECT_EQ(h.Logged("Playing on the record of brimwell_save.dat.bak until then."), c.backupReads);
        } else {
            ASSERT_TRUE(loadedAfter.has_value());
            EXPECT_EQ(*loadedAfter, c.reloadAfterSaves);
            EXPECT_FALSE(store->SaveFailing());
            h.files->ClearFaults();
            const Loaded main = LoadFrom(h);
            EXPECT_EQ(main.status, SaveLoadStatus::Loaded);
            EXPECT_EQ(main.coins, played) << "the record played on, with every change since, is what is stored";
        }
    }
}

// Storage that has gone bad often fails the stat as well as the read, and a failed stat looks like no
// file at all: that must not make a new player who is then saved over the real one.
TEST(FileSaveService, FilesThatCannotEvenBeLookedUpAreNotMissingOnes)
{
    Harness h;
    ASSERT_TRUE(h.Service()->Save(WithCoins(1)));
    ASSERT_TRUE(h.Service()->Save(WithCoins(2)));
    const auto mainBefore = h.files->Contents(Main);
    const auto bakBefore = h.files->Contents(Bak);
    // Exists now answers false for files that are there. What is left to tell them apart is the
    // error of a read: an input/output error instead of not found.
    h.files->SetStatFailsWithReads(true);
    h.files->FailAllReads(-1);

    auto clock = std::make_shared<Core::ManualClock>(Core::DateTime(2024, 1, 1));
    auto store = PlayerDataStore::Load(std::shared_ptr<ISaveService>(h.Service()), clock, 200);
    EXPECT_TRUE(store->LoadFailed());
    for (int round = 0; round < 3; ++round) {
        store->Data().coins += 10;
        store->MarkDirty();
        // Writing itself would work, as no write fault is planned. The save is refused because the
        // files could not be read.
        EXPECT_FALSE(store->SaveNow());
    }
    EXPECT_EQ(h.files->Contents(Main), mainBefore);
    EXPECT_EQ(h.files->Contents(Bak), bakBefore);

    h.files->ClearFaults();
    // The first save after the fault tries the load again. The stat setting remains switched on
    // but has no effect without failing reads.
    store->SaveNow();
    EXPECT_FALSE(store->LoadFailed());
    // The stored record returns and the fresh one, by now at 230 coins, is given up. A record
    // played on from the backup is kept instead, as the test of read errors shows.
    EXPECT_EQ(store->Data().coins, 2);
}

TEST(FileSaveService, AnUnreadableSideFileStopsTheRecoveryThatWouldWriteOverIt)
{
    const std::string damaged = Good(9).substr(0, 12);
    Harness h;
    h.files->Put(Main, damaged);
    h.files->Put(Tmp, Good(7));
    h.files->Put(Bak, Good(5));
    // The temporary file cannot be read, so it is unknown whether it holds something newer than
    // the backup. A recovery from the backup would reuse that name and destroy it.
    h.files->FailReads(Tmp, 1000);
    auto service = h.Service();
    SaveLoadStatus status{};
    const auto record = service->Load(status);
    // The status stays a read failure although a record is returned: the backup may be played on,
    // but it does not count as recovered.
    EXPECT_EQ(status, SaveLoadStatus::ReadFailed);
    ASSERT_TRUE(record.has_value()) << "the backup still reads: it is played on";
    EXPECT_EQ(record->coins, 5);
    EXPECT_FALSE(service->Save(WithCoins(1)));
    EXPECT_EQ(h.files->Contents(Tmp), Good(7)) << "the newest record may be in the unread file";
    EXPECT_EQ(h.files->Contents(Bak), Good(5));
    EXPECT_EQ(h.files->Contents(Main), damaged);
    EXPECT_TRUE(h.Logged("Save skipped: the save files could not be read, so they are kept as they are."));

    h.files->ClearFaults();
    const Loaded loaded = LoadFrom(h);
    EXPECT_EQ(loaded.status, SaveLoadStatus::RecoveredFromBackup);
    // Once it can be read, the temporary file with record 7 is preferred, which is what writing
    // over it would have lost.
    EXPECT_EQ(loaded.coins, 7);
}

// Every copy kept of a damaged file is flushed, name and data, before anything else happens, and a
// damaged ".tmp" or ".bak" is kept too before a save reuses its name.
TEST(FileSaveService, DamagedFilesAreKeptAsideDurably)
{
    const std::string damagedMain = Good(9).substr(0, 12);
    const std::string damagedTmp = std::string(20, '\0');
    Harness h;
    h.files->Put(Main, damagedMain);
    h.files->Put(Tmp, damagedTmp);
    h.files->Put(Bak, Good(5));
    EXPECT_EQ(LoadFrom(h).coins, 5);
    // Drops every name and all data that were not flushed, so the copies found afterwards were
    // made durable during the load itself.
    h.files->PowerLoss(0);
    EXPECT_EQ(h.files->Contents(Corrupt), damagedMain);
    EXPECT_EQ(h.files->Contents(Tmp + ".corrupt"), damagedTmp);
    EXPECT_TRUE(h.Logged("Save file brimwell_save.dat.tmp was damaged; kept a copy at brimwell_save.dat.tmp.corrupt."));

    // A damaged backup beside a missing main file.
    Harness lone;
    lone.files->Put(Bak, "BWSAVE1 00000000\ncoins=1");
    EXPECT_EQ(LoadFrom(lone).status, SaveLoadStatus::ResetAfterCorruption);
    lone.files->PowerLoss(0);
    EXPECT_EQ(lone.files->Contents(Bak + ".corrupt"), "BWSAVE1 00000000\ncoins=1");
}

// Until the damaged main file has a copy, nothing replaces it, and the ".tmp" that may hold the
// newest record is not written again either.
TEST(FileSaveService, ADamagedMainFileWithoutACopyIsNotReplaced)
{
    const std::string damaged = Good(9).substr(0, 12);
    for (const bool newestInTmp : {false, true}) {
        SCOPED_TRACE(newestInTmp ? "recovered from .tmp" : "recovered from .bak");
        Harness h;
        h.files->Put(Main, damaged);
        if (newestInTmp) {
            h.files->Put(Tmp, Good(7));
        }
        h.files->Put(Bak, Good(5));
        // Fails the copy of the damaged main file while the other writes would still work.
        h.files->FailWritesTo(Corrupt);
        auto service = h.Service();
        SaveLoadStatus status{};
        const auto record = service->Load(status);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->coins, newestInTmp ? 7 : 5);
        // The player still gets the recovered record. What the missing copy holds back is the
        // replacement of the main file, not the load.
        EXPECT_EQ(status, SaveLoadStatus::RecoveredFromBackup);
        EXPECT_TRUE(h.Logged("Could not keep damaged save: Input/output error"));
        EXPECT_EQ(h.files->Contents(Main), damaged);

        // The save is refused because replacing the main file would destroy the one remaining copy
        // of the damaged data.
        EXPECT_FALSE(service->Save(WithCoins(8)));
        EXPECT_EQ(h.files->Contents(Main), damaged);
        EXPECT_EQ(h.files->Contents(Bak), Good(5));
        if (newestInTmp) {
            EXPECT_EQ(h.files->Contents(Tmp), Good(7));
        }

        // Once the copy can be written, the next save completes the recovery.
        h.files->ClearFaults();
        // Uses the same service, which must remember that the copy is still owed and make it
        // before it writes the new record.
        ASSERT_TRUE(service->Save(WithCoins(8)));
        EXPECT_EQ(h.files->Contents(Corrupt), damaged);
        EXPECT_EQ(h.files->Contents(Main), Good(8));
        // A record recovered from the temporary file goes into the main file first and so becomes
        // the backup when record 8 replaces it. One recovered from the backup simply stays there.
        EXPECT_EQ(h.files->Contents(Bak), newestInTmp ? Good(7) : Good(5));
    }
}

// The recovery from ".tmp" is killed before each of its file calls (or tears its write), with or
// without a power cut keeping any prefix of the unflushed name changes: the newest record, which
// lives only in ".tmp", always loads afterwards.
TEST(FileSaveService, EveryCrashPointOfTheRecoveryFromTheTemporaryFileKeepsTheNewestRecord)
{
    const std::string damaged = Good(9).substr(0, 12);
    // Put takes no step and leaves nothing unflushed, so step 0 is the first file call of the
    // recovery and the pending changes are those of the recovery alone.
    const auto prepare = [&](Harness& h) {
        h.files->Put(Main, damaged);
        h.files->Put(Tmp, Good(3));
        h.files->Put(Bak, Good(2));
        h.files->ClearFaults();
    };
    Harness probe;
    prepare(probe);
    // Runs the recovery once without a fault and has to stay ahead of the step count, which is
    // read from this run.
    EXPECT_EQ(LoadFrom(probe).coins, 3);
    const std::size_t steps = probe.files->StepsSinceClear();
    const std::vector<std::string> stepNames(probe.files->StepLog().end() - static_cast<std::ptrdiff_t>(steps),
                                             probe.files->StepLog().end());
    ASSERT_GE(steps, 4u);

    int scenarios = 0;
    for (std::size_t step = 0; step < steps; ++step) {
        for (const auto fault : {FakeFileSystem::Fault::Crash, FakeFileSystem::Fault::PartialCrash}) {
            if (fault == FakeFileSystem::Fault::PartialCrash && !stepNames[step].starts_with("write")) {
                continue;
            }
            Harness h;
            prepare(h);
            h.files->FailAt(step, fault);
            // The crash type is not a standard exception, so it passes through the handlers for
            // those inside the service and reaches this check.
            EXPECT_THROW(LoadFrom(h), SimulatedCrash);
            h.files->ClearFaults();
            const std::size_t pending = h.files->PendingNameChanges();
            for (std::size_t kept = 0; kept <= pending + 1; ++kept) {
                SCOPED_TRACE("step " + std::to_string(step) + " (" + stepNames[step] + "), fault " +
                             std::to_string(static_cast<int>(fault)) + ", kept name changes " + std::to_string(kept));
                Harness after;
                *after.files = *h.files;
                if (kept <= pending) {
                    after.files->PowerLoss(kept);
                }
                auto service = after.Service();
                SaveLoadStatus status{};
                const auto record = service->Load(status);
                ASSERT_TRUE(record.has_value());
                // Stricter than the test of an ordinary save: falling back to record 2 of the
                // backup would mean that the newest record was lost.
                EXPECT_EQ(record->coins, 3);
                ASSERT_TRUE(service->Save(WithCoins(4)));
                EXPECT_EQ(LoadFrom(after).coins, 4);
                ++scenarios;
            }
        }
    }
    EXPECT_GE(scenarios, 10);
}

TEST(FileSaveService, LogsWhyACopyCouldNotBeRead)
{
    Harness h;
    // The frame and its checksum are correct, so the serializer is the part that refuses the
    // payload, and its message is what gets logged.
    h.files->Put(Main, FileSaveService::Frame("garbage"));
    h.files->Put(Bak, Good(5));
    LoadFrom(h);
    EXPECT_TRUE(h.Logged("Could not read brimwell_save.dat: Not a test record."));
    // Header and checksum mismatches are expected damage and are not reported one by one.
    Harness quiet;
    quiet.files->Put(Main, "BWSAVE1 00000000\ncoins=1");
    LoadFrom(quiet);
    // Compares the whole log, so an extra line about the checksum would fail the test.
    EXPECT_EQ(quiet.log, (std::vector<std::string>{"Save file was damaged; kept a copy at brimwell_save.dat.corrupt."}));
}

TEST(FileSaveService, DeleteRemovesAllButTheDamagedCopy)
{
    Harness h;
    for (const auto& path : {Main, Tmp, Bak, Corrupt}) {
        h.files->Put(path, Good(1));
    }
    // Fails the first removal, that of the main file. The backup and the temporary file must still
    // be removed, and only the failed one is logged.
    h.files->FailAt(0, FakeFileSystem::Fault::Error);
    h.Service()->Delete();
    EXPECT_EQ(h.log, (std::vector<std::string>{"Could not delete " + Main + ": Input/output error"}));
    EXPECT_TRUE(h.files->Exists(Main));
    EXPECT_FALSE(h.files->Exists(Bak));
    EXPECT_FALSE(h.files->Exists(Tmp));
    EXPECT_TRUE(h.files->Exists(Corrupt));
}

TEST(FileSaveService, ConstructorRefusesMissingParts)
{
    auto serializer = std::make_shared<TestSerializer>();
    auto files = std::make_shared<FakeFileSystem>();
    try {
        FileSaveService("", serializer, files);
        FAIL();
    } catch (const ArgumentError& e) {
        // The full text includes the parameter name, which the error type adds on a line of its
        // own.
        EXPECT_EQ(std::string(e.what()), "A save path is required.\nParameter name: path");
    }
    EXPECT_THROW(FileSaveService(Main, nullptr, files), ArgumentNullError);
    EXPECT_THROW(FileSaveService(Main, serializer, nullptr), ArgumentNullError);

    const FileSaveService service(Main, serializer, files);
    EXPECT_EQ(service.FilePath(), Main);
    EXPECT_EQ(service.BackupPath(), Main + ".bak");
    EXPECT_EQ(service.TempPath(), Main + ".tmp");
    EXPECT_EQ(service.CorruptPath(), Main + ".corrupt");
}

TEST(MemorySaveService, KeepsTheLastTextAndCountsSaves)
{
    MemorySaveService service(std::make_shared<TestSerializer>());
    // Starts with another status than the expected one, so the check proves that the load sets it.
    SaveLoadStatus status = SaveLoadStatus::Loaded;
    EXPECT_FALSE(service.Load(status).has_value());
    EXPECT_EQ(status, SaveLoadStatus::NewPlayer);

    EXPECT_TRUE(service.Save(WithCoins(3)));
    EXPECT_TRUE(service.Save(WithCoins(4)));
    EXPECT_EQ(service.SaveCount(), 2);
    // The memory service keeps the serializer's plain text, without the header and checksum of the
    // file format.
    EXPECT_EQ(service.Stored(), "coins=4");
    EXPECT_EQ(service.Load(status)->coins, 4);
    EXPECT_EQ(status, SaveLoadStatus::Loaded);

    service.Delete();
    // After deleting, the load again reports a new player, just as before the first save.
    EXPECT_FALSE(service.Load(status).has_value());
    EXPECT_EQ(status, SaveLoadStatus::NewPlayer);
    EXPECT_THROW(MemorySaveService(nullptr), ArgumentNullError);
}

} // namespace
} // namespace Brimwell::Save
