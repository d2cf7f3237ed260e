/*
 * Checks that a data folder can be locked by one process at a time, and that failure to lock comes
 * back as an outcome with a message. Each test works in its own temporary folder. Contention is
 * tested with a real second process, which tries the lock and hands its outcome back as an exit
 * code.
 */
#include "engine/io/DataFolderLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace Brimwell::Engine {
namespace {

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-lock-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string itself, so pattern holds the
        // real path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        // Taking the error code keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // What another process gets when it asks for the lock on `folder` now: its outcome as an exit code.
    static int OutcomeInAnotherProcess(const std::string& folder)
    {
        const pid_t child = ::fork();
        // The child leaves through _exit, so it never returns into the test runner and never
        // reaches TearDown, which would delete the folder under the parent.
        if (child == 0) {
            const DataFolderLock lock = DataFolderLock::Acquire(folder);
            ::_exit(static_cast<int>(lock.Result()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that was killed gives -1, which keeps a crash from being read as a normal exit
        // code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string folder_;
};

TEST_F(DataFolderLockTest, OneProcessAtATimeHoldsTheFolder)
{
    DataFolderLock held = DataFolderLock::Acquire(folder_);
    ASSERT_TRUE(held.IsHeld()) << held.Message();
    EXPECT_EQ(OutcomeInAnotherProcess(folder_), static_cast<int>(DataFolderLock::Outcome::Busy));

    // Moving keeps the one lock; releasing lets the next process in.
    DataFolderLock moved = std::move(held);
    EXPECT_TRUE(moved.IsHeld());
    // The moved-from lock must report that it holds nothing, or two objects would claim the same
    // folder.
    EXPECT_FALSE(held.IsHeld());
    EXPECT_EQ(OutcomeInAnotherProcess(folder_), static_cast<int>(DataFolderLock::Outcome::Busy));
    moved.Release();
    EXPECT_EQ(OutcomeInAnotherProcess(folder_), static_cast<int>(DataFolderLock::Outcome::Held));
    // The lock file stays in the folder after the release, so its presence alone does not mean
    // that the folder is in use.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ + "/" + std::string(DataFolderLock::FileName)));
}

TEST_F(DataFolderLockTest, AMissingFolderIsMadeAndAnUnusableOneIsSaidSo)
{
    const std::string nested = folder_ + "/a/b";
    const DataFolderLock made = DataFolderLock::Acquire(nested);
    EXPECT_TRUE(made.IsHeld()) << made.Message();
    EXPECT_TRUE(std::filesystem::is_directory(nested));

    // A folder that cannot exist: a file stands where its parent should be.
    std::ofstream(folder_ + "/file") << "not a folder";
    const DataFolderLock refused = DataFolderLock::Acquire(folder_ + "/file/data");
    EXPECT_EQ(refused.Result(), DataFolderLock::Outcome::Unavailable);
    EXPECT_FALSE(refused.Message().empty());
    EXPECT_EQ(DataFolderLock::Acquire("").Result(), DataFolderLock::Outcome::Unavailable);
}

}  // namespace
}  // namespace Brimwell::Engine
