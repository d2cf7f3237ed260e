/*
 * Checks that the asset check names the slot or entry at fault when a manifest goes wrong. Each
 * test builds a temporary asset tree around an altered manifest, runs the check on that tree's
 * root and looks for a fragment of the expected message in the report. The committed assets are
 * only read: the tree links to them and holds its own manifest. The trees of one process share one
 * path, so a test must let one go before it makes the next.
 */
#include "GlContext.h"

#include "tools/artbaker/AssetCheck.h"
#include "tools/artbaker/Bake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace Brimwell::Testing {
namespace {

using Json = nlohmann::json;

// A copy of the committed assets whose manifest a case spoils; textures, font and shaders are links.
class SpoiltCatalog {
public:
    // The change is applied to the parsed manifest in memory, between reading the committed one
    // and writing the copy, so a case states just the difference it makes.
    explicit SpoiltCatalog(const std::function<void(Json&)>& spoil) {
        // The process id keeps test processes running side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("brimwell-check-" + std::to_string(::getpid()));
        // A run that died before its destructor may have left a folder under the same id; creating
        // links over existing ones would throw.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "art");
        const std::filesystem::path assets = AssetsFolder();
        // The art folder is a real directory with a link per picture, not one link to the whole: a
        // manifest written below a linked folder would land in the committed assets.
        for (const auto& entry : std::filesystem::directory_iterator(assets / "art"))
            if (entry.path().extension() == ".png") std::filesystem::create_symlink(entry.path(), root_ / "art" / entry.path().filename());
        std::filesystem::create_directory_symlink(assets / "fonts", root_ / "fonts");
        std::filesystem::create_directory_symlink(assets / "shaders", root_ / "shaders");
        std::ifstream in(assets / ArtBaker::ManifestFile);
        Json manifest = Json::parse(in);
        spoil(manifest);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a check can read it.
        std::ofstream(root_ / ArtBaker::ManifestFile) << manifest.dump(1);
    }
    // Removing the tree deletes the links themselves and does not follow them, so the committed
    // files stay.
    ~SpoiltCatalog() { std::filesystem::remove_all(root_); }
    std::string Root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

bool Mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(AssetCheckTest, EachFaultIsReportedAgainstItsSlot) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        const char* reported;
    };
    // Each case changes one entry and gives a fragment of the message it must cause. For example,
    // bottleFront's rect width becomes 170 and the report must say it has to be 172 x 492.
    // Assigning through a key that does not exist creates it, which is how bottleCap becomes an
    // unknown slot.
    const Case cases[] = {
        {"a rect outside its texture", [](Json& m) { m["sprites"]["coin"]["rect"][0] = 5000; }, "coin: rect"},
        {"a border wider than the sprite", [](Json& m) { m["sprites"]["popupPanel"]["border"] = {200, 0, 200, 0}; }, "popupPanel: border does not fit"},
        {"a negative border", [](Json& m) { m["sprites"]["dayCard"]["border"][1] = -1; }, "dayCard: has a negative border"},
        {"a sliced sprite without border", [](Json& m) { m["sprites"]["hudPill"]["border"] = {0, 0, 0, 0}; }, "hudPill: is drawn sliced but has no border"},
        {"zero pixels per unit", [](Json& m) { m["sprites"]["starFull"]["pixelsPerUnit"] = 0; }, "starFull: has pixels per unit"},
        {"negative pixels per unit", [](Json& m) { m["sprites"]["bomb"]["pixelsPerUnit"] = -160; }, "bomb: has pixels per unit"},
        {"a glow that is not square", [](Json& m) { m["sprites"]["fxGlow"]["rect"][3] = 100; }, "fxGlow: must be square"},
        {"a slot left out", [](Json& m) { m["sprites"].erase("logo"); }, "logo: the slot is empty"},
        {"a slot set empty", [](Json& m) { m["sprites"]["coinPile5"] = nullptr; }, "coinPile5: the slot is empty"},
        {"an unknown slot", [](Json& m) { m["sprites"]["bottleCap"] = m["sprites"]["coin"]; }, "bottleCap: no such slot"},
        {"an unknown texture", [](Json& m) { m["sprites"]["medal"]["texture"] = "nope"; }, "medal: names the unknown texture"},
        {"a bottle frame of another size", [](Json& m) { m["sprites"]["bottleFront"]["rect"][2] = 170; }, "bottleFront: must be 172 x 492"},
        {"a bottle frame at another scale", [](Json& m) { m["sprites"]["iceFront"]["pixelsPerUnit"] = 100; }, "iceFront: must have 160 pixels per unit"},
        {"a bottle frame pivoting elsewhere", [](Json& m) { m["sprites"]["capRing"]["pivot"] = {0.5, 0.5}; }, "capRing: must pivot at its bottom centre"},
        {"a base border that cuts the floor", [](Json& m) { m["sprites"]["bottleBack"]["border"][1] = 30; }, "bottleBack: bottom border must keep the base"},
        {"borders too tall for capacity 2", [](Json& m) { m["sprites"]["bottleBack"]["border"][3] = 250; }, "capacity 2"},
        {"changed bottle metrics", [](Json& m) { m["bottle"]["pixelsPerUnit"] = 100; }, "bottle.pixelsPerUnit must be 160"},
        {"a colour that does not parse", [](Json& m) { m["colors"]["liquidColors"][2] = "green"; }, "colors.liquidColors[2]"},
        {"a missing font", [](Json& m) { m["font"] = "fonts/None.ttf"; }, "font 'fonts/None.ttf'"},
        {"a material property of no kind", [](Json& m) { m["materials"]["liquidMaterial"]["properties"]["_Up"] = {0, 1}; }, "liquidMaterial._Up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop: its folder is gone before the next case builds its own
        // at the same path.
        const SpoiltCatalog spoilt(c.spoil);
        const ArtBaker::CheckReport report = ArtBaker::CheckCatalog(spoilt.Root());
        std::string errors;
        for (const std::string& e : report.errors) errors += e + "\n";
        // Other errors may stand beside the expected one, since a single change can break several
        // rules; a miss prints them all and the loop goes on.
        EXPECT_TRUE(Mentions(report.errors, c.reported)) << "expected '" << c.reported << "' among:\n" << errors;
    }
}

TEST(AssetCheckTest, AMaterialWhoseShaderHasNotLandedIsListedNotAnError) {
    const SpoiltCatalog spoilt([](Json& m) { m["materials"]["skinMaterial"]["shader"] = "Brimwell/NotYet"; });
    const ArtBaker::CheckReport report = ArtBaker::CheckCatalog(spoilt.Root());
    // Also shows that the manifest, apart from the renamed shader, gives no errors, so the errors
    // in the cases above come from their changes.
    EXPECT_TRUE(report.errors.empty());
    EXPECT_TRUE(Mentions(report.missingShaders, "skinMaterial: Brimwell/NotYet"));
}

TEST(AssetCheckTest, AnUnreadableManifestIsOneError) {
    const SpoiltCatalog spoilt([](Json&) {});
    // Opening the stream truncates the valid copy the constructor wrote.
    std::ofstream(std::filesystem::path(spoilt.Root()) / ArtBaker::ManifestFile) << "{ not json";
    const ArtBaker::CheckReport report = ArtBaker::CheckCatalog(spoilt.Root());
    // Stops the test unless there is exactly one error, as the next line reads the first.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("is not JSON"), std::string::npos);
}

}  // namespace
}  // namespace Brimwell::Testing
