#include "GlContext.h"

#include "tools/artbaker/AssetCheck.h"
#include "tools/artbaker/Bake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

namespace Brimwell::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed catalog is exactly what the baker makes from the committed sources: rebuild it into
// a temporary folder and compare every file byte for byte, and no committed file is left over.
TEST(CommittedArtTest, RebuildingTheCatalogGivesTheCommittedFiles) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("brimwell-art-" + std::to_string(::getpid()));
    std::filesystem::remove_all(out);
    ArtBaker::Write(ArtBaker::Bake(AssetsFolder()), out.string());
    const std::filesystem::path committed = std::filesystem::path(AssetsFolder()) / "art";
    std::set<std::string> baked;
    for (const auto& entry : std::filesystem::directory_iterator(out / "art")) {
        const std::string name = entry.path().filename().string();
        baked.insert(name);
        ASSERT_TRUE(std::filesystem::exists(committed / name)) << name << " is baked but not committed; run: artbaker bake";
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(committed / name)) << name << " differs from the committed copy; run: artbaker bake";
    }
    for (const auto& entry : std::filesystem::directory_iterator(committed))
        EXPECT_TRUE(baked.count(entry.path().filename().string())) << entry.path().filename() << " is committed but no longer baked";
    std::filesystem::remove_all(out);
}

TEST(CommittedArtTest, TheCommittedCatalogPassesTheAssetCheck) {
    const ArtBaker::CheckReport report = ArtBaker::CheckCatalog(AssetsFolder());
    std::string errors;
    for (const std::string& e : report.errors) errors += e + "\n";
    EXPECT_TRUE(report.errors.empty()) << errors;
    EXPECT_EQ(report.slotsResolved, 149);
}

}  // namespace
}  // namespace Brimwell::Testing
