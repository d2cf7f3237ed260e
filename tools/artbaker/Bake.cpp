/*
 * Turns the drawn pictures into textures and a manifest, all in memory, and stores them in a
 * separate step. Bake has the drawing functions fill an ArtSet, makes sure each catalog slot has
 * exactly one picture, packs the interface and board pictures into two sheets and gives the
 * liquid, the motifs and the props textures of their own. Placements are kept by slot name, which
 * is how the packing reaches the rectangles in the manifest. Sprites are handled through pointers
 * into the ArtSet, so all drawing must be finished before the first pointer is taken.
 */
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

// The check comes before the moves because its message still needs the slot name. The returned
// reference points into the vector, and the next Add may move its elements, so it must not be kept
// across calls.
SpriteArt& ArtSet::Add(std::string slot, std::string texture, Canvas picture, P pivot, float pixelsPerUnit,
                       std::array<int, 4> border) {
    if (!(pixelsPerUnit > 0.0f)) throw std::logic_error("sprite " + slot + " has no pixels per unit");
    sprites.push_back({std::move(slot), std::move(texture), std::move(picture), pivot, pixelsPerUnit, border});
    return sprites.back();
}

namespace {

using Json = nlohmann::ordered_json;

// The bottom-left corner of the picture itself, with the gap around it already left out.
struct Placement {
    int x = 0, y = 0;
};

// Edges that only touch do not overlap: {0, 0, 10, 10} and {10, 0, 5, 5} share the line x = 10,
// and 10 < 10 is false. Neighbouring pictures rely on this to sit directly side by side.
struct Space {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(const Space& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    bool Overlaps(const Space& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
};

// Takes `used` out of the free space: every free rectangle it overlaps gives way to the (up to four)
// largest rectangles around it, and a free rectangle inside another is dropped.
void TakeOut(std::vector<Space>& free, const Space& used) {
    std::vector<Space> next;
    for (const Space& f : free) {
        if (!f.Overlaps(used)) {
            next.push_back(f);
            continue;
        }
        // The pieces at the sides keep the full height and those below and above the full width,
        // so they overlap each other on purpose. Taking {0, 0, 176, 496} out of a free area 1024
        // wide leaves a strip from x 176 on, 848 wide, and a strip of the full 1024 above row 496.
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free.clear();
    // Testing against all of `next`, dropped ones included, is enough: whatever lies inside a
    // dropped rectangle also lies inside the one that caused the drop.
    for (std::size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < next.size() && !inside; ++j) {
            // Of two equal rectangles the first stays.
            inside = j != i && next[j].Contains(next[i]) && (!next[i].Contains(next[j]) || j < i);
        }
        if (!inside) free.push_back(next[i]);
    }
}

// Tallest pictures first (ties broken by name, so the layout never depends on the drawing order), each
// where its top comes lowest, then leftmost, among the free rectangles it fits: the space beside and
// above short pictures is used, where shelves would leave it empty. The sheet is as tall as its highest
// picture, rounded up to 16 rows.
int Pack(const std::vector<const SpriteArt*>& sprites, int width, std::map<std::string, Placement>& at) {
    // Half of the gap goes on each side, so pictures are at least 4 pixels apart and at least 2
    // from the edge of the sheet.
    constexpr int Gap = 4;
    // Far above any real sheet, yet small enough that the sums of positions and sizes stay well
    // within int.
    constexpr int Unbounded = 1 << 24;
    std::vector<const SpriteArt*> order = sprites;
    std::sort(order.begin(), order.end(), [](const SpriteArt* a, const SpriteArt* b) {
        if (a->picture.Height() != b->picture.Height()) return a->picture.Height() > b->picture.Height();
        if (a->picture.Width() != b->picture.Width()) return a->picture.Width() > b->picture.Width();
        // std::sort does not keep the order of equal elements, so this last comparison has to
        // decide. It can, because Bake has already refused duplicate slot names.
        return a->slot < b->slot;
    });
    std::vector<Space> free{{0, 0, width, Unbounded}};
    int used = 0;
    for (const SpriteArt* s : order) {
        const int w = s->picture.Width() + Gap;
        const int h = s->picture.Height() + Gap;
        // This test is what guarantees a place below: the area above everything placed so far is
        // always free over the full width, so a picture no wider than the sheet fits there at the
        // latest.
        if (w > width) throw std::logic_error("sprite " + s->slot + " is wider than its texture");
        const Space* best = nullptr;
        for (const Space& f : free) {
            if (w > f.w || h > f.h) continue;
            // The height is the same for every candidate, so the lowest bottom edge also gives the
            // lowest top edge.
            if (best == nullptr || f.y < best->y || (f.y == best->y && f.x < best->x)) best = &f;
        }
        const Space placed{best->x, best->y, w, h};  // the free space is unbounded upwards: always one
        // The first picture takes the space at (0, 0) and is itself drawn at (2, 2).
        at[s->slot] = {placed.x + Gap / 2, placed.y + Gap / 2};
        used = std::max(used, placed.y + h);
        TakeOut(free, placed);
    }
    // A used height of 497 becomes 512 / 16 * 16 = 512, while 496 gives 511 / 16 = 31 and stays
    // 496.
    return (used + 15) / 16 * 16;
}

// Copies row by row and replaces what was there, without blending. Picture and sheet both store
// the bottom row first, so nothing is flipped. The picture has to lie wholly inside the sheet,
// which Pack's placements ensure.
void Blit(BakedTexture& texture, const Canvas& picture, int ox, int oy) {
    const std::vector<std::uint8_t> bytes = picture.ToBytes();
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(y) * picture.Width() * 4, picture.Width() * 4,
                    texture.rgba.begin() + (static_cast<std::ptrdiff_t>(oy + y) * texture.width + ox) * 4);
}

Json TextureEntry(const std::string& file) {
    return Json{{"file", file}, {"filter", "bilinear"}, {"wrapU", "clamp"}, {"wrapV", "clamp"}, {"mipmaps", false}};
}

// Takes four bits at a time from the top, so leading zeros are kept and there are always six
// digits: 0x13A89E gives 1 at shift 20, 3 at shift 16, and ends as "#13A89E".
std::string HexText(int rgb) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += digits[(rgb >> shift) & 15];
    return s;
}

// A liquid is known by its position in the list, so moving an entry changes the colour of existing
// indices. The stone colour is also the middle stop of the gradient on the stone sprite.
Json Colours() {
    static const int liquids[] = {0xFF3B47, 0x2F7BFF, 0x3DDC4A, 0xFFD83A, 0xA45CFF, 0xFF8A1F, 0x22D3EE, 0xFF5FB2,
                                  0x9A5A2E, 0xB4F03C, 0x13A89E, 0x9AA6B2, 0xF5F5F5, 0x2B2F3A, 0x8C9A2A};
    Json list = Json::array();
    for (int c : liquids) list.push_back(HexText(c));
    return Json{{"hiddenLiquid", HexText(0x6E7385)}, {"stoneLiquid", HexText(0x8A837B)}, {"liquidColors", list}};
}

// CheckBottle demands exactly these numbers and the frame in BoardArt.cpp is drawn to them: the
// column from x 24 to 148 is the 124 here. A change has to be made in all three places.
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
    // The checker skips a null material. The others name a shader by its path under shaders/,
    // without the extension.
    return Json{{"spriteMaterial", nullptr},
                {"liquidMaterial", material("Brimwell/Liquid", liquid)},
                {"shimmerMaterial", material("Brimwell/SkinShimmer")},
                {"uiShimmerMaterial", material("Brimwell/UiShimmer")},
                {"backdropMaterial", material("Brimwell/Backdrop")},
                {"skinMaterial", material("Brimwell/BottleSkin")}};
}

