/*
 * Turns a JSON manifest into an ArtCatalog plus a list of error lines, keeping a default wherever
 * an item cannot be used. Each public entry point ends in Run, which parses the text and hands the
 * object to a Reader; ReadFrom comes before it when the manifest has to be read through the asset
 * reader. The Reader loads textures first, because sprites, backdrop and materials look them up by
 * name. One flag, upload, separates a real read from a check that walks the same validation but
 * leaves textures, sprites and materials uncreated. Preload may run earlier and queue texel reads
 * under a key of root and file, which ReadTexture later asks for before loading by itself.
 */
#include "view/art/ArtCatalogReader.h"

#include "engine/assets/AssetReader.h"
#include "engine/assets/JsonNesting.h"
#include "engine/core/Log.h"
#include "engine/core/Preloads.h"
#include "engine/core/StartupTimes.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TexelSheet.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace Brimwell::View {

namespace {

using Json = nlohmann::json;

// Names come from the manifest; a damaged one may be any length.
std::string Quote(std::string_view s) {
    std::string quoted(1, '"');
    quoted += Engine::JsonExcerpt(s);
    quoted += '"';
    return quoted;
}

// Streams the value at default precision, so 64 prints as "64" and not "64.000000" as
// std::to_string would give; six significant digits are kept, which is enough for error lines.
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Engine::Color> ParseColor(const Json& value) {
    // The type test has to come first, since get_ref throws on a value that is not a string.
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the seven-character form, which fills just the first three bytes,
    // comes out opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Walks the text two hex digits at a time from index 1, past the '#'. For "#FF8000", i = 1
    // gives 15 * 16 + 15 = 255, i = 3 gives 128 and i = 5 gives 0, stored at (i - 1) / 2 = 0, 1
    // and 2. The result is about {1, 0.502, 0, 1}. The length test above guarantees that text[i +
    // 1] exists.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            byte = byte * 16 + digit;
        }
        bytes[(i - 1) / 2] = static_cast<std::uint8_t>(byte);
    }
    return Engine::Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

// Reads as double and tests the range before narrowing, because converting a double beyond the
// float range is undefined behaviour: 1e39 is refused, float's largest value being about 3.4e38.
// Booleans and numeric strings are not JSON numbers and give nullopt as well.
std::optional<float> ParseFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(v);
}

// An array of exactly n finite numbers.
template <std::size_t N>
std::optional<std::array<float, N>> ParseFloats(const Json& value) {
    // The array test must stand beside the size test, as an object with N members also has size N.
    if (!value.is_array() || value.size() != N) return std::nullopt;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = ParseFloat(value[i]);
        if (!v) return std::nullopt;
        out[i] = *v;
    }
    return out;
}

// The texels of a texture file, read on a worker while the display opens.
struct PreloadedTexels {
    Engine::PictureTexels texels;
    // Travels with the texels so that the warning is logged by ReadTexture when it takes them, not
    // by the worker.
    std::string note;
};

// Root and file are joined by a newline so that the boundary stays visible: root "ab" with file
// "c" and root "a" with file "bc" get different keys. Preload and TakePreloadedTexels must both
// build their keys here, or a finished preload would not be found.
std::string PreloadKey(const Engine::IAssetReader& assets, std::string_view file) {
    return assets.Root() + "\n" + std::string(file);
}

// Allocated once, on first use, and deliberately not deleted: no destructor runs at exit, so a
// worker still busy then does not find the store destroyed under it.
Engine::Preloads<PreloadedTexels>& TexelPreloads() {
    static auto* const preloads = new Engine::Preloads<PreloadedTexels>();
    return *preloads;
}

// Answers nullopt, with note untouched, when nothing was preloaded under this root and file; the
// caller then loads the file itself.
std::optional<Engine::PictureTexels> TakePreloadedTexels(const Engine::IAssetReader& assets, const std::string& file,
                                                         std::string& note) {
    std::optional<PreloadedTexels> preloaded = TexelPreloads().Take(PreloadKey(assets, file));
    if (!preloaded) return std::nullopt;
    note = std::move(preloaded->note);
    return std::move(preloaded->texels);
}

