/*
 * Holds the SDL reader to the plain file reader's behaviour over one asset folder, then checks how
 * it takes the plain reader's place behind the shared Assets door. The first test builds both
 * readers itself. The second changes state that the whole program shares, so it sets the reader
 * and root before it starts and drops its own reader at the end.
 */
#include "engine/app/SdlAssetReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brimwell::Engine {
namespace {

const std::string Root = std::string(BRIMWELL_SOURCE_DIR) + "/assets";

TEST(SdlAssetReader, ReadsWhatThePlainReaderReadsAndRefusesTheSameNames) {
    const SdlAssetReader sdl(Root);
    const FileAssetReader plain(Root);
    for (const char* name : {"shaders/Brimwell/UI.glsl", "fonts/Vazirmatn-Regular.ttf", "stages/stages.json"}) {
        ASSERT_TRUE(sdl.Exists(name)) << name;
        EXPECT_EQ(sdl.ReadBytes(name), plain.ReadBytes(name)) << name;
    }
    EXPECT_FALSE(sdl.Exists("fonts/Missing.ttf"));
    EXPECT_FALSE(sdl.Exists("../CMakeLists.txt"));
    EXPECT_THROW(sdl.ReadText("../CMakeLists.txt"), AssetError);
    try {
        sdl.ReadText("fonts/Missing.ttf");
        FAIL() << "read a missing asset";
    } catch (const AssetError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the reason after the colon is left open.
        EXPECT_EQ(std::string(e.what()).rfind("The asset 'fonts/Missing.ttf' in '" + Root + "' cannot be read: ", 0), 0u)
            << e.what();
    }
    EXPECT_THROW(sdl.ReadText("stages"), AssetError);  // a folder is no asset
    EXPECT_EQ(sdl.WithRoot("elsewhere")->Root(), "elsewhere");
}

TEST(SdlAssetReader, InstallingKeepsTheDoorsRootAndLeavesAReaderOfAnotherKindAlone) {
    Assets::Install(nullptr);
    Assets::SetRoot(Root);
    SdlAssetReader::InstallAtCurrentRoot();
    EXPECT_NE(dynamic_cast<const SdlAssetReader*>(&Assets::Reader()), nullptr);
    EXPECT_EQ(Assets::Root(), Root);
    EXPECT_TRUE(Assets::Exists("stages/stages.json"));
    // A reader that is not the plain file reader (a test's own, or one installed on purpose) stays.
    Assets::Install(std::make_shared<SdlAssetReader>(Root));
    // The address is compared because a fresh SdlAssetReader put in its place would still pass a
    // check of the type.
    const IAssetReader* before = &Assets::Reader();
    SdlAssetReader::InstallAtCurrentRoot();
    EXPECT_EQ(&Assets::Reader(), before);
    Assets::Install(nullptr);
}

}  // namespace
}  // namespace Brimwell::Engine
