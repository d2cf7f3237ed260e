#include "tools/artbaker/Bake.h"

#include "engine/render/Image.h"
#include "tools/artbaker/ArtSet.h"
#include "tools/artbaker/CatalogSlots.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace Brimwell::ArtBaker {

SpriteArt& ArtSet::Add(std::string slot, std::string texture, Canvas picture, P pivot, float pixelsPerUnit,
                       std::array<int, 4> border) {
    if (!(pixelsPerUnit > 0.0f)) throw std::logic_error("sprite " + slot + " has no pixels per unit");
    sprites.push_back({std::move(slot), std::move(texture), std::move(picture), pivot, pixelsPerUnit, border});
    return sprites.back();
}

namespace {

using Json = nlohmann::ordered_json;

struct Placement {
    int x = 0, y = 0;
};

// Shelves filled left to right, bottom up, tallest pictures first; ties broken by name so the
// layout never depends on the drawing order.
int Pack(const std::vector<const SpriteArt*>& sprites, int width, std::map<std::string, Placement>& at) {
    constexpr int Gap = 4;
    std::vector<const SpriteArt*> order = sprites;
    std::sort(order.begin(), order.end(), [](const SpriteArt* a, const SpriteArt* b) {
        if (a->picture.Height() != b->picture.Height()) return a->picture.Height() > b->picture.Height();
        if (a->picture.Width() != b->picture.Width()) return a->picture.Width() > b->picture.Width();
        return a->slot < b->slot;
    });
    int x = Gap / 2, y = Gap / 2, shelf = 0;
    for (const SpriteArt* s : order) {
        if (s->picture.Width() + Gap > width) throw std::logic_error("sprite " + s->slot + " is wider than its texture");
        if (x + s->picture.Width() + Gap / 2 > width) {
            x = Gap / 2;
            y += shelf + Gap;
            shelf = 0;
        }
        at[s->slot] = {x, y};
        x += s->picture.Width() + Gap;
        shelf = std::max(shelf, s->picture.Height());
    }
    const int used = y + shelf + Gap / 2;
    return (used + 15) / 16 * 16;
}

void Blit(BakedTexture& texture, const Canvas& picture, int ox, int oy) {
    const std::vector<std::uint8_t> bytes = picture.ToBytes();
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width() * 4, picture.Width() * 4,
                    texture.rgba.begin() + (static_cast<std::ptrdiff_t>(oy + y) * texture.width + ox) * 4);
}

Json TextureEntry(const std::string& file) {
    return Json{{"file", file}, {"filter", "bilinear"}, {"wrapU", "clamp"}, {"wrapV", "clamp"}, {"mipmaps", false}};
}

std::string HexText(int rgb) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += digits[(rgb >> shift) & 15];
    return s;
}

Json Colours() {
    static const int liquids[] = {0xFF3B47, 0x2F7BFF, 0x3DDC4A, 0xFFD83A, 0xA45CFF, 0xFF8A1F, 0x22D3EE, 0xFF5FB2,
                                  0x9A5A2E, 0xB4F03C, 0x13A89E, 0x9AA6B2, 0xF5F5F5, 0x2B2F3A, 0x8C9A2A};
    Json list = Json::array();
    for (int c : liquids) list.push_back(HexText(c));
    return Json{{"hiddenLiquid", HexText(0x6E7385)}, {"stoneLiquid", HexText(0x8A837B)}, {"liquidColors", list}};
}

Json Metrics() {
    return Json{{"unit", 100},          {"baseCapacity", 4},     {"liquidBottom", 15},
                {"liquidWidth", 124},   {"liquidRadius", 40},    {"interiorTop", 461},
                {"spriteWidth", 172},   {"spriteHeight", 492},   {"pixelsPerUnit", 160}};
}