// What later items need to know of a texture. The size is held apart from the texture so that
// sprite rects can be measured in a check, where no texture object exists.
struct LoadedTexture {
    std::shared_ptr<Engine::Texture> texture;  // null in a check, or when it failed
    int width = 0;
    int height = 0;
    bool ok = false;
};

// One pass over a parsed manifest. It writes into a catalog that already holds its defaults and
// appends to the caller's error list, so a refused item usually needs no more than an error line
// and an early return. It holds references to the reader, the catalog and the list, and Run
// therefore uses it as a temporary while all three are alive.
class Reader {
public:
    Reader(const Engine::IAssetReader& assets, bool upload, ArtCatalog& catalog, std::vector<std::string>& errors)
        : assets_(assets), upload_(upload), catalog_(catalog), errors_(errors) {}

    // The manifest must be a JSON object. Textures have to come first: TextureFor searches
    // textures_, and a sprite, backdrop or material property read before them would be reported as
    // naming an unknown texture. "backdropProps" and "font" bypass Member because their values are
    // strings, not objects.
    void Read(const Json& manifest) {
        if (const Json* textures = Member(manifest, "textures", "textures")) ReadTextures(*textures);
        if (const Json* sprites = Member(manifest, "sprites", "sprites")) ReadSprites(*sprites);
        if (manifest.contains("backdropProps")) ReadBackdropProps(manifest["backdropProps"]);
        if (const Json* colors = Member(manifest, "colors", "colors")) ReadColors(*colors);
        if (const Json* bottle = Member(manifest, "bottle", "bottle")) ReadBottle(*bottle);
        if (manifest.contains("font")) ReadFont(manifest["font"]);
        if (const Json* materials = Member(manifest, "materials", "materials")) ReadMaterials(*materials);
    }

private:
    void Error(std::string line) { errors_.push_back(std::move(line)); }

    // The object under key, or null when absent; anything but an object (or null) is an error.
    const Json* Member(const Json& parent, const char* key, const std::string& what) {
        const auto it = parent.find(key);
        // An explicit null counts as absent, so a section can be switched off without an error.
        if (it == parent.end() || it->is_null()) return nullptr;
        if (!it->is_object()) {
            Error(what + ": not a JSON object");
            return nullptr;
        }
        return &*it;
    }

    // ---- textures

    void ReadTextures(const Json& textures) {
        // A failed texture is stored too, with ok false, which lets TextureFor tell a texture that
        // did not load from a name that was never listed.
        for (const auto& [name, entry] : textures.items()) textures_[name] = ReadTexture(name, entry);
    }

