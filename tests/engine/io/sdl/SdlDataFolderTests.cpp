/*
 * Checks that the preferences folder SDL reports matches the desktop rule in DataFolder, using a
 * throwaway XDG_DATA_HOME, and that an override beats the installed locator.
 */
#include "engine/io/sdl/SdlDataFolder.h"

#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Brimwell::Engine {
namespace {

TEST(SdlDataFolderTest, IsSdlsPreferencePathAndAgreesWithTheDesktopRule)
{
    // mkdtemp writes the real name over the six X's, so the pattern is a mutable string and
    // afterwards holds the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "brimwell-pref-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);

    const std::string located = SdlDataFolder::Locate();
    EXPECT_EQ(located, pattern + "/Brimwell/Brimwell");
    EXPECT_TRUE(std::filesystem::is_directory(located)) << "SDL makes the folder";
    EXPECT_EQ(located, DataFolder::DesktopPath()) << "the logic-only build finds the same folder";

    SdlDataFolder::Install();
    EXPECT_EQ(DataFolder::Path(), located);
    DataFolder::SetOverride("/elsewhere");
    EXPECT_EQ(DataFolder::Path(), "/elsewhere") << "a test or --data-dir still wins";
    // Override and locator outlive this test, so both are reset.
    DataFolder::SetOverride("");
    DataFolder::SetLocator(nullptr);

    if (saved) {
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace Brimwell::Engine
