/*
 * Checks how an art manifest in JSON becomes a catalog of sprites, textures, colours, materials
 * and a font, and that entries which cannot be used stay at their defaults and are reported
 * instead of sinking the load. The fault tables join a bad snippet to a small good manifest, parse
 * it against the fixture folder, then look for the error text and for the good sprite beside it.
 * Other tests load folders from disk, draw two sprites and read the pixels back, or work on a
 * private copy of the art to watch texel sheets and preloading. The installed asset reader is
 * shared by the whole program, so the tests that set it replace it again before they end.
 */
#include "view/art/ArtCatalogReader.h"

#include "../ViewTestDevice.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexelSheet.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Brimwell;
using namespace Brimwell::View;
using Engine::Color;

namespace {

// Groups the reader's tests so that the device is up before the first of them, and holds the
// helpers that search and print a load's errors.
class ArtCatalogReaderTest : public ::testing::Test {
protected:
    // Runs once ahead of the suite's first test. Parsing a manifest makes textures, which need the
    // device.
    static void SetUpTestSuite() { Testing::EnsureDevice(); }

    // True when one single message holds both fragments, in either order. Two messages with one
    // fragment each do not count, so a test can tie a fault to the slot it belongs to.
    static bool HasError(const ArtCatalogLoad& load, const std::string& a, const std::string& b) {
        return std::any_of(load.errors.begin(), load.errors.end(), [&](const std::string& e) {
            return e.find(a) != std::string::npos && e.find(b) != std::string::npos;
        });
    }
    // Joins the errors one to a line, for the text a failed expectation prints.
    static std::string All(const ArtCatalogLoad& load) {
        std::string out;
        for (const auto& e : load.errors) out += e + "\n";
        return out;
    }
};

// A manifest over the fixture's textures with one good sprite and whatever the case adds.
std::string Manifest(const std::string& sprites, const std::string& rest = {}) {
    // The coin entry is left open for more sprites: the first closing brace ends "sprites", the
    // last one the whole manifest. A comma goes in only when there is something to follow it, as
    // JSON allows no trailing comma. Since "gone" names a picture that is not there, a manifest
    // made here brings at least one error, so the cases look for a particular message rather than
    // for a clean load.
    return R"({ "textures": { "ui": { "file": "art/ui.png" }, "gone": { "file": "art/missing.png" } },
                "sprites": { "coin": { "texture": "ui", "rect": [420, 238, 64, 64], "pixelsPerUnit": 80 })" +
           (sprites.empty() ? std::string() : ", " + sprites) + "}" + (rest.empty() ? std::string() : ", " + rest) + "}";
}

}  // namespace

