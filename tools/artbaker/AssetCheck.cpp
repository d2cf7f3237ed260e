/*
 * Loads the stored manifest, decodes each texture it names to learn the real picture sizes, then
 * checks sprites, bottle, colours, font and materials against that data. Findings gather in one
 * CheckReport, so a single run can list many faults; a manifest that cannot be opened or parsed
 * ends the run at once, because nothing after it could be judged. Textures must be loaded before
 * the sprites, since a sprite's rectangle is compared with its decoded texture. The game's own
 * catalog reader runs last, and its lines are filtered against the shader files already found
 * missing.
 */
#include "tools/artbaker/AssetCheck.h"

#include "engine/render/Image.h"
#include "engine/render/Shader.h"
#include "tools/artbaker/Bake.h"
#include "tools/artbaker/CatalogSlots.h"
#include "view/art/ArtCatalogReader.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace Brimwell::ArtBaker {

// CheckSprite looks slots up here by name and rejects one whose four borders are all zero. One
// edge above zero is enough: liquidBody is baked with 0, 4, 0, 4 and passes. The list is built on
// the first call and lives until the program ends, so the returned reference stays valid.
const std::vector<std::string>& SlicedSlots() {
    static const std::vector<std::string> slots = {
        "popupPanel", "tipPanel", "hudPill", "pillGreen", "pillViolet", "pillGold", "pillRed", "pillCyan", "cardGlow",
        "barTrack", "barFill", "mapBanner", "dayCard", "dayCardToday", "tabOn", "tabOff", "cardStandard", "cardRare",
        "cardEpic", "cardLegendary", "bottleBack", "bottleFront", "iceFront", "iceCracks", "capRing", "liquidBody"};
    return slots;
}

