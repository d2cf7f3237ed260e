// Texel sheets: the stored form of a picture that a texture takes as it is. A sheet is used only when
// it was made from the very picture beside it; anything else decodes the picture instead.
#include "engine/assets/AssetReader.h"
#include "engine/render/Image.h"
#include "engine/render/TexelSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Brimwell::Engine::Testing {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so a shorter sheet leaves no tail of a longer one. The stream closes on
// return, before the next Load.
void WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 3 x 2 picture with half-transparent texels (premultiplying changes them) and distinct rows (a
// flip shows).
Image Picture(std::uint8_t shade) {
    // The shade changes only the second row, so two pictures of different shade have the same size
    // and differ in content alone. Premultiplying turns white at alpha 128 into 128 in each
    // colour, and the texel at alpha 0 into zeros.
    Image image(3, 2);
    image.Set(0, 0, {200, 100, 50, 255});
    image.Set(1, 0, {255, 255, 255, 128});
    image.Set(2, 0, {10, 20, 30, 0});
    image.Set(0, 1, {shade, 0, 0, 77});
    image.Set(1, 1, {0, shade, 0, 200});
    image.Set(2, 1, {0, 0, shade, 255});
    return image;
}

// Gives each test an empty picture folder of its own. The process id in its name keeps test
// programs running at the same time apart, and removing it afterwards keeps one test's sheet from
// reaching the next.
class TexelSheetTest : public ::testing::Test {
protected:
    TexelSheetTest() : root(fs::temp_directory_path() / ("brimwell-texels-" + std::to_string(::getpid()))) {
        fs::create_directories(root / "art");
    }
    ~TexelSheetTest() override { fs::remove_all(root); }

    // Writes the picture as art/p.png and answers its file's bytes.
    std::vector<std::uint8_t> WritePicture(const Image& image) {
        // The bytes come back from disk, so a sheet made from them matches the file that Load will
        // read.
        image.SavePng((root / "art/p.png").string());
        return ReadAll(root / "art/p.png");
    }

    // What decoding the picture gives: the texels a sheet must hold.
    static std::vector<std::uint8_t> Expected(const Image& image) {
        // Premultiply changes the image in place, so it works on a copy and the caller's picture
        // stays straight.
        Image premultiplied = image;
        premultiplied.Premultiply();
        return premultiplied.Bytes();
    }

    // Also the root of each FileAssetReader, which is why assets are named relative to it, as in
    // "art/p.png".
    fs::path root;
};

TEST(TexelSheetNames, TheExtensionIsReplacedInTheLastPartOnly) {
    EXPECT_EQ(TexelSheet::NameFor("art/ui.png"), "art/ui.texels");
    // The dot belongs to the folder. Cutting at the last dot of the whole name would give
    // "art.texels".
    EXPECT_EQ(TexelSheet::NameFor("art.v2/ui"), "art.v2/ui.texels");
    EXPECT_EQ(TexelSheet::NameFor("ui"), "ui.texels");
}

TEST_F(TexelSheetTest, ACurrentSheetGivesTheDecodedTexelsWithoutDecoding) {
    const Image image = Picture(180);
    const std::vector<std::uint8_t> png = WritePicture(image);
    // The sheet must lie where NameFor puts it, beside the picture with the extension replaced.
    WriteAll(root / "art/p.texels", TexelSheet::Make(png, "art/p.png"));
    std::string note;
    const PictureTexels texels = TexelSheet::Load(FileAssetReader(root.string()), "art/p.png", &note);
    EXPECT_TRUE(texels.fromSheet);
    EXPECT_TRUE(note.empty()) << note;
    EXPECT_EQ(texels.width, 3);
    EXPECT_EQ(texels.height, 2);
    const std::vector<std::uint8_t> expected = Expected(image);
    // Giving both ends of both ranges makes a difference in length fail as well.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), texels.Texels().begin(), texels.Texels().end()));
    // TakeTexels is called on a temporary, so a copy is made for it and the const result stays
    // untouched.
    EXPECT_EQ(PictureTexels(texels).TakeTexels(), expected);
}

TEST_F(TexelSheetTest, WithoutASheetThePictureIsDecodedQuietly) {
    const Image image = Picture(180);
    WritePicture(image);
    std::string note;
    PictureTexels texels = TexelSheet::Load(FileAssetReader(root.string()), "art/p.png", &note);
    EXPECT_FALSE(texels.fromSheet);
    // A sheet that is not there is no refusal, so nothing is noted. The note is for sheets that
    // were found and turned down.
    EXPECT_TRUE(note.empty()) << note;
    EXPECT_EQ(std::move(texels).TakeTexels(), Expected(image));
}

// Every sheet that does not belong to the picture beside it is refused with its reason, and the
// picture's own texels are what loads.
TEST_F(TexelSheetTest, ASheetOfAnotherPictureOrDamagedIsRefusedAndThePictureDecoded) {
    const Image older = Picture(180);
    const std::vector<std::uint8_t> olderSheet = TexelSheet::Make(WritePicture(older), "art/p.png");
    const Image image = Picture(90);
    // This overwrites the older picture, so olderSheet now lies beside a picture it was not made
    // from. Both are 3 x 2, so the size cannot tell them apart.
    const std::vector<std::uint8_t> png = WritePicture(image);
    const std::vector<std::uint8_t> current = TexelSheet::Make(png, "art/p.png");

    // Each damaged sheet starts as a copy of the good one with one change, so the reason noted
    // belongs to that change.
    const auto changed = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        std::vector<std::uint8_t> sheet = current;
        change(sheet);
        return sheet;
    };
    // The cases write to fixed places in the header: byte 0 for the magic, 8 for the version, 12
    // to 15 for the width and 20 for the premultiplied mark. If the layout moves, these offsets
    // must move with it.
    const struct {
        const char* what;
        std::vector<std::uint8_t> sheet;
        const char* reason;
    } cases[] = {
        {"made from the older picture", olderSheet, "another version of the picture"},
        {"cut short", changed([](auto& s) { s.pop_back(); }), "texel bytes"},
        {"too long", changed([](auto& s) { s.push_back(0); }), "texel bytes"},
        {"only a header", changed([](auto& s) { s.resize(TexelSheet::HeaderBytes); }), "texel bytes"},
        {"no magic", changed([](auto& s) { s[0] = 'X'; }), "not a texel sheet"},
        {"shorter than a header", {1, 2, 3}, "not a texel sheet"},
        {"another version", changed([](auto& s) { s[8] = 2; }), "another version"},
        {"straight texels", changed([](auto& s) { s[20] = 0; }), "not premultiplied"},
        {"no width", changed([](auto& s) { s[12] = s[13] = s[14] = s[15] = 0; }), "size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(root / "art/p.texels", c.sheet);
        std::string note;
        PictureTexels texels = TexelSheet::Load(FileAssetReader(root.string()), "art/p.png", &note);
        EXPECT_FALSE(texels.fromSheet);
        // The note must name the sheet, not the picture, so that a reader knows which file was
        // refused.
        EXPECT_NE(note.find("art/p.texels"), std::string::npos) << note;
        EXPECT_NE(note.find(c.reason), std::string::npos) << note;
        EXPECT_EQ(texels.width, 3);
        // The texels must be those of shade 90. The older sheet holds shade 180, so using it would
        // show here.
        EXPECT_EQ(std::move(texels).TakeTexels(), Expected(image));
    }
}

TEST_F(TexelSheetTest, AMissingOrUndecodablePictureFailsEvenBesideASheet) {
    const std::vector<std::uint8_t> png = WritePicture(Picture(180));
    // The sheet is whole and current at this point, so the failure below comes from the missing
    // picture alone.
    WriteAll(root / "art/p.texels", TexelSheet::Make(png, "art/p.png"));
    fs::remove(root / "art/p.png");
    // The picture is the source: a sheet alone is never taken on trust.
    EXPECT_THROW(TexelSheet::Load(FileAssetReader(root.string()), "art/p.png"), AssetError);
    // The sheet is still there, but it was not made from these four bytes, which do not decode as
    // a picture either.
    WriteAll(root / "art/p.png", {1, 2, 3, 4});
    EXPECT_THROW(TexelSheet::Load(FileAssetReader(root.string()), "art/p.png"), std::runtime_error);
    // Make has to decode the picture too, so bytes that are no picture give an error and no sheet.
    EXPECT_THROW(TexelSheet::Make(std::vector<std::uint8_t>{1, 2, 3}, "bad.png"), std::runtime_error);
}

TEST(TexelSheetDigest, ChangesWithAnyByteAndTheLength) {
    // 37 bytes are four groups of eight and five left over. Positions 0 and 8 start the first two
    // groups, while 33 and 36 lie in the remainder, where a digest that skipped the tail would
    // miss a change.
    std::vector<std::uint8_t> bytes(37, 7);
    const std::uint64_t base = TexelSheet::Digest(bytes);
    EXPECT_EQ(TexelSheet::Digest(bytes), base);
    for (const std::size_t at : {std::size_t{0}, std::size_t{8}, std::size_t{33}, std::size_t{36}}) {
        std::vector<std::uint8_t> changed = bytes;
        // Flips the lowest bit, turning 7 into 6, the smallest change a byte can have.
        changed[at] ^= 1;
        EXPECT_NE(TexelSheet::Digest(changed), base) << at;
    }
    // A zero adds nothing to a plain sum, so the digest must also depend on the length.
    bytes.push_back(0);
    EXPECT_NE(TexelSheet::Digest(bytes), base);
}

}  // namespace
}  // namespace Brimwell::Engine::Testing
