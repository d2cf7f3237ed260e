/*
 * Checks how the data folder is chosen, created and joined with file names. An override, which the
 * command line can set, comes before a locator function, and that comes before the desktop rule
 * built on XDG_DATA_HOME and HOME. Override and locator are process-wide, so the fixture clears
 * both after each test. Environment changes are undone by a scoped helper.
 */
#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Brimwell::Engine {
namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    // An empty optional removes the variable, while an empty string sets it to nothing; the two
    // are different cases for the code under test.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        // The old value is copied into a string, because the pointer from getenv may stop being
        // valid once the variable changes.
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (previous_) {
            ::setenv(name_, previous_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Not copied, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> previous_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        DataFolder::SetOverride("");
        DataFolder::SetLocator(nullptr);
        std::filesystem::remove_all(dir);
    }

    std::string dir;
};

TEST_F(DataFolderTest, FollowsTheDesktopRule)
{
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir + "/xdg/");
        // The trailing slash of the variable does not lead to a double slash in the path.
        EXPECT_EQ(DataFolder::Path(), dir + "/xdg/Brimwell/Brimwell");
    }
    {
        // An empty XDG_DATA_HOME counts as unset, so the rule falls back to HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", dir);
        EXPECT_EQ(DataFolder::Path(), dir + "/.local/share/Brimwell/Brimwell");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv home("HOME", std::nullopt);
        EXPECT_EQ(DataFolder::Path(), "") << "no home folder: no data folder rather than the working folder";
    }
}

TEST_F(DataFolderTest, AnOverrideWinsOverTheLocatorWhichWinsOverTheRule)
{
    ScopedEnv xdg("XDG_DATA_HOME", dir);
    DataFolder::SetLocator([] { return std::string("/from/locator/"); });
    EXPECT_EQ(DataFolder::Path(), "/from/locator");
    DataFolder::SetOverride(dir + "/tests");
    EXPECT_EQ(DataFolder::Path(), dir + "/tests");
    // An empty override and a null locator mean "none", which brings the desktop rule back.
    DataFolder::SetOverride("");
    DataFolder::SetLocator(nullptr);
    EXPECT_EQ(DataFolder::Path(), dir + "/Brimwell/Brimwell");
}

TEST_F(DataFolderTest, ReadsTheCommandLineOption)
{
    struct Case {
        std::vector<const char*> argv;
        bool ok;
        std::string folder;  // expected override, empty when none
    };
    // Unrelated options are skipped. The option needs a value in both spellings, and a longer word
    // that merely starts with it, such as --data-directory, is not taken for it.
    const std::vector<Case> cases{
        {{"game"}, true, ""},
        {{"game", "--data-dir", "/tmp/a"}, true, "/tmp/a"},
        {{"game", "--window", "--data-dir=/tmp/b", "--frames", "3"}, true, "/tmp/b"},
        {{"game", "--data-dir"}, false, ""},
        {{"game", "--data-dir="}, false, ""},
        {{"game", "--data-directory", "/tmp/c"}, true, ""},
    };
    for (const Case& c : cases) {
        // Each case starts without an override, so the folder from the case before cannot show
        // through. The locator's "/none" then marks the cases that set nothing.
        DataFolder::SetOverride("");
        DataFolder::SetLocator([] { return std::string("/none"); });
        std::string error;
        EXPECT_EQ(DataFolder::ApplyCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), error), c.ok) << c.argv.back();
        EXPECT_EQ(DataFolder::Path(), c.folder.empty() ? "/none" : c.folder) << c.argv.back();
        // The error text is filled exactly when the call fails.
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
}

TEST_F(DataFolderTest, EnsureMakesEveryMissingLevelAndAcceptsAnExistingFolder)
{
    const std::string folder = dir + "/a/b/c/";
    EXPECT_TRUE(DataFolder::Ensure(folder).Ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/a/b/c"));
    // Creating the folder again is a success, so callers can run Ensure without checking first.
    EXPECT_TRUE(DataFolder::Ensure(folder).Ok());
    EXPECT_TRUE(DataFolder::Ensure(dir).Ok());

    { std::ofstream(dir + "/plain") << "x"; }
    // A plain file stands where a parent folder is needed, so nothing can be made below it, and
    // the result has to carry a message.
    const IoResult blocked = DataFolder::Ensure(dir + "/plain/sub");
    EXPECT_FALSE(blocked.Ok());
    EXPECT_FALSE(blocked.message.empty());
    EXPECT_FALSE(DataFolder::Ensure("").Ok());
}

TEST(DataFolderJoinTest, PutsOneSeparatorBetween)
{
    EXPECT_EQ(DataFolder::Join("/data", "brimwell_save.dat"), "/data/brimwell_save.dat");
    EXPECT_EQ(DataFolder::Join("/data/", "brimwell_save.dat"), "/data/brimwell_save.dat");
    EXPECT_EQ(DataFolder::Join("/data", "/x"), "/data/x");
    // An empty folder adds no separator; otherwise the relative name would turn into the absolute
    // path "/x".
    EXPECT_EQ(DataFolder::Join("", "x"), "x");
}

}  // namespace
}  // namespace Brimwell::Engine