// Reads the fixture from its file and compares the slots with the values written there, one kind
// of entry after another.
TEST_F(ArtCatalogReaderTest, FixtureLoadsWhole) {
    // The load is held in a named value because art below is a reference into the catalog it owns.
    const ArtCatalogLoad load = ArtCatalogReader::Read(Testing::FixtureAssets());
    // An assertion rather than an expectation: the lines below go through the catalog's pointers,
    // so the test has to stop here if the load failed.
    ASSERT_TRUE(load.Ok()) << All(load);
    const ArtCatalog& art = *load.catalog;

    ASSERT_TRUE(art.popupPanel);
    EXPECT_EQ(art.popupPanel->name, "popupPanel");
    EXPECT_EQ(art.popupPanel->TextureRect(), (Engine::Rect{0, 0, 96, 96}));
    EXPECT_EQ(art.popupPanel->Border(), (Engine::Vec4{40, 40, 40, 40}));
    ASSERT_TRUE(art.coin);
    EXPECT_EQ(art.coin->PixelsPerUnit(), 80.0f);
    ASSERT_TRUE(art.bottleBack);
    // A pivot of (0.5, 0) is the middle of the bottom edge, as a fraction of the rect and not in
    // texels.
    EXPECT_EQ(art.bottleBack->PivotFraction(), (Engine::Vec2{0.5f, 0.0f}));
    EXPECT_EQ(art.bottleBack->Border(), (Engine::Vec4{20, 30, 20, 30}));
    // Two sprites cut from the same manifest texture share one texture object; the picture is not
    // uploaded once for each sprite.
    EXPECT_EQ(art.popupPanel->GetTexture(), art.coin->GetTexture());
    EXPECT_EQ(art.coin->GetTexture()->Filter(), Engine::FilterMode::Bilinear);
    EXPECT_FALSE(art.logo);       // null in the manifest
    EXPECT_FALSE(art.stageLabel); // absent

    ASSERT_TRUE(art.backdropProps);
    EXPECT_EQ(art.backdropProps->Width(), 64);
    EXPECT_EQ(art.backdropProps->Filter(), Engine::FilterMode::Point);
    // The two axes wrap independently, so each is checked with a different mode; swapping them in
    // the reader would show here.
    EXPECT_EQ(art.backdropProps->WrapU(), Engine::WrapMode::Repeat);
    EXPECT_EQ(art.backdropProps->WrapV(), Engine::WrapMode::Clamp);

    ASSERT_EQ(art.liquidColors.size(), 12u);
    EXPECT_EQ(art.liquidColors[0], ArtCatalog::Hex(0xFF3B47));
    // An authored colour may carry alpha as well: 0x80 gives 128 / 255, about 0.502, and not
    // exactly one half.
    EXPECT_EQ(art.liquidColors[11], (Color{0x9A / 255.0f, 0xA6 / 255.0f, 0xB2 / 255.0f, 0x80 / 255.0f}));
    // The list has 12 entries, codes 0 to 11, so 12 is the first code past its end.
    EXPECT_EQ(art.Liquid(12), ArtCatalog::Magenta);
    EXPECT_EQ(art.bottle, BottleMetrics{});

    ASSERT_TRUE(art.spriteMaterial);
    // One property of each kind goes through the material: a number, a colour, a vector and a
    // texture named by its manifest key.
    const auto& sheet = art.spriteMaterial->Properties();
    EXPECT_EQ(sheet.GetFloat(Engine::PropertyId("_Glow")), 0.5f);
    EXPECT_EQ(sheet.GetColor(Engine::PropertyId("_Tint")), (Color{0x2B / 255.0f, 0x10 / 255.0f, 0x60 / 255.0f, 0x80 / 255.0f}));
    EXPECT_EQ(sheet.GetVector(Engine::PropertyId("_Offset")), (Engine::Vec4{1, 2, 3, 4}));
    EXPECT_EQ(sheet.GetTexture(Engine::PropertyId("_Props")), art.backdropProps);
    EXPECT_FALSE(art.liquidMaterial);
    EXPECT_FALSE(art.font);  // the fixture names none

    // The same asset passes the device-free check.
    EXPECT_TRUE(ArtCatalogReader::Check(Testing::FixtureAssets()).empty());
}

