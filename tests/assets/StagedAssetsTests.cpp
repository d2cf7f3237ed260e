// The build's assets folder: the source tree's assets linked, and beside every art picture a texel
// sheet made from it. A sheet the build left stale, or made wrong, would show other pixels than the
// committed picture: every one is checked against the picture it stands for.
#include "engine/assets/AssetReader.h"
#include "engine/render/Image.h"
#include "engine/render/TexelSheet.h"
#include "tools/artbaker/Stage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace Brimwell::Testing {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unformatted, so white space and line ends are kept. A file that cannot be opened
// gives an empty vector.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The texels of a sheet are compared in premultiplied form, so the decoded picture has to be
// multiplied by its alpha first.
std::vector<std::uint8_t> Decoded(const fs::path& png) {
    Engine::Image image = Engine::Image::LoadPng(png.string());
    image.Premultiply();
    return image.Bytes();
}

TEST(StagedAssetsTest, EveryArtPictureHasACurrentSheetWithItsOwnTexels) {
    const fs::path source = fs::path(BRIMWELL_SOURCE_DIR) / "assets";
    const fs::path staged = BRIMWELL_BUILD_ASSETS;
    // When the build uses the source folder directly there is no staged copy to compare, and the
    // test is skipped rather than failed.
    if (staged == source) GTEST_SKIP() << "this build lays out no assets of its own";
    const Engine::FileAssetReader reader(staged.string());
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(source / "art")) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = "art/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        ++pictures;
        // A missing sheet ends the test at once, while the EXPECT checks below let the loop go on
        // to the next picture.
        ASSERT_TRUE(reader.Exists(Engine::TexelSheet::NameFor(name))) << "no sheet; build the brimwell_assets target";
        std::string note;
        // Load also returns when it could not use the sheet; fromSheet tells the two cases apart
        // and the note gives the reason for the failure message.
        Engine::PictureTexels texels = Engine::TexelSheet::Load(reader, name, &note);
        EXPECT_TRUE(texels.fromSheet) << note << "; build the brimwell_assets target";
        // The texels are moved out, so they must not be used after this line. Comparing inside
        // EXPECT_TRUE keeps the raw bytes out of a failure's message.
        EXPECT_TRUE(std::move(texels).TakeTexels() == Decoded(entry.path()));
    }
    // Guards against a wrong or nearly empty art folder, where the loop would pass without
    // checking much.
    EXPECT_GE(pictures, 5);
    // Everything else is the source tree's own.
    for (const char* file : {"art/catalog.json", "scenes/game.json", "config/game.json"})
        EXPECT_TRUE(ReadAll(staged / file) == ReadAll(source / file)) << file;
}

class StageTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time in separate folders. Clearing
    // the folder first removes what an earlier process with the same id may have left.
    StageTest() : root(fs::temp_directory_path() / ("brimwell-stage-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "src/art");
        fs::create_directories(root / "src/stages");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Stage reads it.
        std::ofstream(root / "src/stages/s.json") << "{}";
        std::ofstream(root / "src/art/catalog.json") << "{}";
        Picture(200).SavePng((root / "src/art/a.png").string());
    }
    ~StageTest() override { fs::remove_all(root); }

    // The shade gives pictures of one size but different content, which is what makes a sheet
    // stale. One pixel is half transparent, so its colour changes when premultiplied.
    static Engine::Image Picture(std::uint8_t shade) {
        Engine::Image image(2, 2);
        image.Set(0, 0, {shade, 10, 20, 128});
        image.Set(1, 1, {0, shade, 0, 255});
        return image;
    }

    // Looks into the output folder alone. A sheet counts as current when the texels came from it
    // and Load had nothing to note.
    bool SheetIsCurrent(const std::string& name) const {
        std::string note;
        const auto texels = Engine::TexelSheet::Load(Engine::FileAssetReader((root / "out").string()), name, &note);
        return texels.fromSheet && note.empty();
    }

    fs::path root;
};

TEST_F(StageTest, LinksTheSourceWritesSheetsAndDropsWhatNoLongerComesFromIt) {
    // The stages folder is linked as a whole and counts once, while the files in art are linked
    // one by one, as the sheets have to lie beside them.
    const ArtBaker::StageReport first = ArtBaker::Stage((root / "src").string(), (root / "out").string());
    EXPECT_EQ(first.sheets, 1);
    EXPECT_EQ(first.linked, 3);  // stages/, art/catalog.json, art/a.png
    EXPECT_TRUE(SheetIsCurrent("art/a.png"));
    EXPECT_EQ(ReadAll(root / "out/stages/s.json"), ReadAll(root / "src/stages/s.json"));
    // A new file of a linked folder shows without staging again.
    std::ofstream(root / "src/stages/t.json") << "[]";
    EXPECT_TRUE(fs::exists(root / "out/stages/t.json"));

    // The picture changes, another comes, one goes, and something stray lies in the output.
    Picture(50).SavePng((root / "src/art/a.png").string());
    // The link already shows the new picture, so the sheet made from shade 200 no longer fits it
    // until the next Stage.
    EXPECT_FALSE(SheetIsCurrent("art/a.png"));
    Picture(90).SavePng((root / "src/art/b.png").string());
    std::ofstream(root / "out/art/stray.texels") << "old";
    std::ofstream(root / "out/leftover.json") << "old";
    fs::remove(root / "src/art/catalog.json");
    // Staging over an existing output must remake a's sheet, make one for b, and remove whatever
    // the source no longer accounts for, including the link to the deleted catalog.
    const ArtBaker::StageReport second = ArtBaker::Stage((root / "src").string(), (root / "out").string());
    EXPECT_EQ(second.sheets, 2);
    EXPECT_TRUE(SheetIsCurrent("art/a.png"));
    EXPECT_TRUE(SheetIsCurrent("art/b.png"));
    EXPECT_FALSE(fs::exists(root / "out/art/stray.texels"));
    EXPECT_FALSE(fs::exists(root / "out/leftover.json"));
    EXPECT_FALSE(fs::exists(root / "out/art/catalog.json"));
    // Rewriting a's sheet must not leave a .part file behind.
    EXPECT_FALSE(fs::exists(root / "out/art/a.texels.part"));
}

TEST_F(StageTest, RefusesAPictureThatDoesNotDecodeAndAMissingSource) {
    std::ofstream(root / "src/art/bad.png") << "not a picture";
    // The fixture's other files are valid, so the text posing as a PNG is what makes Stage throw.
    EXPECT_THROW(ArtBaker::Stage((root / "src").string(), (root / "out").string()), std::runtime_error);
    EXPECT_THROW(ArtBaker::Stage((root / "nowhere").string(), (root / "out").string()), std::runtime_error);
}

}  // namespace
}  // namespace Brimwell::Testing
