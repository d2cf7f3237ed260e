// The game on storage that refuses its saves, or cannot read them, for 300 frames (five seconds) as
// the host runs it: a few attempts and log lines rather than one of each a frame, saves still tried
// at once on pause and quit, and, under a read error, play on the backup that is saved once the
// storage works again.
#include "engine/core/Log.h"
#include "game/GameServices.h"
#include "game/save/FileSaveService.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Brimwell::Runtime {
namespace {

// The device's files, with every write refused the way full or read-only storage refuses it; counts
// the attempts.
class RefusingFileSystem final : public Save::IFileSystem {
public:
    explicit RefusingFileSystem(std::string reason) : reason_(std::move(reason)) {}

    // Counts refused file operations, not saves: a save that tried two of them would add two. The
    // test therefore compares ranges and increases.
    int writes = 0;

    bool Exists(const std::string& path) const override { return real_.Exists(path); }
    // Reading goes to the real files, so loading in the empty folder finds no save and the game
    // starts as for a new player.
    Save::FileResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents) override
    {
        return real_.ReadAll(path, maxBytes, contents);
    }
    Save::FileResult WriteAll(const std::string&, std::string_view, bool) override { return Refuse(); }
    Save::FileResult Copy(const std::string&, const std::string&, bool) override { return Refuse(); }
    Save::FileResult Link(const std::string&, const std::string&) override { return Refuse(); }
    Save::FileResult Rename(const std::string&, const std::string&) override { return Refuse(); }
    Save::FileResult Remove(const std::string&) override { return Refuse(); }
    // Folder operations also go through, which leaves the refusals to the calls that would create,
    // change or remove a file.
    Save::FileResult CreateDirectories(const std::string& directory) override { return real_.CreateDirectories(directory); }
    Save::FileResult SyncDirectory(const std::string& directory) override { return real_.SyncDirectory(directory); }

private:
    // The five refused operations share this, so they are counted alike and fail with the same
    // reason. That text must reach the log line the test looks for.
    Save::FileResult Refuse()
    {
        ++writes;
        return Save::FileResult::Failure(Save::FileError::Failed, reason_);
    }

    SaveFileSystem real_;
    std::string reason_;
};

// Counts the reads of one file on the device's files.
class CountingFileSystem final : public Save::IFileSystem {
public:
    explicit CountingFileSystem(std::string watched) : watched_(std::move(watched)) {}

    int reads = 0;

    bool Exists(const std::string& path) const override { return real_.Exists(path); }
    Save::FileResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents) override
    {
        // Only the exact path counts. Reads of the ".bak" file next to it go through uncounted.
        if (path == watched_) ++reads;
        return real_.ReadAll(path, maxBytes, contents);
    }
    Save::FileResult WriteAll(const std::string& path, std::string_view contents, bool durable) override
    {
        return real_.WriteAll(path, contents, durable);
    }
    Save::FileResult Copy(const std::string& from, const std::string& to, bool durable) override
    {
        return real_.Copy(from, to, durable);
    }
    Save::FileResult Link(const std::string& existing, const std::string& newPath) override
    {
        return real_.Link(existing, newPath);
    }
    Save::FileResult Rename(const std::string& from, const std::string& to) override { return real_.Rename(from, to); }
    Save::FileResult Remove(const std::string& path) override { return real_.Remove(path); }
    Save::FileResult CreateDirectories(const std::string& directory) override { return real_.CreateDirectories(directory); }
    Save::FileResult SyncDirectory(const std::string& directory) override { return real_.SyncDirectory(directory); }

private:
    SaveFileSystem real_;
    std::string watched_;
};

// Relies on the prefix that SaveOn puts before each message of the save service, and ignores lines
// logged by the rest of the game.
std::size_t SaveLines(const Engine::LogCapture& log)
{
    const auto entries = log.Entries();
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Engine::LogEntry& e) { return e.text.starts_with("[Save]"); }));
}

// Builds the real save service with the real JSON payload on the given files, so that only the
// storage is staged.
std::shared_ptr<Save::FileSaveService> SaveOn(const std::string& path, std::shared_ptr<Save::IFileSystem> files)
{
    auto save = std::make_shared<Save::FileSaveService>(path, std::make_shared<JsonPlayerDataSerializer>(), std::move(files));
    // Sends the service's messages to the engine log, where LogCapture can see them.
    save->Log = [](const std::string& message) { Engine::Log::Warning("[Save] " + message); };
    return save;
}

class SaveFailureTest : public Testing::HostTest {};