// Binary mode keeps the font's bytes as they are. Failure to open the file is the case that throws
// here.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

BakedCatalog Bake(const std::string& assetsFolder) {
    // ArtSet holds only a plain pointer to the face, so this owner must outlive all the drawing.
    const auto face = Engine::GlyphFace::FromBytes(ReadFile(assetsFolder + "/" + FontFile), FontFile);
    ArtSet art;
    art.face = face.get();
    DrawInterface(art);
    DrawWords(art);
    DrawBoard(art);
    DrawPatterns(art);

    // From here on nothing may be added to art.sprites, as these pointers would be left dangling
    // if the vector grew.
    std::map<std::string, const SpriteArt*> bySlot;
    for (const SpriteArt& s : art.sprites) {
        if (!bySlot.emplace(s.slot, &s).second) throw std::logic_error("sprite " + s.slot + " drawn twice");
    }
    for (const std::string& slot : CatalogSlots())
        if (!bySlot.count(slot)) throw std::logic_error("no picture for the slot " + slot);

    BakedCatalog out;
    // Both sheets write into the same map, which works because slot names are unique across all
    // textures.
    std::map<std::string, Placement> at;
    std::map<std::string, std::size_t> textureIndex;
    const std::pair<const char*, int> packed[] = {{UiTexture, 2048}, {BoardTexture, 1024}};
    for (const auto& [name, width] : packed) {
        std::vector<const SpriteArt*> members;
        for (const SpriteArt& s : art.sprites)
            if (s.texture == name) members.push_back(&s);
        // Pack runs while this record is built and fills `at` for the members, so the copying
        // below must come after it. The width is fixed and the height is whatever Pack needed.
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
        // Expects one picture for each of these textures, since every match adds a texture of that
        // name. There is no gap here, so the placement is (0, 0).
        for (const SpriteArt& s : art.sprites) {
            if (s.texture != name) continue;
            BakedTexture texture{name, std::string("art/") + name + ".png", s.picture.Width(), s.picture.Height(), s.picture.ToBytes()};
            at[s.slot] = {0, 0};
            textureIndex[name] = out.textures.size();
            out.textures.push_back(std::move(texture));
        }
    }
    // The props have no slot and so no rectangle; the game reaches them through backdropProps.
    out.textures.push_back({PropTexture, std::string("art/") + PropTexture + ".png", art.props.Width(), art.props.Height(), art.props.ToBytes()});

    Json manifest;
    Json textures = Json::object();
    for (const BakedTexture& t : out.textures) textures[t.name] = TextureEntry(t.file);
    manifest["textures"] = textures;
    Json sprites = Json::object();
    // Going through the catalog rather than the drawn sprites keeps the order of the manifest
    // independent of the order of drawing. The lookup in `at` throws for a sprite whose texture
    // was none of those handled above.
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

// Every texture path starts with art/, so this one folder is enough.
void Write(const BakedCatalog& catalog, const std::string& folder) {
    std::filesystem::create_directories(std::filesystem::path(folder) / "art");
    for (const BakedTexture& t : catalog.textures)
        Engine::Image(t.width, t.height, t.rgba).SavePng((std::filesystem::path(folder) / t.file).string());
    // Binary mode keeps the line ends as they were built, so the manifest has the same bytes on
    // every platform.
    std::ofstream out(std::filesystem::path(folder) / ManifestFile, std::ios::binary);
    out << catalog.manifest;
    if (!out) throw std::runtime_error("cannot write " + (std::filesystem::path(folder) / ManifestFile).string());
}

}  // namespace Brimwell::ArtBaker