TEST_F(ArtCatalogReaderTest, TexturesAreUprightSoRectsCountFromTheBottom) {
    // The fixture's coin (gold) and knob (white) lie in the lower half of the picture as the manifest
    // counts y; read upside down, their rects would cover transparent texels.
    const auto art = ArtCatalogReader::Read(Testing::FixtureAssets()).catalog;
    // The sprites are drawn and read back, because the rects alone would look right even with the
    // picture upside down.
    Engine::Scene scene;
    Engine::Camera& camera = scene.CreateObject("Camera").Add<Engine::Camera>();
    camera.target = Engine::RenderTarget::Create(200, 100, "catalog test");
    // With black behind the sprites, a rect that landed on transparent texels reads near zero and
    // fails the brightness checks below.
    camera.clearColor = Color::Black();
    Engine::Canvas& canvas = scene.CreateObject("UI").Add<Engine::Canvas>();
    canvas.worldCamera = &camera;
    // Puts a sprite on the canvas as a 64 x 64 image centred at x on the middle line.
    const auto add = [&](const ArtCatalog::SpritePtr& sprite, float x) {
        Engine::SceneObject& o = canvas.Object().CreateChild(sprite->name);
        Engine::RectNode& node = o.Add<Engine::RectNode>();
        node.SetAnchoredPosition({x, 0});
        node.SetSizeDelta({64, 64});
        o.Add<Engine::UiImage>().sprite = sprite;
    };
    // The target is 200 pixels wide with the canvas origin in its middle, so x = -50 lands on
    // column 50 and x = 50 on column 150. Each image reaches 32 pixels to either side, 18 to 82
    // and 118 to 182, so the two do not overlap.
    add(art->coin, -50);
    add(art->toggleKnob, 50);
    Engine::SceneRenderer::Render(scene, camera);
    // ReadPixels reads the active target, so the camera's own has to be made active first.
    Engine::Graphics::SetActiveTarget(camera.target.get());
    const Engine::Image frame = Engine::Graphics::ReadPixels();
    // Row 50 is the middle of the 100 rows, well inside the sprites from whichever end the rows
    // are counted.
    const auto coin = frame.At(50, 50);
    const auto knob = frame.At(150, 50);
    EXPECT_GT(coin[0], 200);
    EXPECT_GT(coin[1], 150);
    // Low blue is what tells the gold coin from the white knob, whose three channels must all be
    // above 230.
    EXPECT_LT(coin[2], 120);
    EXPECT_GT(knob[0], 230);
    EXPECT_GT(knob[1], 230);
    EXPECT_GT(knob[2], 230);
    scene.DestroyAll();
}