TEST_F(SaveFailureTest, StorageThatRefusesEveryWriteIsTriedAFewTimesNotEveryFrame)
{
    for (const char* reason : {"No space left on device", "Read-only file system"}) {
        SCOPED_TRACE(reason);
        auto files = std::make_shared<RefusingFileSystem>(reason);
        // Must be set before the first frame, because the host starts in that frame and not in
        // AddHost.
        GameBootstrap::SaveOverride = SaveOn(SavePath(), files);
        Engine::LogCapture log;
        AddHost();
        frames.Step();
        const auto services = GameBootstrap::Services();
        ASSERT_NE(services, nullptr);
        EXPECT_TRUE(services->Store().SaveFailing()) << "a new player whose first save failed";
        ASSERT_TRUE(services->Flow().StartStage(1, false));
        // Marks the record as changed, so that there is something to save during the frames that
        // follow.
        services->Store().MarkDirty();
        // One attempt per frame would give about 300 writes. The upper bound of 5 rules that out,
        // and the lower bound of 3 shows that the game does not give up after the start.
        frames.Step(300);
        // The first save and the boot's at start, then after 1 s, 2 s and 4 s of waiting.
        EXPECT_LE(files->writes, 5);
        EXPECT_GE(files->writes, 3);
        EXPECT_EQ(SaveLines(log), 1u) << "one line for one reason";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("[Save] Save failed: ") + reason));

        // The count is taken right before the pause and no frame runs in between, so an increase
        // can only come from the pause itself and not from a timed retry.
        int writes = files->writes;
        scene.DeliverAppPause(true);
        EXPECT_GT(files->writes, writes) << "going to the background tries at once";
        scene.DeliverAppPause(false);
        // Read again after the resume, so that the writes of the pause are not credited to
        // quitting.
        writes = files->writes;
        services->Store().MarkDirty();
        scene.DeliverAppQuit();
        EXPECT_GT(files->writes, writes) << "quitting tries at once";
        // No partial or temporary file may be left behind by the refused attempts.
        EXPECT_TRUE(FilesInDataFolder().empty());
        // TearDown runs only after both reasons, so this round's host has to go before the next
        // round adds its own.
        scene.DestroyAll();
    }
}

TEST_F(SaveFailureTest, UnderAReadErrorTheBackupIsPlayedOnAndSavedOnceTheStorageWorks)
{
    Save::PlayerData backup;
    backup.coins = 1234;
    backup.highestUnlockedStage = 4;
    // Takes the time from the test's clock, so the backup has a creation time that fits the clock
    // the host runs on.
    backup.createdUtcTicks = clock->UtcNow().Ticks();
    {
        std::ofstream out(SavePath() + ".bak", std::ios::binary);
        // Frame gives the payload the form the service expects on disk. The enclosing block closes
        // the stream, so the file is complete before the host reads it.
        out << Save::FileSaveService::Frame(JsonPlayerDataSerializer().Serialize(backup));
    }
    // A folder where the save file should be: every read of it fails, and it is no damage.
    std::filesystem::create_directory(SavePath());
    const auto readBak = [&] {
        std::ifstream in(SavePath() + ".bak", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Kept to show later that the backup, the only readable copy, has not changed by a single
    // byte.
    const std::string bakBefore = readBak();

    auto files = std::make_shared<CountingFileSystem>(SavePath());
    GameBootstrap::SaveOverride = SaveOn(SavePath(), files);
    Engine::LogCapture log;
    AddHost();
    frames.Step();
    const auto services = GameBootstrap::Services();
    ASSERT_NE(services, nullptr);
    Save::PlayerDataStore& store = services->Store();
    // The values below can only come from the backup, since the main file cannot be read: 1234
    // coins and stage 4, where a new record has 0 and 1.
    EXPECT_TRUE(store.PlaysOnBackup());
    EXPECT_EQ(services->Wallet().Balance(), 1234);
    EXPECT_EQ(services->Progression().HighestUnlockedStage(), 4);

    // Play on the backup, through 300 frames of failing autosaves.
    ASSERT_TRUE(services->Flow().StartStage(3, false));
    // Brings the balance to 1234 + 40 = 1274, which tells the record played on from the untouched
    // backup.
    services->Wallet().Add(40, "stage_complete");
    frames.Step(300);
    EXPECT_LE(files->reads, 12) << "the load is retried a few times, not every frame";
    EXPECT_LE(SaveLines(log), 4u);
    // The folder must still stand in the save's place: an unreadable file is not to be replaced,
    // nor set aside as ".corrupt", while its content is unknown.
    EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
    EXPECT_EQ(readBak(), bakBefore) << "nothing is written while the save cannot be read";
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt"));

    // The storage works again: the record played on is what is stored.
    std::filesystem::remove(SavePath());
    // Asks for the save directly instead of stepping frames until the next timed retry.
    EXPECT_TRUE(services->Flow().RetrySave());
    EXPECT_FALSE(store.SaveFailing());
    Save::SaveLoadStatus status{};
    // A new service on the plain file system reads the result, so the values come from the disk
    // and not from the running store's memory.
    const auto stored = Save::FileSaveService(SavePath(), std::make_shared<JsonPlayerDataSerializer>(),
                                              std::make_shared<SaveFileSystem>())
                            .Load(status);
    ASSERT_TRUE(stored.has_value());
    // Loaded means that the main file itself was read, without falling back on the backup.
    EXPECT_EQ(status, Save::SaveLoadStatus::Loaded);
    EXPECT_EQ(stored->coins, 1274);
    EXPECT_EQ(stored->highestUnlockedStage, 4);
    ASSERT_TRUE(stored->activeSession.has_value());
    EXPECT_EQ(stored->activeSession->stageId, 3);
}

}  // namespace
}  // namespace Brimwell::Runtime
