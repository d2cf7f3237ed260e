#include "GlContext.h"

#include "tools/artbaker/AssetCheck.h"
#include "tools/artbaker/Bake.h"
#include "tools/artbaker/CatalogSlots.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "view/art/ArtCatalogReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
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

// Bilinear filtering mixes a transparent texel's colour into its painted neighbour's edge: every
// transparent texel next to paint must carry a colour near that paint, never the black of nothing.
TEST(CommittedArtTest, TransparentTexelsNextToPaintCarryItsColour) {
    for (const char* file : {"ui.png", "board.png", "motifs.png", "props.png"}) {
        SCOPED_TRACE(file);
        const Engine::Image image = Engine::Image::LoadPng(AssetsFolder() + "/art/" + file);
        int checked = 0, dark = 0;
        for (int y = 1; y + 1 < image.Height(); ++y)
            for (int x = 1; x + 1 < image.Width(); ++x) {
                const auto p = image.At(x, y);
                if (p[3] != 0) continue;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const auto n = image.At(x + dx, y + dy);
                    if (n[3] < 128) continue;
                    ++checked;
                    // Black where the paint is not: the fringe filtering would show.
                    if (p[0] + p[1] + p[2] < 60 && n[0] + n[1] + n[2] > 200) ++dark;
                    break;
                }
            }
        EXPECT_GT(checked, 0);
        EXPECT_EQ(dark, 0) << "of " << checked << " transparent texels beside paint";
    }
}

// The spark is placed 60 pixels right of and 88 above the bomb's pivot: the fuse must end there.
TEST(CommittedArtTest, TheBombsFuseEndsWhereTheSparkSits) {
    std::ifstream in(AssetsFolder() + "/art/catalog.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    const nlohmann::json& bomb = manifest["sprites"]["bomb"];
    const Engine::Image board = Engine::Image::LoadPng(AssetsFolder() + "/" + manifest["textures"][bomb["texture"].get<std::string>()]["file"].get<std::string>());
    const int x = bomb["rect"][0], y = bomb["rect"][1], w = bomb["rect"][2], h = bomb["rect"][3];
    const int px = x + static_cast<int>(std::lround(bomb["pivot"][0].get<double>() * w));
    const int py = y + static_cast<int>(std::lround(bomb["pivot"][1].get<double>() * h));
    EXPECT_GT(board.At(px + 60, py + 88)[3], 128) << "no fuse at the tip";
    EXPECT_EQ(board.At(px + 60 + 8, py + 88 + 8)[3], 0) << "the fuse runs past its tip";
    EXPECT_GT(board.At(px, py)[3], 250) << "the pivot is not on the body";
}

// The screens draw the card glow only 9 to 11 units beyond the card it rings, one unit to a texel of
// its nine-sliced border: the halo must show in that outer band and fade to nothing at the edge,
// on every side.
TEST(CommittedArtTest, TheCardGlowShowsInTheBandACardLeavesIt) {
    std::ifstream in(AssetsFolder() + "/art/catalog.json");
    const nlohmann::json manifest = nlohmann::json::parse(in);
    const nlohmann::json& glow = manifest["sprites"]["cardGlow"];
    const Engine::Image ui = Engine::Image::LoadPng(AssetsFolder() + "/" + manifest["textures"][glow["texture"].get<std::string>()]["file"].get<std::string>());
    const int x = glow["rect"][0], y = glow["rect"][1], w = glow["rect"][2], h = glow["rect"][3];
    ASSERT_GE(glow["border"][0].get<int>(), 20);
    // The texel `depth` in from one edge, half-way along it.
    const auto alpha = [&](int side, int depth) {
        switch (side) {
        case 0: return ui.At(x + depth, y + h / 2)[3];
        case 1: return ui.At(x + w - 1 - depth, y + h / 2)[3];
        case 2: return ui.At(x + w / 2, y + depth)[3];
        default: return ui.At(x + w / 2, y + h - 1 - depth)[3];
        }
    };
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        EXPECT_LT(alpha(side, 0), 16) << "a hard edge";
        EXPECT_GT(alpha(side, 5), 60) << "nothing shows beyond the card";
        EXPECT_GT(alpha(side, 9), 120) << "nothing shows beyond the card";
        EXPECT_GT(alpha(side, 20), 250) << "a gap between the halo and the card";
    }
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

// Bilinear filtering at a picture's edge reads the texel beyond it: every picture packed into a shared
// sheet keeps two transparent texels on each side, so no two come closer than four and none nearer the
// sheet's edge than two.
TEST(CommittedArtTest, PackedPicturesKeepTheirGapsInsideTheirSheet) {
    const auto manifest = nlohmann::json::parse(ReadAll(std::filesystem::path(AssetsFolder()) / "art" / "catalog.json"));
    struct Box {
        std::string slot;
        int x, y, w, h;
    };
    for (const char* sheet : {"ui", "board"}) {
        SCOPED_TRACE(sheet);
        const Engine::Image image = Engine::Image::LoadPng(AssetsFolder() + "/art/" + sheet + ".png");
        std::vector<Box> boxes;
        for (const auto& [slot, sprite] : manifest["sprites"].items()) {
            if (sprite["texture"] != sheet) continue;
            const auto& r = sprite["rect"];
            boxes.push_back({slot, r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()});
        }
        ASSERT_GT(boxes.size(), 20u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& a = boxes[i];
            EXPECT_TRUE(a.x >= 2 && a.y >= 2 && a.x + a.w + 2 <= image.Width() && a.y + a.h + 2 <= image.Height()) << a.slot;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& b = boxes[j];
                const bool near = a.x < b.x + b.w + 4 && b.x < a.x + a.w + 4 && a.y < b.y + b.h + 4 && b.y < a.y + a.h + 4;
                EXPECT_FALSE(near) << a.slot << " and " << b.slot;
            }
        }
    }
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