TEST_F(ArtCatalogReaderTest, AFaultySlotStaysEmptyAndTheRestLoads) {
    // Each case breaks one rule for a slot. A border's first and third numbers share the width,
    // the second and fourth the height: 6 + 6 = 12 does not fit a rect 10 wide, and 8 + 3 = 11
    // does not fit one 10 high. Likewise the first rect runs from 400 to 600 across the picture,
    // and the second from 500 to 520 up it.
    const struct {
        const char* what;
        std::string sprite;   // the faulty entry, for slot playButton
        const char* fragment; // besides the slot's name
    } cases[] = {
        {"rect outside", R"("playButton": { "texture": "ui", "rect": [400, 0, 200, 10] })", "outside"},
        {"rect above the top", R"("playButton": { "texture": "ui", "rect": [0, 500, 10, 20] })", "outside"},
        {"rect at a negative x", R"("playButton": { "texture": "ui", "rect": [-1, 0, 10, 10] })", "outside"},
        {"rect without width", R"("playButton": { "texture": "ui", "rect": [10, 10, 0, 10] })", "no area"},
        {"rect of three numbers", R"("playButton": { "texture": "ui", "rect": [10, 10, 5] })", "rect"},
        {"zero pixels per unit", R"("playButton": { "texture": "ui", "rect": [0, 0, 10, 10], "pixelsPerUnit": 0 })", "pixels per unit"},
        {"negative pixels per unit", R"("playButton": { "texture": "ui", "rect": [0, 0, 10, 10], "pixelsPerUnit": -5 })", "pixels per unit"},
        {"pixels per unit as text", R"("playButton": { "texture": "ui", "rect": [0, 0, 10, 10], "pixelsPerUnit": "100" })", "pixelsPerUnit"},
        {"border wider than the sprite", R"("playButton": { "texture": "ui", "rect": [0, 0, 10, 10], "border": [6, 0, 6, 0] })", "border"},
        {"border taller than the sprite", R"("playButton": { "texture": "ui", "rect": [0, 0, 10, 10], "border": [0, 8, 0, 3] })", "border"},
        {"negative border", R"("playButton": { "texture": "ui", "rect": [0, 0, 10, 10], "border": [-1, 0, 0, 0] })", "border"},
        {"texture that does not load", R"("playButton": { "texture": "gone", "rect": [0, 0, 10, 10] })", "did not load"},
        {"unknown texture", R"("playButton": { "texture": "nowhere", "rect": [0, 0, 10, 10] })", "nowhere"},
        {"no texture", R"("playButton": { "rect": [0, 0, 10, 10] })", "texture"},
        {"not an object", R"("playButton": 7)", "object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Parse takes the manifest as text, while the picture files it names are still read from
        // the folder given beside it.
        const ArtCatalogLoad load = ArtCatalogReader::Parse(Manifest(c.sprite), Testing::FixtureAssets());
        EXPECT_TRUE(load.manifestRead);
        // The slot's name is searched with its quotes, so a message about another slot cannot pass
        // for this one.
        EXPECT_TRUE(HasError(load, "\"playButton\"", c.fragment)) << All(load);
        // The slot is left empty instead of holding a sprite with a corrected rect or border, and
        // the coin next to it is untouched.
        EXPECT_FALSE(load.catalog->playButton);
        EXPECT_TRUE(load.catalog->coin);
    }
    // The texture that does not load is named once on its own, whoever uses it.
    const ArtCatalogLoad load = ArtCatalogReader::Parse(Manifest(""), Testing::FixtureAssets());
    EXPECT_TRUE(HasError(load, "texture \"gone\"", "does not load")) << All(load);
    // Exactly one error: the good coin adds none, so a texture reported twice would show in the
    // count.
    EXPECT_EQ(load.errors.size(), 1u) << All(load);
}

TEST_F(ArtCatalogReaderTest, ValuesThatCannotBeUsedKeepTheirDefaults) {
    // The fragments are paths to the refused value, such as bottle.baseCapacity or
    // liquidColors[1], so the message leads an artist straight to the entry.
    const struct {
        const char* what;
        std::string rest;
        const char* fragment;
    } cases[] = {
        {"zero bottle pixels per unit", R"("bottle": { "pixelsPerUnit": 0, "unit": 90 })", "bottle.pixelsPerUnit"},
        {"bottle field of the wrong type", R"("bottle": { "spriteWidth": "wide" })", "bottle.spriteWidth"},
        {"fractional base capacity", R"("bottle": { "baseCapacity": 4.5 })", "bottle.baseCapacity"},
        {"colour without hash", R"("colors": { "stoneLiquid": "8A837B" })", "colors.stoneLiquid"},
        {"colour with bad digits", R"("colors": { "hiddenLiquid": "#6E73ZZ" })", "colors.hiddenLiquid"},
        {"one bad liquid entry", R"("colors": { "liquidColors": ["#FF0000", 12] })", "liquidColors[1]"},
        {"unknown slot", R"("sprites2": {}, "materials": { "glassMaterial": null })", "glassMaterial"},
        {"missing shader", R"("materials": { "liquidMaterial": { "shader": "Brimwell/NoSuchShader" } })", "liquidMaterial"},
        {"shader name leaving the folder", R"("materials": { "skinMaterial": { "shader": "../secret" } })", "skinMaterial"},
        {"bad property", R"("materials": { "spriteMaterial": { "shader": "Brimwell/Sprite", "properties": { "_X": [1, 2] } } })", "\"_X\""},
        {"texture leaving the folder", R"("materials": {}, "backdropProps": "up")", "backdropProps"},
        {"font that does not exist", R"("font": "fonts/None.ttf")", "font"},
        {"font path leaving the folder", R"("font": "../assets/fonts/Vazirmatn-Bold.ttf")", "font"},
    };
    // The same defaults are checked after every case, which also shows that a fault in one section
    // does not disturb the others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ArtCatalogLoad load = ArtCatalogReader::Parse(Manifest("", c.rest), Testing::FixtureAssets());
        // The missing "gone" texture adds an error of its own to each case, so having some error
        // proves nothing; the fragment has to be found.
        EXPECT_TRUE(HasError(load, c.fragment, "")) << All(load);
        const ArtCatalog& art = *load.catalog;
        EXPECT_EQ(art.bottle.pixelsPerUnit, 160.0f);
        EXPECT_EQ(art.bottle.spriteWidth, 172.0f);
        // A capacity is a whole number: 4.5 is refused, not cut down to 4 in silence, and the
        // error checked above tells the two apart.
        EXPECT_EQ(art.bottle.baseCapacity, 4);
        EXPECT_EQ(art.stoneLiquid, ArtCatalog::Hex(0x8A837B));
        EXPECT_EQ(art.hiddenLiquid, ArtCatalog::Hex(0x6E7385));
        // The colour list is taken whole or not at all. With ["#FF0000", 12] the first entry is
        // good, yet the default list stays; keeping a part would shift or shorten the codes that
        // index it.
        EXPECT_EQ(art.liquidColors, ArtCatalog::DefaultLiquidColors());
        EXPECT_FALSE(art.liquidMaterial);
        EXPECT_FALSE(art.skinMaterial);
        EXPECT_TRUE(art.coin);
    }
    // Fields beside the refused one still load.
    const auto load = ArtCatalogReader::Parse(Manifest("", R"("bottle": { "pixelsPerUnit": -1, "unit": 90 })"), Testing::FixtureAssets());
    // The refused -1 leaves its neighbour alone: unit becomes 90, where an untouched catalog has
    // another value.
    EXPECT_EQ(load.catalog->bottle.unit, 90.0f);
    // A material keeps its good properties when one is refused.
    const auto material = ArtCatalogReader::Parse(
        Manifest("", R"("materials": { "spriteMaterial": { "shader": "Brimwell/Sprite", "properties": { "_X": true, "_Y": 2 } } })"),
        Testing::FixtureAssets());
    // Asserted before use, since the next line goes through the pointer. Refusing "_X" must not
    // cost the whole material.
    ASSERT_TRUE(material.catalog->spriteMaterial);
    EXPECT_EQ(material.catalog->spriteMaterial->Properties().GetFloat(Engine::PropertyId("_Y")), 2.0f);
}

// Check returns the errors alone and builds no catalog, so it can serve a tool that has no device.
// It must report what a real load would, which is shown on a folder built for the purpose.
TEST_F(ArtCatalogReaderTest, TheDeviceFreeCheckFindsTheSameFaults) {
    namespace fs = std::filesystem;
    // The process id keeps two runs of the program at the same time out of each other's folder.
    const fs::path root = fs::path(::testing::TempDir()) / ("art-check-" + std::to_string(::getpid()));
    fs::create_directories(root / "art");
    // The folder is not removed afterwards, so a later process with the same id may find the
    // picture already there; overwriting keeps the copy from throwing.
    fs::copy_file(Testing::FixtureAssets() + "/art/ui.png", root / "art/ui.png", fs::copy_options::overwrite_existing);
    // The stream is a temporary that closes at the end of this statement, so the manifest is fully
    // on disk before Check opens it.
    std::ofstream(root / "art/catalog.json")
        << Manifest(R"("playButton": { "texture": "ui", "rect": [400, 0, 200, 10] },
                       "hudPill": { "texture": "ui", "rect": [0, 0, 10, 10], "pixelsPerUnit": 0 })",
                    R"("materials": { "liquidMaterial": { "shader": "Brimwell/NoSuchShader" } })");
    const auto errors = ArtCatalogReader::Check(root.string());
    // The same search as HasError, over the plain list that Check returns.
    const auto has = [&](const char* a, const char* b) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(a) != std::string::npos && e.find(b) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("\"playButton\"", "outside"));
    EXPECT_TRUE(has("\"hudPill\"", "pixels per unit"));
    EXPECT_TRUE(has("texture \"gone\"", "does not load"));
    EXPECT_TRUE(has("\"liquidMaterial\"", "does not exist"));
    // Two sprites, one texture and one shader make four errors. A fault reported twice, or the
    // good coin refused, would change the count.
    EXPECT_EQ(errors.size(), 4u);
}