    // Without a usable file name the result is returned with ok false. A bad filter, wrap or
    // mipmaps value is milder: it adds an error line, but the texture still loads with the default
    // for that option.
    LoadedTexture ReadTexture(const std::string& name, const Json& entry) {
        const std::string what = "texture " + Quote(name);
        LoadedTexture loaded;
        // contains is asked before each operator[], because on a const nlohmann object indexing a
        // missing key is undefined behaviour, not an exception. The same pattern recurs through
        // the whole reader.
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            Error(what + ": needs a \"file\" text");
            return loaded;
        }
        const std::string file = entry["file"].get<std::string>();
        if (!Engine::IAssetReader::IsValidName(file)) {
            Error(what + ": the file name " + Quote(file) + " is not a plain relative name");
            return loaded;
        }
        Engine::FilterMode filter = Engine::FilterMode::Bilinear;
        Engine::WrapMode wrapU = Engine::WrapMode::Clamp;
        Engine::WrapMode wrapV = Engine::WrapMode::Clamp;
        bool mipmaps = false;
        if (entry.contains("filter")) {
            const Json& f = entry["filter"];
            // Comparing a JSON value of another type with a string yields false, so a number or
            // null here falls through to the error without a separate type test.
            if (f == "point") filter = Engine::FilterMode::Point;
            else if (f == "bilinear") filter = Engine::FilterMode::Bilinear;
            else if (f == "trilinear") filter = Engine::FilterMode::Trilinear;
            else Error(what + ": the filter must be \"point\", \"bilinear\" or \"trilinear\"; bilinear is used");
        }
        ReadWrap(what, entry, "wrapU", wrapU);
        ReadWrap(what, entry, "wrapV", wrapV);
        if (entry.contains("mipmaps")) {
            if (entry["mipmaps"].is_boolean()) mipmaps = entry["mipmaps"].get<bool>();
            else Error(what + ": \"mipmaps\" must be true or false; false is used");
        }
        try {
            // Sheets and pictures alike give texels with v = 0 at the bottom row, premultiplied.
            std::string note;
            // Texels from a preload are used when there are some; otherwise the file is read now,
            // on this thread. A note from either route becomes a warning in the log and not an
            // entry in errors_, so it does not make the load fail Ok().
            std::optional<Engine::PictureTexels> texels = TakePreloadedTexels(assets_, file, note);
            if (!texels) texels = Engine::TexelSheet::Load(assets_, file, &note);
            if (!note.empty()) Engine::Log::Warning("[Art] " + note);
            loaded.width = texels->width;
            loaded.height = texels->height;
            // A check stops short of this block, having decoded and measured the picture. The
            // reload callback may run long after this call, so it holds what WithRoot returns and
            // its own copy of the file name. Capturing assets_ by reference would dangle: the
            // overloads taking a folder pass a temporary reader that is gone once they return.
            if (upload_) {
                Engine::StartupTimes::Timer timer("catalog upload");
                // The texels go to the driver and are dropped: after a lost device the texture reads
                // its asset again rather than keeping a second copy of many megabytes.
                loaded.texture = Engine::Texture::FromTexels(
                    texels->width, texels->height, texels->Texels(),
                    [reader = assets_.WithRoot(assets_.Root()), file] { return Engine::TexelSheet::Load(*reader, file).TakeTexels(); },
                    mipmaps);
                loaded.texture->name = name;
                loaded.texture->SetFilter(filter);
                loaded.texture->SetWrap(wrapU, wrapV);
            }
            // Set last, after every step that may throw, so that a texture whose size is known but
            // whose upload failed still counts as not loaded.
            loaded.ok = true;
        } catch (const std::exception& e) {
            Error(what + ": does not load: " + e.what());
        }
        return loaded;
    }

    // Leaves mode as it was when the key is absent or the value unknown. The message promises
    // clamp, which holds because ReadTexture initialises both modes to Clamp before calling.
    void ReadWrap(const std::string& what, const Json& entry, const char* key, Engine::WrapMode& mode) {
        if (!entry.contains(key)) return;
        const Json& w = entry[key];
        if (w == "clamp") mode = Engine::WrapMode::Clamp;
        else if (w == "repeat") mode = Engine::WrapMode::Repeat;
        else Error(what + ": \"" + key + "\" must be \"clamp\" or \"repeat\"; clamp is used");
    }

    // The texture of that name for the item `what`, or null with an error.
    const LoadedTexture* TextureFor(const std::string& what, const Json& name) {
        // Also catches the null value ReadSprite passes when its entry has no "texture" key, so
        // missing and mistyped names share one message.
        if (!name.is_string()) {
            Error(what + ": needs a \"texture\" name");
            return nullptr;
        }
        const auto it = textures_.find(name.get<std::string>());
        if (it == textures_.end()) {
            Error(what + ": no texture " + Quote(name.get<std::string>()) + " in \"textures\"");
            return nullptr;
        }
        if (!it->second.ok) {
            Error(what + ": its texture " + Quote(it->first) + " did not load");
            return nullptr;
        }
        // The pointer stays valid while the later sections are read: textures_ is filled before
        // them, and a std::map does not move its elements.
        return &it->second;
    }

    // ---- sprites

    void ReadSprites(const Json& sprites) {
        for (const auto& [name, entry] : sprites.items()) {
            // The catalog defines which slots exist; the manifest can fill them but not add any.
            // The pointer leads straight into the catalog, so the assignment below is what
            // publishes the sprite.
            ArtCatalog::SpritePtr* slot = catalog_.FindSprite(name);
            if (!slot) {
                Error("sprite " + Quote(name) + ": no such slot");
                continue;
            }
            if (entry.is_null()) continue;
            *slot = ReadSprite(name, entry);
        }
    }

    // Answers null for a refused entry and, in a check, for a sound one too, so there the error
    // list is the result to look at. A fault in any field refuses the whole sprite; an absent
    // pivot, pixelsPerUnit or border takes its default.
    ArtCatalog::SpritePtr ReadSprite(const std::string& name, const Json& entry) {
        const std::string what = "sprite " + Quote(name);
        if (!entry.is_object()) {
            Error(what + ": not a JSON object or null");
            return nullptr;
        }
        const LoadedTexture* texture = TextureFor(what, entry.contains("texture") ? entry["texture"] : Json());
        if (!texture) return nullptr;

        const auto rect = entry.contains("rect") ? ParseFloats<4>(entry["rect"]) : std::nullopt;
        if (!rect) {
            Error(what + ": \"rect\" must be [x, y, width, height]");
            return nullptr;
        }
        const auto [x, y, w, h] = *rect;
        if (!(w > 0) || !(h > 0)) {
            Error(what + ": the rect " + Numbers(*rect) + " has no area");
            return nullptr;
        }
        // Touching the far edge is allowed. In a texture 256 wide, x = 200 with width 56 ends at
        // 256 and passes, while width 57 ends at 257 and is refused.
        if (x < 0 || y < 0 || x + w > static_cast<float>(texture->width) || y + h > static_cast<float>(texture->height)) {
            Error(what + ": the rect " + Numbers(*rect) + " lies outside its texture (" + std::to_string(texture->width) +
                  " x " + std::to_string(texture->height) + ")");
            return nullptr;
        }

        std::array<float, 2> pivot{0.5f, 0.5f};
        if (entry.contains("pivot")) {
            const auto p = ParseFloats<2>(entry["pivot"]);
            if (!p) {
                Error(what + ": \"pivot\" must be [x, y]");
                return nullptr;
            }
            pivot = *p;
        }

        // Used when the entry gives no value of its own; the test for a value above 0 comes after
        // both routes.
        float pixelsPerUnit = 100.0f;
        if (entry.contains("pixelsPerUnit")) {
            const auto ppu = ParseFloat(entry["pixelsPerUnit"]);
            if (!ppu) {
                Error(what + ": \"pixelsPerUnit\" must be a number");
                return nullptr;
            }
            pixelsPerUnit = *ppu;
        }
        if (!(pixelsPerUnit > 0)) {
            Error(what + ": pixels per unit must be above 0, not " + Number(pixelsPerUnit));
            return nullptr;
        }

        std::array<float, 4> border{0, 0, 0, 0};
        if (entry.contains("border")) {
            const auto b = ParseFloats<4>(entry["border"]);
            if (!b) {
                Error(what + ": \"border\" must be [left, bottom, right, top]");
                return nullptr;
            }
            border = *b;
        }
        const auto [left, bottom, right, top] = border;
        // The two opposite borders may meet but not overlap: on a sprite 64 wide, left 32 and
        // right 32 sum to 64 and fit, whereas 33 and 32 sum to 65 and are refused.
        if (left < 0 || bottom < 0 || right < 0 || top < 0 || left + right > w || bottom + top > h) {
            Error(what + ": the border " + Numbers(border) + " does not fit its " + Number(w) + " x " + Number(h) +
                  " sprite");
            return nullptr;
        }

        // Placed after all the tests on the entry, so a check reports the same faults in it as a
        // real read. Past this point texture->texture is set, because TextureFor let through just
        // those that loaded.
        if (!upload_) return nullptr;
        try {
            return Engine::Sprite::Create(texture->texture, {x, y, w, h}, {pivot[0], pivot[1]}, pixelsPerUnit,
                                          {left, bottom, right, top}, name);
        } catch (const std::exception& e) {
            Error(what + ": " + e.what());
            return nullptr;
        }
    }

    // Formats values for an error line, as in "[0, 0, 64, 32.5]".
    template <std::size_t N>
    static std::string Numbers(const std::array<float, N>& values) {
        std::string out = "[";
        for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + Number(values[i]);
        return out + "]";
    }

    // In a check the found texture carries a null pointer, so the catalog's backdrop stays empty
    // even when the name is good.
    void ReadBackdropProps(const Json& name) {
        if (name.is_null()) return;
        if (const LoadedTexture* texture = TextureFor("backdropProps", name)) catalog_.backdropProps = texture->texture;
    }

    // ---- colours and metrics

    void ReadColors(const Json& colors) {
        ReadColor(colors, "hiddenLiquid", catalog_.hiddenLiquid);
        ReadColor(colors, "stoneLiquid", catalog_.stoneLiquid);
        if (!colors.contains("liquidColors")) return;
        const Json& list = colors["liquidColors"];
        if (!list.is_array()) {
            Error("colors.liquidColors: not a list; the default colours are used");
            return;
        }
        // Collected on the side and moved into the catalog once every entry has parsed, so a bad
        // one leaves the default list whole. An empty list is valid and replaces the defaults with
        // no colours.
        std::vector<Engine::Color> parsed;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto c = ParseColor(list[i]);
            if (!c) {
                // Dropping or shifting one entry would change what every later colour index means.
                Error("colors.liquidColors[" + std::to_string(i) + "]: not \"#RRGGBB\" or \"#RRGGBBAA\"; the default colours are used");
                return;
            }
            parsed.push_back(*c);
        }
        catalog_.liquidColors = std::move(parsed);
    }

    // Writes target when the text parses and otherwise leaves it alone, so whatever the catalog
    // was built with remains.
    void ReadColor(const Json& colors, const char* key, Engine::Color& target) {
        if (!colors.contains(key)) return;
        if (const auto c = ParseColor(colors[key])) target = *c;
        else Error(std::string("colors.") + key + ": not \"#RRGGBB\" or \"#RRGGBBAA\"; the default is kept");
    }

    void ReadBottle(const Json& bottle) {
        BottleMetrics& m = catalog_.bottle;
        // Pairs each JSON key with a pointer to the member it sets, so one loop handles them all;
        // a new float metric needs one more row here. baseCapacity is an integer and is read
        // separately below.
        const std::pair<const char*, float BottleMetrics::*> floats[] = {
            {"unit", &BottleMetrics::unit},
            {"liquidBottom", &BottleMetrics::liquidBottom},
            {"liquidWidth", &BottleMetrics::liquidWidth},
            {"liquidRadius", &BottleMetrics::liquidRadius},
            {"interiorTop", &BottleMetrics::interiorTop},
            {"spriteWidth", &BottleMetrics::spriteWidth},
            {"spriteHeight", &BottleMetrics::spriteHeight},
            {"pixelsPerUnit", &BottleMetrics::pixelsPerUnit},
        };
        for (const auto& [key, field] : floats) {
            if (!bottle.contains(key)) continue;
            if (const auto v = ParseFloat(bottle[key])) m.*field = *v;
            else Error(std::string("bottle.") + key + ": not a number; the default is kept");
        }
        // Tested after the loop, on the value now in force. For a given 0, the loop stores it,
        // then this reports it and restores the default from a fresh BottleMetrics. The 160 in the
        // message is written out by hand and has to follow any change to that default.
        if (!(m.pixelsPerUnit > 0)) {
            Error("bottle.pixelsPerUnit: must be above 0, not " + Number(m.pixelsPerUnit) + "; 160 is used");
            m.pixelsPerUnit = BottleMetrics{}.pixelsPerUnit;
        }
        if (bottle.contains("baseCapacity")) {
            const Json& v = bottle["baseCapacity"];
            // The JSON library keeps 4 and 4.0 as different types: 4 is accepted, while 4.0 and
            // 2.5 are floating-point and refused.
            if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
                m.baseCapacity = static_cast<std::int32_t>(v.get<std::int64_t>());
            else
                Error("bottle.baseCapacity: not a whole number; the default is kept");
        }
    }

    // ---- font and materials

    void ReadFont(const Json& font) {
        if (font.is_null()) return;
        // The order matters: get<std::string> throws on a value that is not a string, and this
        // line stands outside the try.
        if (!font.is_string() || !Engine::IAssetReader::IsValidName(font.get<std::string>())) {
            Error("font: must be a plain relative file name");
            return;
        }
        // An unreadable file and bytes that make no font both end here as a single error line,
        // leaving catalog_.font as it was.
        try {
            const std::string name = font.get<std::string>();
            catalog_.font = Engine::Font::FromMemory(assets_.ReadBytes(name), name);
        } catch (const std::exception& e) {
            Error(std::string("font: does not load: ") + e.what());
        }
    }

    void ReadMaterials(const Json& materials) {
        for (const auto& [name, entry] : materials.items()) {
            // The slot is found by scanning the catalog's own table of names and member pointers,
            // so a slot added to that table is understood here without a change.
            ArtCatalog::MaterialPtr* slot = nullptr;
            for (const auto& s : ArtCatalog::MaterialSlots())
                if (s.name == name) slot = &(catalog_.*s.field);
            if (!slot) {
                Error("material " + Quote(name) + ": no such slot");
                continue;
            }
            if (entry.is_null()) continue;
            *slot = ReadMaterial(name, entry);
        }
    }

    // With upload_ set, the material comes from the shader's name; in a check it stays null and
    // the shader file merely has to exist. Faults in the shader refuse the material, but faults in
    // its properties do not: the material is still returned, with the error lines beside it.
    ArtCatalog::MaterialPtr ReadMaterial(const std::string& name, const Json& entry) {
        const std::string what = "material " + Quote(name);
        if (!entry.is_object() || !entry.contains("shader") || !entry["shader"].is_string()) {
            Error(what + ": needs a \"shader\" name");
            return nullptr;
        }
        const std::string shader = entry["shader"].get<std::string>();
        const std::string path = Engine::ShaderLibrary::PathFor(shader);
        if (path.empty()) {
            Error(what + ": " + Quote(shader) + " is not a shader name");
            return nullptr;
        }
        std::shared_ptr<Engine::Material> material;
        if (upload_) {
            material = Engine::Material::Find(shader);
            if (!material) {
                Error(what + ": the shader " + Quote(shader) + " does not exist or does not compile");
                return nullptr;
            }
            material->name = name;
        } else if (!std::filesystem::is_regular_file(path)) {
            Error(what + ": the shader " + Quote(shader) + " does not exist (" + path + ")");
            return nullptr;
        }
        if (!entry.contains("properties") || entry["properties"].is_null()) return material;
        if (!entry["properties"].is_object()) {
            Error(what + ": \"properties\" must be a JSON object");
            return material;
        }
        // In a check the pointer passed is null; ReadProperty still parses each value and so
        // reports the same faults.
        for (const auto& [property, value] : entry["properties"].items()) ReadProperty(what, material.get(), property, value);
        return material;
    }

    // A property that cannot be used is left out; the material keeps the shader's own default for it.
    void ReadProperty(const std::string& what, Engine::Material* material, const std::string& property, const Json& value) {
        const std::string item = what + " property " + Quote(property);
        if (property.empty()) {
            Error(what + ": a property without a name");
            return;
        }
        // The JSON shape of the value picks the kind: number, array of four numbers, colour
        // string, or object whose single key is "texture". No value fits two of these, so the
        // order of the tests decides nothing. true, or an array of three numbers, fits none and is
        // reported.
        if (const auto f = ParseFloat(value)) {
            if (material) material->SetFloat(property, *f);
        } else if (const auto v = ParseFloats<4>(value)) {
            if (material) material->SetVector(property, {(*v)[0], (*v)[1], (*v)[2], (*v)[3]});
        } else if (const auto c = ParseColor(value)) {
            if (material) material->SetColor(property, *c);
        } else if (value.is_object() && value.size() == 1 && value.contains("texture")) {
            // TextureFor writes its own error under the property's label, so nothing is added here
            // when it answers null.
            if (const LoadedTexture* texture = TextureFor(item, value["texture"]))
                if (material) material->SetTexture(property, texture->texture);
        } else {
            Error(item + ": must be a number, [x, y, z, w], \"#RRGGBB[AA]\" or {\"texture\": name}");
        }
    }

    const Engine::IAssetReader& assets_;
    // True for a real read, which creates textures, sprites and materials; false for a check.
    bool upload_;
    ArtCatalog& catalog_;
    std::vector<std::string>& errors_;
    // Filled by ReadTextures and afterwards just searched, through TextureFor.
    std::map<std::string, LoadedTexture> textures_;
};

