// Files made on one machine are read on another: a player's save moves with a phone's backup, and the
// stage database is generated on a desktop and shipped to phones of every processor. These tests read
// files made on x86-64 and committed, so on an ARM build (run under an emulator) they prove the bytes
// mean the same record there, and that writing that record again gives the same bytes.
#include "game/save/FileSaveService.h"
#include "host/JsonPlayerDataSerializer.h"
#include "host/SaveFileSystem.h"
#include "host/StageDatabaseJson.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Brimwell::Runtime {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
}

const std::string DataDir = std::string(BRIMWELL_SOURCE_DIR) + "/tests/host/data";

// A player well into the game, mid-stage, with the values that travel worst between machines: doubles
// that have no short decimal form, 64-bit tick counts, Persian text beside ASCII ids.
Save::PlayerData TravellingPlayer()
{
    Save::PlayerData d;
    d.coins = 9'007'199'254'740'993LL;  // beyond a double's exact integers
    d.highestUnlockedStage = 412;
    d.stages = {{1, 3, 12, 2, true, true}, {2, 2, 19, 1, false, true}, {411, 1, 77, 5, false, false}};
    d.ownedCosmetics = {"bg_classic", "bottle_crystal", "bg_نارنج"};
    d.selectedCosmetics = {{Cosmetics::CosmeticCategory::Background, "bg_classic"},
                           {Cosmetics::CosmeticCategory::Bottle, "bottle_crystal"}};
    d.newCosmetics = {"bg_نارنج"};
    d.dailyReward = {20'100, 3, 44};
    d.streak = {20'101, 6, 11};
    d.unlockedAchievements = {"first_pour", "ten_stages"};
    d.newAchievements = {"ten_stages"};
    d.settings = {false, true, false};
    d.statistics.stagesCompleted = 411;
    d.statistics.totalCompletions = 530;
    d.statistics.totalMoves = 40'321;
    d.statistics.coinsEarned = 123'456;
    d.statistics.coinsSpent = 65'432;
    d.statistics.playSeconds = 0.1 + 0.2;  // 0.30000000000000004
    d.adPacing = {2, 638'712'345'678'901'234LL};
    Save::SessionSnapshot session;
    session.stageId = 412;
    session.board = "AABB|CCDA|BDDC||";
    session.history = "0>3;1>4";
    session.moveCount = 2;
    session.freeUndosRemaining = 1;
    session.elapsedSeconds = 1.0 / 3.0;
    session.unlockedMask = 0x7FFF'FFFF'FFFF'FFFFLL;
    session.defusedMask = 5;
    session.hiddenLayers = "1,0,2";
    d.activeSession = session;
    d.seenMechanics = 0b1011;
    d.createdUtcTicks = 638'400'000'000'000'001LL;
    d.lastSavedUtcTicks = 638'712'345'678'901'235LL;
    return d;
}

class SaveFromAnotherMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-travel-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::shared_ptr<Save::FileSaveService> Service(const std::string& path) const
    {
        return std::make_shared<Save::FileSaveService>(path, std::make_shared<JsonPlayerDataSerializer>(),
                                                       std::make_shared<SaveFileSystem>());
    }

    std::string dir;
};

TEST_F(SaveFromAnotherMachineTest, ReadsBackAsTheSameRecordAndIsWrittenAgainByteForByte)
{
    const std::string committed = DataDir + "/save-x86-64.dat";
    ASSERT_TRUE(std::filesystem::exists(committed));
    std::filesystem::copy_file(committed, dir + "/brimwell_save.dat");

    Save::SaveLoadStatus status = Save::SaveLoadStatus::NewPlayer;
    const auto loaded = Service(dir + "/brimwell_save.dat")->Load(status);
    EXPECT_EQ(status, Save::SaveLoadStatus::Loaded);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(*loaded == TravellingPlayer());
    EXPECT_EQ(loaded->statistics.playSeconds, 0.1 + 0.2) << "to the last bit";
    ASSERT_TRUE(loaded->activeSession.has_value());
    EXPECT_EQ(loaded->activeSession->elapsedSeconds, 1.0 / 3.0);

    const std::string here = dir + "/written-here.dat";
    ASSERT_TRUE(Service(here)->Save(TravellingPlayer()));
    EXPECT_EQ(ReadFile(here), ReadFile(committed)) << "the record written on this machine differs from x86-64's";
}

// The committed database is what the stage tool wrote on x86-64; read here and written again, it must
// be the same text, so every stage, solution and number in it reads the same on this processor.
TEST(StageDatabaseFromAnotherMachine, ReadsBackAndIsWrittenAgainByteForByte)
{
    const std::filesystem::path committed = std::string(BRIMWELL_SOURCE_DIR) + "/assets/stages/stages.json";
    const StageDatabase database = StageDatabaseJson::Load(committed);
    EXPECT_FALSE(database.Stages().empty());
    EXPECT_TRUE(StageDatabaseJson::Write(database) == ReadFile(committed))
        << "the stage database reads differently on this machine";
}

}  // namespace
}  // namespace Brimwell::Runtime
