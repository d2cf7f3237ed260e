/*
 * Runs the POSIX file layer against real files in a temporary folder. Operations return a result
 * with an error kind and the system's message instead of throwing, and the tests check both.
 * Besides plain reads and writes, they cover the sequence for replacing a file while keeping its
 * old contents: link, rename, then sync the folder.
 */
#include "engine/io/PosixFileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace Brimwell::Engine {
namespace {

using FileError = IoError;

class PosixFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-io-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Read(const std::string& name)
    {
        std::string contents;
        // The second argument is the largest size accepted, here 1 MiB. A failed read marks the
        // test as failed but still returns whatever is in contents.
        EXPECT_TRUE(files.ReadAll(Path(name), 1 << 20, contents).Ok());
        return contents;
    }

    std::string dir;
    PosixFileSystem files;
};

TEST_F(PosixFileSystemTest, WritesReadsAndTruncates)
{
    // The explicit length keeps the zero byte and what follows; built from the literal alone, the
    // string would end after "a".
    const std::string binary("a\0b\nc", 5);
    ASSERT_TRUE(files.WriteAll(Path("f"), binary, true).Ok());
    EXPECT_TRUE(files.Exists(Path("f")));
    EXPECT_EQ(Read("f"), binary);
    ASSERT_TRUE(files.WriteAll(Path("f"), "xy", false).Ok());
    // The shorter text must leave nothing of the five bytes before it.
    EXPECT_EQ(Read("f"), "xy");

    struct stat info {};
    ASSERT_EQ(::stat(Path("f").c_str(), &info), 0);
    // The mask drops the file type bits. 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the player's data is private";
}

TEST_F(PosixFileSystemTest, ReportsMissingTooLargeAndWrongKinds)
{
    std::string contents = "untouched";
    auto missing = files.ReadAll(Path("none"), 100, contents);
    EXPECT_EQ(missing.error, FileError::NotFound);
    EXPECT_EQ(missing.message, "No such file or directory");
    // A failed read leaves the caller's string as it was.
    EXPECT_EQ(contents, "untouched");

    ASSERT_TRUE(files.WriteAll(Path("big"), std::string(101, 'x'), false).Ok());
    EXPECT_EQ(files.ReadAll(Path("big"), 100, contents).error, FileError::TooLarge);
    // The limit is inclusive: 101 bytes fail against 100 but pass against 101.
    EXPECT_TRUE(files.ReadAll(Path("big"), 101, contents).Ok());

    EXPECT_FALSE(files.Exists(dir)) << "a folder is not a file";
    EXPECT_FALSE(files.Exists(Path("none")));
    EXPECT_EQ(files.ReadAll(dir, 100, contents).error, FileError::Failed);
    EXPECT_EQ(files.WriteAll(Path("no/such/folder"), "x", true).error, FileError::NotFound);
    EXPECT_EQ(files.Remove(Path("none")).error, FileError::NotFound);
    EXPECT_EQ(files.Rename(Path("none"), Path("other")).error, FileError::NotFound);
    EXPECT_EQ(files.Copy(Path("none"), Path("other"), false).error, FileError::NotFound);
}

TEST_F(PosixFileSystemTest, AFullDiskIsAFailureWithItsReason)
{
    // On Linux this device refuses every write as if the disk were full, which tests the case
    // without filling a real one.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const auto result = files.WriteAll("/dev/full", "some data", false);
    EXPECT_EQ(result.error, FileError::Failed);
    EXPECT_EQ(result.message, "No space left on device");
}

TEST_F(PosixFileSystemTest, LinkKeepsTheOldFileUnderASecondNameAcrossARename)
{
    ASSERT_TRUE(files.WriteAll(Path("main"), "old", true).Ok());
    ASSERT_TRUE(files.WriteAll(Path("tmp"), "new", true).Ok());
    // A hard link is a second name for the same file, not a copy. The rename below points "main"
    // at the new file, while "bak" still leads to the old contents.
    ASSERT_TRUE(files.Link(Path("main"), Path("bak")).Ok());
    // Link does not replace an existing name, so an old backup has to be removed before a new link
    // can be made.
    EXPECT_EQ(files.Link(Path("main"), Path("bak")).message, "File exists");
    ASSERT_TRUE(files.Rename(Path("tmp"), Path("main")).Ok());
    ASSERT_TRUE(files.SyncDirectory(dir).Ok());
    EXPECT_EQ(Read("main"), "new");
    EXPECT_EQ(Read("bak"), "old");
    EXPECT_FALSE(files.Exists(Path("tmp")));

    // Unlike Link, Copy overwrites a target that already exists.
    ASSERT_TRUE(files.Copy(Path("main"), Path("bak"), true).Ok());
    EXPECT_EQ(Read("bak"), "new");
    ASSERT_TRUE(files.Remove(Path("bak")).Ok());
    EXPECT_FALSE(files.Exists(Path("bak")));
}

TEST_F(PosixFileSystemTest, CreatesNestedFolders)
{
    EXPECT_TRUE(files.CreateDirectories(Path("a/b/c")).Ok());
    EXPECT_TRUE(files.CreateDirectories(Path("a/b/c")).Ok()) << "an existing folder is fine";
    EXPECT_TRUE(files.SyncDirectory(Path("a/b/c")).Ok());
    ASSERT_TRUE(files.WriteAll(Path("file"), "x", false).Ok());
    // A file in the middle of the path blocks the folders below it, and syncing a folder that does
    // not exist is also reported as a failure.
    EXPECT_FALSE(files.CreateDirectories(Path("file/sub")).Ok());
    EXPECT_FALSE(files.SyncDirectory(Path("missing")).Ok());
}

} // namespace
} // namespace Brimwell::Engine