Json Materials() {
    auto material = [](const char* shader, Json properties = Json::object()) {
        return Json{{"shader", shader}, {"properties", std::move(properties)}};
    };
    Json liquid = Json::object();
    liquid["_Shape"] = Json::array({0, 0, 0, 0.07});
    liquid["_Up"] = Json::array({0, 1, 0, 0});
    liquid["_MainTex"] = Json{{"texture", LiquidTexture}};
    return Json{{"spriteMaterial", nullptr},
                {"liquidMaterial", material("Brimwell/Liquid", liquid)},
                {"shimmerMaterial", material("Brimwell/SkinShimmer")},
                {"uiShimmerMaterial", material("Brimwell/UiShimmer")},
                {"backdropMaterial", material("Brimwell/Backdrop")},
                {"skinMaterial", material("Brimwell/BottleSkin")}};
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

BakedCatalog Bake(const std::string& assetsFolder) {
    const auto face = Engine::GlyphFace::FromBytes(ReadFile(assetsFolder + "/" + FontFile), FontFile);
    ArtSet art;
    art.face = face.get();
    DrawInterface(art);
    DrawWords(art);
    DrawBoard(art);
    DrawPatterns(art);

    std::map<std::string, const SpriteArt*> bySlot;
    for (const SpriteArt& s : art.sprites) {
        if (!bySlot.emplace(s.slot, &s).second) throw std::logic_error("sprite " + s.slot + " drawn twice");
    }
    for (const std::string& slot : CatalogSlots())
        if (!bySlot.count(slot)) throw std::logic_error("no picture for the slot " + slot);

    BakedCatalog out;
    std::map<std::string, Placement> at;
    std::map<std::string, std::size_t> textureIndex;
    const std::pair<const char*, int> packed[] = {{UiTexture, 2048}, {BoardTexture, 1024}};
    for (const auto& [name, width] : packed) {
        std::vector<const SpriteArt*> members;
        for (const SpriteArt& s : art.sprites)
            if (s.texture == name) members.push_back(&s);
        BakedTexture texture{name, std::string("art/") + name + ".png", width, Pack(members, width, at), {}};
        texture.rgba.assign(static_cast<std::size_t>(texture.width) * texture.height * 4, 0);
        for (const SpriteArt* s : members) Blit(texture, s->picture, at[s->slot].x, at[s->slot].y);
        // The gaps between pictures take their neighbours' colour too.
        Dilate(texture.rgba, texture.width, texture.height, 2);
        textureIndex[name] = out.textures.size();
        out.textures.push_back(std::move(texture));
    }
    // Pictures that own their texture fill it whole.
    for (const char* name : {LiquidTexture, MotifTexture}) {
        for (const SpriteArt& s : art.sprites) {
            if (s.texture != name) continue;
            BakedTexture texture{name, std::string("art/") + name + ".png", s.picture.Width(), s.picture.Height(), s.picture.ToBytes()};
            at[s.slot] = {0, 0};
            textureIndex[name] = out.textures.size();
            out.textures.push_back(std::move(texture));
        }
    }
    out.textures.push_back({PropTexture, std::string("art/") + PropTexture + ".png", art.props.Width(), art.props.Height(), art.props.ToBytes()});

    Json manifest;
    Json textures = Json::object();
    for (const BakedTexture& t : out.textures) textures[t.name] = TextureEntry(t.file);
    manifest["textures"] = textures;
    Json sprites = Json::object();
    for (const std::string& slot : CatalogSlots()) {
        const SpriteArt& s = *bySlot.at(slot);
        const Placement p = at.at(slot);
        sprites[slot] = Json{{"texture", s.texture},
                             {"rect", Json::array({p.x, p.y, s.picture.Width(), s.picture.Height()})},
                             {"pivot", Json::array({s.pivot.x, s.pivot.y})},
                             {"pixelsPerUnit", s.pixelsPerUnit},
                             {"border", Json::array({s.border[0], s.border[1], s.border[2], s.border[3]})}};
    }
    manifest["sprites"] = sprites;
    manifest["backdropProps"] = PropTexture;
    manifest["colors"] = Colours();
    manifest["bottle"] = Metrics();
    manifest["font"] = FontFile;
    manifest["materials"] = Materials();
    out.manifest = manifest.dump(2) + "\n";
    return out;
}

void Write(const BakedCatalog& catalog, const std::string& folder) {
    std::filesystem::create_directories(std::filesystem::path(folder) / "art");
    for (const BakedTexture& t : catalog.textures)
        Engine::Image(t.width, t.height, t.rgba).SavePng((std::filesystem::path(folder) / t.file).string());
    std::ofstream out(std::filesystem::path(folder) / ManifestFile, std::ios::binary);
    out << catalog.manifest;
    if (!out) throw std::runtime_error("cannot write " + (std::filesystem::path(folder) / ManifestFile).string());
}

}  // namespace Brimwell::ArtBaker