// Discarded for text that is not JSON or nests too deep for the parser's recursion.
Json ParseManifest(std::string_view text) {
    // The nesting test has to run before the parse, which is the step it protects.
    if (!Engine::JsonNestingProblem("manifest", text).empty()) return Json(Json::value_t::discarded);
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // for which is_object() is false.
    return Json::parse(text, nullptr, false);
}

// Shared by Parse, Read and Check. The catalog is created before anything can fail, so each return
// carries one.
ArtCatalogLoad Run(std::string_view text, const Engine::IAssetReader& assets, bool upload) {
    ArtCatalogLoad load;
    load.catalog = std::make_shared<ArtCatalog>();
    // ParseManifest makes this test too, but answers just a discarded value; asking here first
    // keeps the text of the problem for the error line.
    if (std::string problem = Engine::JsonNestingProblem("manifest", text); !problem.empty()) {
        load.errors.push_back(std::move(problem));
        return load;
    }
    const Json manifest = ParseManifest(text);
    if (manifest.is_discarded() || !manifest.is_object()) {
        load.errors.push_back("manifest: not a JSON object");
        return load;
    }
    // Set once the text has proved to be an object. From here on errors concern single items, and
    // the rest of the catalog is still filled.
    load.manifestRead = true;
    Reader(assets, upload, *load.catalog, load.errors).Read(manifest);
    return load;
}