// A texture's file must be a relative path that does not climb out of the asset folder. A path
// through ".." and an absolute one are both refused.
TEST_F(ArtCatalogReaderTest, TextureFilesMustStayInsideTheAssets) {
    const auto load = ArtCatalogReader::Parse(
        R"({ "textures": { "up": { "file": "../fixtures/art/ui.png" }, "abs": { "file": "/etc/hostname" } },
             "sprites": { "coin": { "texture": "up", "rect": [0, 0, 10, 10] } } })",
        Testing::FixtureAssets());
    EXPECT_TRUE(HasError(load, "texture \"up\"", "relative")) << All(load);
    EXPECT_TRUE(HasError(load, "texture \"abs\"", "relative")) << All(load);
    // The sprite gets an error of its own as a consequence, so a refused texture is followed
    // through to the slot left empty by it.
    EXPECT_TRUE(HasError(load, "sprite \"coin\"", "did not load")) << All(load);
    EXPECT_FALSE(load.catalog->coin);
}

// A load hands back a catalog even when there is nothing to read, so callers need no null check;
// manifestRead tells them whether its values came from a manifest.
TEST_F(ArtCatalogReaderTest, AnUnusableManifestGivesTheDefaults) {
    const ArtCatalogLoad missing = ArtCatalogReader::Read(Testing::FixtureAssets(), "art/none.json");
    EXPECT_FALSE(missing.manifestRead);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("none.json"), std::string::npos);
    // 15 is the length of the built-in colour list; the fixture's own list has 12, so the two
    // cannot be confused.
    EXPECT_EQ(missing.catalog->liquidColors.size(), 15u);

    // Some of these are not JSON and some are JSON whose top level is not an object. Both count as
    // a manifest that was not read.
    for (const char* text : {"", "[]", "5", "{ \"sprites\": ", "null"}) {
        SCOPED_TRACE(text);
        const ArtCatalogLoad load = ArtCatalogReader::Parse(text, Testing::FixtureAssets());
        EXPECT_FALSE(load.manifestRead);
        EXPECT_FALSE(load.Ok());
        // Asserted, because the next line goes through the pointer to compare the bottle with its
        // defaults.
        ASSERT_TRUE(load.catalog);
        EXPECT_EQ(load.catalog->bottle, BottleMetrics{});
    }
    // The device-free check also reports a manifest name that leads out of the folder, rather than
    // returning an empty list.
    EXPECT_FALSE(ArtCatalogReader::Check(Testing::FixtureAssets(), "../art/catalog.json").empty());

    // The capture has to exist before Load runs. Load returns a bare catalog with no error list,
    // so the log is where its faults can be seen.
    Engine::LogCapture capture;
    Engine::Assets::SetRoot(Testing::FixtureAssets());
    const auto catalog = ArtCatalogReader::Load("art/none.json");
    // With no name given, Load finds the fixture's manifest under the root set above, and the coin
    // shows that it was really read.
    EXPECT_TRUE(ArtCatalogReader::Load()->coin);
    // The root was set for the whole program, so the reader is replaced before the test ends.
    Engine::Assets::Install(nullptr);
    EXPECT_TRUE(catalog);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "[Art] manifest"));
}

