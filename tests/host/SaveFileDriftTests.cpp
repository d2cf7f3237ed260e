// A save whose every copy carries the same bad field, read through the real file service and JSON
// payload on a temporary folder. Refusing such a copy would leave nothing to fall back on, so this
// is where a strict reader would reset the player.
#include "game/clock/ManualClock.h"
#include "game/save/FileSaveService.h"
#include "game/save/PlayerDataStore.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Brimwell::Save {
namespace {

class SaveFileDriftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-drift-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string SavePath() const { return dir + "/brimwell_save.dat"; }

    std::shared_ptr<FileSaveService> Service() const
    {
        auto service = std::make_shared<FileSaveService>(
            SavePath(), std::make_shared<Runtime::JsonPlayerDataSerializer>(), std::make_shared<Runtime::SaveFileSystem>());
        service->Log = [this](const std::string& message) { log += message + "\n"; };
        return service;
    }

    static void WriteFile(const std::string& path, const std::string& contents)
    {
        std::ofstream(path, std::ios::binary) << contents;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ostringstream out;
        out << std::ifstream(path, std::ios::binary).rdbuf();
        return out.str();
    }

    // A player well into the game, whose coins and play time were stored as values this build cannot
    // take: a text where the balance belongs and a time beyond any double.
    static std::string DriftedPayload()
    {
        PlayerData d;
        d.coins = 4'200;
        d.highestUnlockedStage = 37;
        d.stages = {{1, 3, 12, 2, true, true}, {36, 2, 40, 1, false, true}};
        d.ownedCosmetics = {"bg_classic", "bottle_crystal"};
        d.streak = {9000, 6, 11};
        d.statistics.stagesCompleted = 36;
        d.statistics.playSeconds = 1.0; // replaced below
        d.createdUtcTicks = 638'400'000'000'000'000LL;
        std::string text = Runtime::JsonPlayerDataSerializer().Serialize(d);
        const auto swap = [&text](const std::string& from, const std::string& to) {
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        swap("\"coins\":4200", "\"coins\":\"4200\"");
        swap("\"playSeconds\":1.0", "\"playSeconds\":1e400");
        return text;
    }

    std::string dir;
    mutable std::string log;
};

TEST_F(SaveFileDriftTest, SameBadFieldInEveryCopyKeepsTheProgress)
{
    const std::string framed = FileSaveService::Frame(DriftedPayload());
    WriteFile(SavePath(), framed);
    WriteFile(SavePath() + ".bak", framed);

    SaveLoadStatus status = SaveLoadStatus::NewPlayer;
    const auto loaded = Service()->Load(status);

    EXPECT_EQ(status, SaveLoadStatus::Loaded);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->highestUnlockedStage, 37);
    ASSERT_EQ(loaded->stages.size(), 2u);
    EXPECT_EQ(loaded->stages[1], (StageProgress{36, 2, 40, 1, false, true}));
    EXPECT_EQ(loaded->ownedCosmetics, (std::vector<std::string>{"bg_classic", "bottle_crystal"}));
    EXPECT_EQ(loaded->streak, (StreakState{9000, 6, 11}));
    EXPECT_EQ(loaded->statistics.stagesCompleted, 36);
    EXPECT_EQ(loaded->createdUtcTicks, 638'400'000'000'000'000LL);
    // The values that could not be taken are refused, not guessed at.
    EXPECT_EQ(loaded->coins, 0);
    EXPECT_EQ(loaded->statistics.playSeconds, 0.0);
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".corrupt")) << "nothing was damaged";
    EXPECT_EQ(ReadFile(SavePath() + ".bak"), framed) << "the backup is left as it was";
    EXPECT_EQ(log, "");
}

TEST_F(SaveFileDriftTest, StoreWritesTheRecordBackWithoutTheBadValues)
{
    WriteFile(SavePath(), FileSaveService::Frame(DriftedPayload()));
    const auto clock = std::make_shared<Core::ManualClock>(Core::DateTime(2025, 6, 1, 12, 0, 0));

    auto store = PlayerDataStore::Load(Service(), clock, 250);
    ASSERT_EQ(store->LoadStatus(), SaveLoadStatus::Loaded);
    EXPECT_EQ(store->Data().highestUnlockedStage, 37);
    store->MarkDirty();
    ASSERT_TRUE(store->SaveNow());

    const std::string written = ReadFile(SavePath());
    const std::string payload = written.substr(written.find('\n') + 1);
    const auto json = nlohmann::json::parse(payload);
    EXPECT_EQ(json["coins"], 0);
    EXPECT_EQ(json["statistics"]["playSeconds"], 0.0);
    EXPECT_EQ(json["highestUnlockedStage"], 37);

    SaveLoadStatus status = SaveLoadStatus::NewPlayer;
    const auto again = Service()->Load(status);
    EXPECT_EQ(status, SaveLoadStatus::Loaded);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->stages, store->Data().stages);
}

} // namespace
} // namespace Brimwell::Save
