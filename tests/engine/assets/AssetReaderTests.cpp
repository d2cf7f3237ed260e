/*
 * Settles which asset names are allowed, how the plain file reader turns a name under its root
 * into bytes or an error, and how the Assets door carries a new root over to the installed reader.
 * Most tests build a FileAssetReader of their own. The last one works on the door, which the whole
 * program shares, and leaves it on plain files at the asset folder.
 */
#include "engine/assets/AssetReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Brimwell::Engine {
namespace {

const std::string Root = std::string(BRIMWELL_SOURCE_DIR) + "/assets";

TEST(AssetReaderTests, NamesThatCouldLeaveTheRootAreRefusedBeforeAnyFileIsTouched) {
    // The rule looks at whole pieces between slashes: "a/" and "a//b" fail on an empty piece,
    // "a/./b" on a dot, while "..a/b" passes because "..a" is an ordinary name. A backslash is
    // refused even though it does not split pieces on every platform.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"fonts/Vazirmatn-Regular.ttf", true}, {"a", true}, {"a/b.c/d", true}, {"..a/b", true},
        {"", false}, {"/etc/passwd", false}, {"../secret", false}, {"a/../../b", false}, {"a//b", false},
        {"a/./b", false}, {"a/", false}, {"a\\..\\b", false}, {".", false},
    };
    const FileAssetReader reader(Root);
    for (const auto& c : cases) {
        EXPECT_EQ(IAssetReader::IsValidName(c.name), c.valid) << c.name;
        if (!c.valid) {
            // For a refused name Exists answers false where ReadBytes throws, so a caller can
            // probe without catching.
            EXPECT_FALSE(reader.Exists(c.name)) << c.name;
            EXPECT_THROW(reader.ReadBytes(c.name), AssetError) << c.name;
        }
    }
    // The explicit length keeps the zero byte in the view; taken from the bare literal it would
    // end at "a", which is a valid name.
    EXPECT_FALSE(IAssetReader::IsValidName(std::string_view("a\0b", 3)));
}

TEST(AssetReaderTests, ReadsCommittedAssetsByNameUnderTheRoot) {
    const FileAssetReader reader(Root);
    EXPECT_TRUE(reader.Exists("stages/stages.json"));
    EXPECT_FALSE(reader.Exists("stages"));  // a folder is not an asset
    EXPECT_FALSE(reader.Exists("stages/none.json"));
    const std::string text = reader.ReadText("shaders/Brimwell/Sprite.glsl");
    EXPECT_NE(text.find("#pass"), std::string::npos);
    const std::vector<std::uint8_t> font = reader.ReadBytes("fonts/Vazirmatn-Regular.ttf");
    ASSERT_GT(font.size(), 4u);
    // The size comes from the file system and not from the reader, so a read cut short would show.
    EXPECT_EQ(std::filesystem::file_size(Root + "/fonts/Vazirmatn-Regular.ttf"), font.size());
}

TEST(AssetReaderTests, ErrorsNameTheAssetTheRootAndTheReason) {
    const FileAssetReader reader(Root);
    try {
        reader.ReadText("fonts/Missing.ttf");
        FAIL() << "read a missing asset";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "The asset 'fonts/Missing.ttf' in '" + Root +
                                             "' cannot be read: No such file or directory.");
    }
    try {
        reader.ReadText("stages");
        FAIL() << "read a folder";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
}

TEST(AssetReaderTests, ReadsEmptyAndMultiBufferFilesWhole) {
    // The process id keeps test programs running side by side out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("brimwell-asset-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    // 204807 bytes is an odd length, so with any power-of-two buffer the last read is a partial
    // one.
    std::string big(200 * 1024 + 7, '\0');
    // The pattern repeats every 251 bytes, which does not divide a power-of-two buffer size, so a
    // block lost or read twice would shift it and break the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    // Both streams are temporaries: each file is flushed and closed at the end of its statement,
    // before the reader opens it.
    std::ofstream(dir / "sub" / "big.bin", std::ios::binary) << big;
    std::ofstream(dir / "empty.txt", std::ios::binary);
    const FileAssetReader reader(dir.string());
    EXPECT_EQ(reader.ReadText("sub/big.bin"), big);
    EXPECT_EQ(reader.ReadText("empty.txt"), "");
    EXPECT_TRUE(reader.Exists("empty.txt"));
    std::filesystem::remove_all(dir);
}

TEST(AssetReaderTests, TheDoorCanBeReRootedAndKeepsTheInstalledKind) {
    // ReadText gives back the root, so the text read through the door tells which root the reader
    // behind it was made with.
    class Fake final : public IAssetReader {
    public:
        explicit Fake(std::string root) : root_(std::move(root)) {}
        bool Exists(std::string_view name) const override { return name == "x"; }
        std::vector<std::uint8_t> ReadBytes(std::string_view) const override { return {1, 2}; }
        std::string ReadText(std::string_view) const override { return root_; }
        const std::string& Root() const override { return root_; }
        std::shared_ptr<IAssetReader> WithRoot(std::string root) const override { return std::make_shared<Fake>(root); }

    private:
        std::string root_;
    };
    Assets::Install(std::make_shared<Fake>("one"));
    EXPECT_TRUE(Assets::Exists("x"));
    Assets::SetRoot("two");
    // Had SetRoot put a plain file reader in place, it would have looked for a file "x" under
    // "two"; the answer "two" shows that the reader was remade through its own WithRoot.
    EXPECT_EQ(Assets::ReadText("x"), "two");
    Assets::Install(nullptr);  // back to plain files
    Assets::SetRoot(Root);
    EXPECT_TRUE(Assets::Exists("stages/stages.json"));
    EXPECT_EQ(Assets::Root(), Root);
}

}  // namespace
}  // namespace Brimwell::Engine
