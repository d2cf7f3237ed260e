// The save file on the device's real storage, through the host's adapter of the engine's files.
#include "host/SaveFileSystem.h"

#include "game/save/FileSaveService.h"
#include "tests/host/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Runtime {
namespace {

// Keeps the payload to the coin count in decimal, so a saved file's exact contents can be spelled
// out below as Frame("11"). std::stoll throws on text that does not start with a number.
class LineSerializer final : public Save::IPlayerDataSerializer {
public:
    std::string Serialize(const Save::PlayerData& data) const override { return std::to_string(data.coins); }
    std::optional<Save::PlayerData> Deserialize(std::string_view text) const override
    {
        Save::PlayerData data;
        data.coins = std::stoll(std::string(text));
        return data;
    }
};

TEST(SaveFileSystemTest, CarriesTheSaveFileOnRealStorage)
{
    const Testing::TempFolder dir;
    SaveFileSystem files;
    const auto Path = [&](const std::string& name) { return dir.File(name); };
    // Reads at most 1 << 20 (1,048,576) bytes. The check is an EXPECT because ASSERT returns
    // without a value, which a lambda that returns a string cannot do.
    const auto Read = [&](const std::string& name) {
        std::string contents;
        EXPECT_TRUE(files.ReadAll(Path(name), 1 << 20, contents).Ok());
        return contents;
    };
    const std::string main = Path("saves/brimwell_save.dat");
    // The service owns a second SaveFileSystem; `files` sees the same state because both work on
    // the same folder on disk.
    Save::FileSaveService service(main, std::make_shared<LineSerializer>(), std::make_shared<SaveFileSystem>());
    std::vector<std::string> log;
    service.Log = [&](const std::string& m) { log.push_back(m); };
    Save::PlayerData data;
    data.coins = 10;
    ASSERT_TRUE(service.Save(data));
    data.coins = 11;
    // The second save is what creates the backup: the file holding 10 becomes .bak and 11 becomes
    // the main file. After a single save there would be no earlier contents to keep.
    ASSERT_TRUE(service.Save(data));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Read("saves/brimwell_save.dat"), Save::FileSaveService::Frame("11"));
    EXPECT_EQ(Read("saves/brimwell_save.dat.bak"), Save::FileSaveService::Frame("10"));
    EXPECT_FALSE(files.Exists(main + ".tmp"));

    // Damage the main file by hand: the next load recovers and keeps the backup good.
    ASSERT_TRUE(files.WriteAll(main, "BWSAVE1 00000000\n11", false).Ok());
    Save::SaveLoadStatus status{};
    // The header written by hand does not pass for the payload 11, so Load takes 10 from the
    // backup. It also sets the damaged bytes aside as .corrupt and writes the main file anew,
    // while .bak must not receive the damaged text.
    const auto loaded = service.Load(status);
    EXPECT_EQ(status, Save::SaveLoadStatus::RecoveredFromBackup);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->coins, 10);
    EXPECT_EQ(Read("saves/brimwell_save.dat.corrupt"), "BWSAVE1 00000000\n11");
    EXPECT_EQ(Read("saves/brimwell_save.dat"), Save::FileSaveService::Frame("10"));
    EXPECT_EQ(Read("saves/brimwell_save.dat.bak"), Save::FileSaveService::Frame("10"));
}

TEST(SaveFileSystemTest, CarriesEveryKindOfFailureAcross)
{
    const Testing::TempFolder dir;
    SaveFileSystem files;
    std::string contents;
    const auto missing = files.ReadAll(dir.File("none"), 100, contents);
    EXPECT_EQ(missing.error, Save::FileError::NotFound);
    EXPECT_EQ(missing.message, "No such file or directory");
    ASSERT_TRUE(files.WriteAll(dir.File("big"), std::string(200, 'x'), false).Ok());
    // The file holds 200 bytes against a limit of 100, so the read is refused, not cut short.
    EXPECT_EQ(files.ReadAll(dir.File("big"), 100, contents).error, Save::FileError::TooLarge);
    // "big" is a regular file, so no directory can be made beneath it.
    EXPECT_FALSE(files.CreateDirectories(dir.File("big/sub")).Ok());
    EXPECT_TRUE(files.Exists(dir.File("big")));
}

}  // namespace
}  // namespace Brimwell::Runtime