TEST_F(ArtCatalogReaderTest, FontIsReadFromTheAssets) {
    // A manifest may name a font and nothing else: the sections left out are no error.
    const auto load = ArtCatalogReader::Parse(R"({ "font": "fonts/Vazirmatn-Bold.ttf" })", Testing::ProjectAssets());
    ASSERT_TRUE(load.Ok()) << All(load);
    ASSERT_TRUE(load.catalog->font);
    // U+06F4 is the extended Arabic-Indic digit four, as written in Persian, so a fallback font
    // with Latin glyphs alone would not pass.
    EXPECT_TRUE(load.catalog->font->HasGlyph(U'\u06F4'));
}

// Holds the real asset to the numbers in its own manifest, so a picture redrawn at another size
// without its metrics is noticed here.
TEST_F(ArtCatalogReaderTest, TheGamesOwnAssetFitsTheReaderAndTheMetrics) {
    // Skipped, not failed, while the project has no catalog file.
    if (!std::filesystem::exists(Testing::ProjectAssets() + "/art/catalog.json")) GTEST_SKIP() << "the art asset is not there yet";
    const ArtCatalogLoad load = ArtCatalogReader::Read(Testing::ProjectAssets());
    ASSERT_TRUE(load.manifestRead) << All(load);
    // Materials name shaders that other parts of the game provide; everything else must load cleanly.
    for (const std::string& error : load.errors)
        EXPECT_EQ(error.rfind("material ", 0), 0u) << error;
    const ArtCatalog& art = *load.catalog;
    // The loop goes over addresses of the slots, so a braced list can hold them without copying
    // the shared pointers.
    for (const auto* slot : {&art.toggleOn, &art.toggleOff, &art.toggleKnob, &art.popupPanel, &art.coin, &art.bottleBack,
                             &art.bottleFront, &art.liquidBody, &art.motifs})
        EXPECT_TRUE(*slot);
    // The plain bottle pictures are what the metrics describe.
    for (const auto* bottle : {&art.bottleBack, &art.bottleFront}) {
        // An empty slot was already reported by the loop above, which carries on after a failure;
        // passing over it here avoids reading through null.
        if (!*bottle) continue;
        // Sprite sizes in the metrics are in texels, like the rect, so the two compare directly
        // and exactly with no scale between them.
        EXPECT_EQ((*bottle)->TextureRect().width, art.bottle.spriteWidth) << (*bottle)->name;
        EXPECT_EQ((*bottle)->TextureRect().height, art.bottle.spriteHeight) << (*bottle)->name;
        EXPECT_EQ((*bottle)->PixelsPerUnit(), art.bottle.pixelsPerUnit) << (*bottle)->name;
    }
    EXPECT_GE(art.liquidColors.size(), 15u);
    EXPECT_TRUE(art.font);
}