// Adds the reading of the manifest to Run and turns a failure there into the same kind of result:
// a default catalog, one error line and manifestRead false.
ArtCatalogLoad ReadFrom(const Engine::IAssetReader& assets, std::string_view manifest, bool upload) {
    std::string text;
    try {
        text = assets.ReadText(manifest);
    } catch (const std::exception& e) {
        ArtCatalogLoad load;
        load.catalog = std::make_shared<ArtCatalog>();
        load.errors.push_back(std::string("manifest: ") + e.what());
        return load;
    }
    return Run(text, assets, upload);
}

}  // namespace

ArtCatalogLoad ArtCatalogReader::Read(const Engine::IAssetReader& assets, std::string_view manifest) {
    return ReadFrom(assets, manifest, true);
}

// The temporary reader lives until the inner Read returns, which covers all loading done in the
// call; textures that may reload later hold a reader of their own.
ArtCatalogLoad ArtCatalogReader::Read(const std::string& assetsRoot, std::string_view manifest) {
    return Read(Engine::FileAssetReader(assetsRoot), manifest);
}

ArtCatalogLoad ArtCatalogReader::Parse(std::string_view manifestText, const Engine::IAssetReader& assets) {
    return Run(manifestText, assets, true);
}

ArtCatalogLoad ArtCatalogReader::Parse(std::string_view manifestText, const std::string& assetsRoot) {
    return Parse(manifestText, Engine::FileAssetReader(assetsRoot));
}