namespace {

using Json = nlohmann::json;

// The whole string has to match, so "#2B1060" and "#2B1060E6" pass while "#FFF" or a colour
// without its # fails. A value that is not a string, null included, gives false instead of
// throwing.
bool IsColour(const Json& value) {
    static const std::regex form("#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
    return value.is_string() && std::regex_match(value.get<std::string>(), form);
}

// Taken from the decoded PNG, not from anything the manifest says about it.
struct Size {
    int width = 0, height = 0;
};

// Faults of form return at once, because the lines below index into the value just tested. Faults
// of range only add an error and go on, so one slot can report several.
void CheckSprite(const std::string& slot, const Json& s, const std::map<std::string, Size>& textures, CheckReport& report) {
    auto error = [&](const std::string& what) { report.errors.push_back(slot + ": " + what); };
    if (!s.is_object()) return error("is not a sprite record");
    const std::string texture = s.value("texture", "");
    const auto found = textures.find(texture);
    if (found == textures.end()) return error("names the unknown texture '" + texture + "'");
    // A missing key becomes null, which fails the array test below and is reported like a
    // malformed rectangle.
    const Json rect = s.value("rect", Json());
    // Whole numbers are demanded before the conversion to int, which would otherwise cut 10.5 down
    // to 10 without a word.
    if (!rect.is_array() || rect.size() != 4 || !std::all_of(rect.begin(), rect.end(), [](const Json& v) { return v.is_number_integer(); }))
        return error("has no rect of four whole numbers");
    const int x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    if (w <= 0 || h <= 0) error("has an empty rect");
    // A sprite may touch the edge of its texture: in a sheet 1024 wide, x 852 with width 172 ends
    // at 1024 and passes, x 853 does not.
    if (x < 0 || y < 0 || x + w > found->second.width || y + h > found->second.height)
        error("rect [" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) +
              "] lies outside its " + std::to_string(found->second.width) + " x " + std::to_string(found->second.height) + " texture");
    // The default of 0 makes a missing key fail the same test as a zero or negative value.
    const double ppu = s.value("pixelsPerUnit", 0.0);
    if (!(ppu > 0.0)) error("has pixels per unit " + std::to_string(ppu) + " (must be above 0)");
    const Json pivot = s.value("pivot", Json());
    if (!pivot.is_array() || pivot.size() != 2 || !pivot[0].is_number() || !pivot[1].is_number()) error("has no pivot pair");
    // The border may be left out and then counts as four zeros; that is an error only for the
    // slots in SlicedSlots.
    const Json border = s.value("border", Json::array({0, 0, 0, 0}));
    if (!border.is_array() || border.size() != 4 || !std::all_of(border.begin(), border.end(), [](const Json& v) { return v.is_number(); }))
        return error("has no border of four numbers");
    // The order is left, bottom, right, top, so left and right share the width, bottom and top the
    // height. Together they may use up the sprite exactly, leaving no middle.
    const double l = border[0], b = border[1], r = border[2], t = border[3];
    if (l < 0 || b < 0 || r < 0 || t < 0) error("has a negative border");
    if (l + r > w || b + t > h) error("border does not fit the sprite");
    const auto& sliced = SlicedSlots();
    if (std::find(sliced.begin(), sliced.end(), slot) != sliced.end() && l == 0 && b == 0 && r == 0 && t == 0)
        error("is drawn sliced but has no border");
}

// Compares the bottle's metrics with fixed numbers, then the five frame layers with the same
// geometry. A layer, rectangle or border of the wrong form is passed over here, as CheckSprite
// deals with the form of a record.
void CheckBottle(const Json& sprites, const Json& metrics, CheckReport& report) {
    const Json defaults = {{"unit", 100},        {"baseCapacity", 4},   {"liquidBottom", 15}, {"liquidWidth", 124},   {"liquidRadius", 40},
                           {"interiorTop", 461}, {"spriteWidth", 172},  {"spriteHeight", 492}, {"pixelsPerUnit", 160}};
    // Baked skins and their glints assume these exact numbers.
    for (const auto& [key, value] : defaults.items()) {
        // The key is looked for first, because a constant JSON object must not be indexed with a
        // key it lacks. Both sides are compared as double, so 100 and 100.0 are equal, while the
        // text "100" fails.
        if (!metrics.contains(key) || !metrics[key].is_number() || metrics[key].get<double>() != value.get<double>())
            report.errors.push_back("bottle." + key + " must be " + value.dump());
    }
    for (const char* slot : {"bottleBack", "bottleFront", "iceFront", "iceCracks", "capRing"}) {
        const Json s = sprites.value(slot, Json());
        if (!s.is_object()) continue;
        auto error = [&](const std::string& what) { report.errors.push_back(std::string(slot) + ": " + what); };
        const Json rect = s.value("rect", Json());
        if (rect.is_array() && rect.size() == 4 && (rect[2] != 172 || rect[3] != 492)) error("must be 172 x 492 pixels");
        if (s.value("pixelsPerUnit", 0.0) != 160.0) error("must have 160 pixels per unit");
        // JSON numbers compare by value, so a pivot written as [0.5, 0] matches too.
        if (s.value("pivot", Json()) != Json::array({0.5, 0.0})) error("must pivot at its bottom centre");
        const Json border = s.value("border", Json());
        if (!border.is_array() || border.size() != 4) continue;
        const double b = border[1], t = border[3];
        // The base keeps the floor and its rounded corners, the top keeps the neck above the interior;
        // at capacity 2 the bottle is 200 pixels shorter and both must still fit unshrunk.
        if (b < 15 + 40) error("bottom border must keep the base (at least 55 pixels)");
        if (t < 492 - 461) error("top border must keep the neck (at least 31 pixels)");
        // The baker's borders of 56 and 96 meet all three limits: 56 is at least 55, 96 is at
        // least 31, and their sum of 152 is within 292.
        if (b + t > 492 - 200) error("borders must fit a bottle of capacity 2 (292 pixels)");
    }
}

}  // namespace