namespace {

namespace fs = std::filesystem;

// Reads a whole file unchanged. Stream buffer iterators skip no whitespace, and binary mode leaves
// line ends alone. A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so a short sheet written over a longer one leaves no tail of the old bytes. The
// stream closes on return, and the file can be read straight after.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A copy of the fixture's art in a folder of its own, where sheets can be laid beside the pictures.
class SheetFolder {
public:
    // Clears what an earlier process with the same id may have left, since copy_file throws when
    // its target exists. The name depends on the process alone, so two of these must not be alive
    // at once: they would share the folder, and the first to go would delete it for both.
    SheetFolder() : root_(fs::temp_directory_path() / ("brimwell-sheets-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "art");
        for (const char* file : {"catalog.json", "ui.png", "props.png"})
            fs::copy_file(fs::path(Testing::FixtureAssets()) / "art" / file, root_ / "art" / file);
    }
    // Removes the folder with the sheets the test wrote into it, also when an assertion left the
    // test early.
    ~SheetFolder() { fs::remove_all(root_); }
    std::string Root() const { return root_.string(); }
    fs::path Art(const std::string& file) const { return root_ / "art" / file; }

private:
    fs::path root_;
};

// Counts the warnings that hold the part. Each entry adds its condition as 0 or 1, so errors and
// plain messages with the same text are left out.
std::size_t Warnings(const Engine::LogCapture& log, const std::string& part) {
    std::size_t n = 0;
    for (const auto& e : log.Entries()) n += e.level == Engine::LogLevel::Warning && e.text.find(part) != std::string::npos;
    return n;
}

// The catalog reads a current sheet in place of its picture, says so when one beside a picture no longer
// belongs to it, and loads the same either way; the textures keep no copy of their texels.
TEST_F(ArtCatalogReaderTest, TexturesComeFromCurrentSheetsAndAStaleOneIsSaidAndPassedOver) {
    // The first load has no sheet beside the pictures, and gives the sizes the later one is
    // measured against.
    const SheetFolder folder;
    const ArtCatalogLoad plain = ArtCatalogReader::Read(folder.Root());
    ASSERT_TRUE(plain.Ok()) << All(plain);

    // Made from the very bytes of ui.png and under its name, so the sheet is current.
    WriteBytes(folder.Art("ui.texels"), Engine::TexelSheet::Make(FileBytes(folder.Art("ui.png")), "art/ui.png"));
    Engine::LogCapture quiet;
    const ArtCatalogLoad sheet = ArtCatalogReader::Read(folder.Root());
    // A current sheet is taken without a word in the log; any entry at all fails this.
    EXPECT_EQ(quiet.Count(), 0u);
    ASSERT_TRUE(sheet.Ok()) << All(sheet);
    ASSERT_TRUE(sheet.catalog->coin);
    const auto texture = sheet.catalog->coin->GetTexture();
    EXPECT_EQ(texture->Width(), plain.catalog->coin->GetTexture()->Width());
    EXPECT_EQ(texture->Height(), plain.catalog->coin->GetTexture()->Height());
    EXPECT_TRUE(texture->premultiplied);
    // Restorable with no copy kept: the texels can be had again without holding them in memory.
    EXPECT_TRUE(texture->Restorable());
    EXPECT_FALSE(texture->KeepsCopy());

    // A sheet of another picture: the picture is decoded, the catalog is whole, and the log says why.
    WriteBytes(folder.Art("ui.texels"), Engine::TexelSheet::Make(FileBytes(folder.Art("props.png")), "art/props.png"));
    Engine::LogCapture log;
    const ArtCatalogLoad stale = ArtCatalogReader::Read(folder.Root());
    EXPECT_TRUE(stale.Ok()) << All(stale);
    EXPECT_TRUE(stale.catalog->coin);
    // One warning for the one stale sheet, although several sprites are cut from that texture.
    EXPECT_EQ(Warnings(log, "art/ui.texels"), 1u);
}

// Answers the fixture's picture once; every later read of it gets bytes that do not decode. A catalog
// that loads whole after a preload therefore took the preloaded texels instead of reading again.
class OnceReader final : public Engine::IAssetReader {
public:
    // Wraps a plain file reader on the given root; whatever is not the one picture goes straight
    // through to it.
    explicit OnceReader(std::string root) : files_(std::move(root)) {}
    bool Exists(std::string_view name) const override { return files_.Exists(name); }
    std::vector<std::uint8_t> ReadBytes(std::string_view name) const override {
        // The name is compared first, so the counter moves for this picture alone. The first read
        // makes it 1 and passes; the second makes it 2 and gets three bytes that are no picture.
        if (name == "art/ui.png" && ++reads_ > 1) return {1, 2, 3};
        return files_.ReadBytes(name);
    }
    std::string ReadText(std::string_view name) const override { return files_.ReadText(name); }
    const std::string& Root() const override { return files_.Root(); }
    // The reader made here wraps none of the counting, so reads through it do not show in Reads.
    std::shared_ptr<IAssetReader> WithRoot(std::string root) const override { return files_.WithRoot(std::move(root)); }
    int Reads() const { return reads_; }

private:
    Engine::FileAssetReader files_;
    // Mutable because ReadBytes is const, and atomic because the preload may read on a worker
    // while the test's thread uses the same reader.
    mutable std::atomic<int> reads_{0};
};

// The folder has pictures but no sheets, so ui.png itself must be read, either by the preload or
// by the load.
TEST_F(ArtCatalogReaderTest, AReadAfterAPreloadTakesTheTexelsReadOnAWorker) {
    const SheetFolder folder;
    // Kept so that the reader other tests rely on can be put back.
    const std::shared_ptr<const Engine::IAssetReader> previous = Engine::Assets::Shared();
    const auto once = std::make_shared<OnceReader>(folder.Root());
    // Preload takes no reader and goes through the installed one, so this has to come before it.
    Engine::Assets::Install(once);
    ArtCatalogReader::Preload();
    const ArtCatalogLoad load = ArtCatalogReader::Read(*once);
    // Put back before any expectation is checked. Shared hands out a pointer to const while
    // Install wants one without it, hence the cast.
    Engine::Assets::Install(std::const_pointer_cast<Engine::IAssetReader>(previous));
    EXPECT_TRUE(load.Ok()) << All(load);
    EXPECT_TRUE(load.catalog->coin);
    // The single read was the preload's. A load that ignored it would have made a second and been
    // given the bad bytes.
    EXPECT_EQ(once->Reads(), 1);

    // Without a preload the same reader is read again, and fails: the case above is no accident.
    const ArtCatalogLoad again = ArtCatalogReader::Read(*once);
    // The first load used up the preloaded texels, so this one asks the reader again, for the
    // second time, and gets the bytes that do not decode.
    EXPECT_TRUE(HasError(again, "texture \"ui\"", "does not load")) << All(again);
}

}  // namespace