void ArtCatalogReader::Preload(std::string_view manifest) {
    // Shared ownership, because each task below captures this pointer and may still be reading
    // after Preload has returned.
    const std::shared_ptr<const Engine::IAssetReader> assets = Engine::Assets::Shared();
    // The manifest is small and read here, so every texture's task is queued before a Read can ask.
    Json parsed;
    try {
        parsed = ParseManifest(assets->ReadText(manifest));
    } catch (const std::exception&) {
        return;  // the reading proper reports it
    }
    // Also ends the work for a discarded manifest, since that is not an object.
    if (!parsed.is_object() || !parsed.contains("textures") || !parsed["textures"].is_object()) return;
    // Applies the same tests to the file name as ReadTexture but skips without a word, so no work
    // starts for an entry that ReadTexture would refuse before loading.
    for (const auto& [name, entry] : parsed["textures"].items()) {
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
        const std::string file = entry["file"].get<std::string>();
        if (!Engine::IAssetReader::IsValidName(file)) continue;
        // One task a texture: the sheets read side by side.
        TexelPreloads().Start(PreloadKey(*assets, file), [assets, file] {
            Engine::StartupTimes::Timer timer("catalog reading");
            PreloadedTexels preloaded;
            preloaded.texels = Engine::TexelSheet::Load(*assets, file, &preloaded.note);
            return preloaded;
        });
    }
}

