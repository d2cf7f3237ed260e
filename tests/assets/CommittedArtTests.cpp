#include "GlContext.h"

#include "tools/artbaker/AssetCheck.h"
#include "tools/artbaker/Bake.h"
#include "tools/artbaker/CatalogSlots.h"
#include "engine/render/Sprite.h"
#include "view/art/ArtCatalogReader.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(CommittedArtTest, TheBakerFillsExactlyTheSlotsTheGameReads) {
    std::vector<std::string> game;
    for (const auto& slot : View::ArtCatalog::SpriteSlots()) game.emplace_back(slot.name);
    std::vector<std::string> baked = ArtBaker::CatalogSlots();
    // The manifest is keyed by name: the two lists may keep their own order.
    std::sort(game.begin(), game.end());
    std::sort(baked.begin(), baked.end());
    EXPECT_EQ(game, baked);
}

class CommittedArtOnDeviceTest : public GlTest {};

// Loaded the way the game loads it, every slot holds its sprite and only shaders that have not
// landed yet are missing.
TEST_F(CommittedArtOnDeviceTest, TheGameReaderLoadsEverySlot) {
    const View::ArtCatalogLoad load = View::ArtCatalogReader::Read(AssetsFolder());
    ASSERT_TRUE(load.manifestRead);
    const ArtBaker::CheckReport report = ArtBaker::CheckCatalog(AssetsFolder());
    for (const std::string& line : load.errors) {
        const bool notLanded = std::any_of(report.missingShaders.begin(), report.missingShaders.end(), [&](const std::string& m) {
            return line.find("\"" + m.substr(0, m.find(':')) + "\"") != std::string::npos;
        });
        EXPECT_TRUE(notLanded) << line;
    }
    for (const auto& slot : View::ArtCatalog::SpriteSlots()) EXPECT_TRUE((*load.catalog).*slot.field) << slot.name;
    ASSERT_TRUE(load.catalog->fxGlow);
    EXPECT_EQ(load.catalog->fxGlow->TextureRect().width, load.catalog->fxGlow->TextureRect().height);
    EXPECT_TRUE(load.catalog->font);
    EXPECT_EQ(load.catalog->Digit(3)->name.empty(), false);
}

}  // namespace
}  // namespace Brimwell::Testing