CheckReport CheckCatalog(const std::string& assetsFolder) {
    CheckReport report;
    const std::filesystem::path root(assetsFolder);
    std::ifstream in(root / ManifestFile);
    if (!in) {
        report.errors.push_back("cannot read " + (root / ManifestFile).string());
        return report;
    }
    Json manifest;
    try {
        manifest = Json::parse(in);
    } catch (const Json::exception& e) {
        report.errors.push_back(std::string(ManifestFile) + " is not JSON: " + e.what());
        return report;
    }
    // Only textures that load get in. A broken PNG therefore gives its own error and another for
    // each sprite that names it.
    std::map<std::string, Size> textures;
    // Kept in a named variable because items() refers to the object it is called on; a temporary
    // would be gone before the loop ran.
    const Json textureEntries = manifest.value("textures", Json::object());
    for (const auto& [name, entry] : textureEntries.items()) {
        const std::string file = entry.value("file", "");
        try {
            const Engine::Image image = Engine::Image::LoadPng((root / file).string());
            textures[name] = {image.Width(), image.Height()};
        } catch (const std::exception& e) {
            report.errors.push_back("texture " + name + ": " + e.what());
        }
    }
    const Json sprites = manifest.value("sprites", Json::object());
    for (const std::string& slot : CatalogSlots()) {
        if (!sprites.contains(slot) || sprites[slot].is_null()) {
            report.errors.push_back(slot + ": the slot is empty");
            continue;
        }
        // A slot counts as resolved when CheckSprite added nothing for it. Errors found later,
        // such as those of CheckBottle, do not lower the count.
        const std::size_t before = report.errors.size();
        CheckSprite(slot, sprites[slot], textures, report);
        if (report.errors.size() == before) ++report.slotsResolved;
    }
    // The opposite direction of the loop above: a misspelt slot shows up twice, once as an empty
    // slot and once as an unknown name.
    for (const auto& [slot, value] : sprites.items())
        if (std::find(CatalogSlots().begin(), CatalogSlots().end(), slot) == CatalogSlots().end())
            report.errors.push_back(slot + ": no such slot in the catalog");
    CheckBottle(sprites, manifest.value("bottle", Json::object()), report);
    if (sprites.contains("fxGlow") && sprites["fxGlow"].is_object()) {
        const Json rect = sprites["fxGlow"].value("rect", Json());
        if (rect.is_array() && rect.size() == 4 && rect[2] != rect[3]) report.errors.push_back("fxGlow: must be square");
    }
    if (!textures.count(manifest.value("backdropProps", ""))) report.errors.push_back("backdropProps names no texture");

    const Json colours = manifest.value("colors", Json::object());
    for (const char* key : {"hiddenLiquid", "stoneLiquid"})
        if (!IsColour(colours.value(key, Json()))) report.errors.push_back(std::string("colors.") + key + " is not a colour");
    const Json liquids = colours.value("liquidColors", Json());
    if (!liquids.is_array() || liquids.empty()) report.errors.push_back("colors.liquidColors is not a list of colours");
    else
        for (std::size_t i = 0; i < liquids.size(); ++i)
            if (!IsColour(liquids[i])) report.errors.push_back("colors.liquidColors[" + std::to_string(i) + "] is not a colour");

    const std::string font = manifest.value("font", "");
    if (font.empty() || !std::filesystem::is_regular_file(root / font)) report.errors.push_back("font '" + font + "' is not a file");

    const Json materials = manifest.value("materials", Json::object());
    for (const auto& [name, material] : materials.items()) {
        // Null is a permitted entry; the baker writes spriteMaterial that way.
        if (material.is_null()) continue;
        const std::string shader = material.value("shader", "");
        if (shader.empty()) {
            report.errors.push_back("materials." + name + " names no shader");
            continue;
        }
        // "Brimwell/Liquid" is looked for as shaders/Brimwell/Liquid.glsl. The "name: shader" text
        // stored here is taken apart again below, so its separator must stay as it is.
        if (!std::filesystem::is_regular_file(root / "shaders" / (shader + ".glsl"))) report.missingShaders.push_back(name + ": " + shader);
        const Json properties = material.value("properties", Json::object());
        for (const auto& [property, value] : properties.items()) {
            // Of the baked liquid properties, _Shape passes as an array of four and _MainTex as an
            // object naming a loaded texture.
            const bool vector = value.is_array() && value.size() == 4;
            const bool texture = value.is_object() && textures.count(value.value("texture", ""));
            if (!value.is_number() && !vector && !IsColour(value) && !texture)
                report.errors.push_back("materials." + name + "." + property + " is not a number, vector, colour or texture");
        }
    }

    // The game's own reader must take the asset too. Its only expected complaint is a shader file
    // that has not landed yet, which is listed above instead.
    Engine::ShaderLibrary::SetRoot((root / "shaders").string());
    for (const std::string& line : View::ArtCatalogReader::Check(assetsFolder)) {
        // A line is dropped only if it quotes both the material and its missing shader, followed
        // by "does not exist". The match is on the reader's wording, so a change there turns these
        // lines into errors here.
        const bool notLanded = std::any_of(report.missingShaders.begin(), report.missingShaders.end(), [&](const std::string& m) {
            // "liquidMaterial: Brimwell/Liquid" splits at the first colon; the 2 steps over the
            // colon and the space.
            const std::string material = m.substr(0, m.find(':')), shader = m.substr(m.find(": ") + 2);
            return line.find("\"" + material + "\"") != std::string::npos && line.find("\"" + shader + "\" does not exist") != std::string::npos;
        });
        if (!notLanded) report.errors.push_back("reader: " + line);
    }
    return report;
}

}  // namespace Brimwell::ArtBaker