// Errors are logged and the catalog is returned regardless, so a caller gets defaults in place of
// whatever failed; Require is the strict counterpart.
std::shared_ptr<ArtCatalog> ArtCatalogReader::Load(std::string_view manifest) {
    Engine::StartupTimes::Timer timer("catalog");
    ArtCatalogLoad load = Read(Engine::Assets::Reader(), manifest);
    for (const std::string& error : load.errors) Engine::Log::Error("[Art] " + error);
    return load.catalog;
}

std::shared_ptr<ArtCatalog> ArtCatalogReader::Require(std::string_view manifest) {
    Engine::StartupTimes::Timer timer("catalog");
    ArtCatalogLoad load = Read(Engine::Assets::Reader(), manifest);
    for (const std::string& error : load.errors) Engine::Log::Error("[Art] " + error);
    // Past this line errors is not empty, which front() relies on: every path that leaves
    // manifestRead false also adds an error line. A new failure path has to keep to that.
    if (load.Ok()) return load.catalog;
    std::string message = "the art catalog " + std::string(manifest) + " cannot be used: " + load.errors.front();
    // With three errors the message quotes the first and adds "(and 2 more errors, logged)"; the
    // full stop below is added when the text does not already end in one.
    if (load.errors.size() > 1) message += " (and " + std::to_string(load.errors.size() - 1) + " more errors, logged)";
    if (message.back() != '.') message += '.';
    throw ArtCatalogError(message);
}

// Runs the full reading with upload off and keeps just the error lines; the catalog is dropped.
// ReadTexture asks for preloaded texels in this mode as well.
std::vector<std::string> ArtCatalogReader::Check(const Engine::IAssetReader& assets, std::string_view manifest) {
    return ReadFrom(assets, manifest, false).errors;
}

std::vector<std::string> ArtCatalogReader::Check(const std::string& assetsRoot, std::string_view manifest) {
    return Check(Engine::FileAssetReader(assetsRoot), manifest);
}

}  // namespace Brimwell::View
