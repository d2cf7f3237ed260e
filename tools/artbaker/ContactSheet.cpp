/*
 * Reads the stored catalog and paints its sprites onto one tall PNG. Textures are loaded first,
 * then each sprite entry becomes a rectangle pointing into one of them, and Draw turns such a
 * rectangle into a picture of any size by asking Sample for each pixel. Pictures are gathered as
 * tiles, placed in rows and only then painted, because the sheet's height is known only after the
 * last row. Tiles point into the sprite map and sprites into the image map, so both maps must stay
 * alive and unchanged until painting ends.
 */
#include "tools/artbaker/ContactSheet.h"

#include "engine/render/Image.h"
#include "engine/ui/GlyphBitmap.h"
#include "tools/artbaker/AssetCheck.h"
#include "tools/artbaker/Bake.h"
#include "tools/artbaker/CatalogSlots.h"
#include "tools/artbaker/Lettering.h"
#include "tools/artbaker/Raster.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

namespace Brimwell::ArtBaker {

namespace {

using Json = nlohmann::json;

// A view of one sprite inside a texture; it does not own the image, which must outlive it. The
// rectangle is in texture pixels, the pivot in fractions of its width and height, and the border
// in pixels, ordered left, bottom, right, top.
struct SpriteRef {
    const Engine::Image* image = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    float border[4] = {0, 0, 0, 0};
};

// Bilinear sample of the straight-alpha image, returned premultiplied.
void Sample(const Engine::Image& image, float u, float v, float out[4]) {
    // Pixel centres lie at halves, so half a pixel comes off first. For u = 10.75, fx is 10.25,
    // and columns 10 and 11 get the weights 0.75 and 0.25.
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    for (int c = 0; c < 4; ++c) out[c] = 0.0f;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int x = std::clamp(x0 + i, 0, image.Width() - 1), y = std::clamp(y0 + j, 0, image.Height() - 1);
            const float w = (i ? tx : 1.0f - tx) * (j ? ty : 1.0f - ty);
            const auto p = image.At(x, y);
            // Colour is weighted by its own alpha before it is summed; otherwise the hidden colour
            // of transparent pixels would bleed into the edges.
            const float a = static_cast<float>(p[3]) / 255.0f;
            for (int c = 0; c < 3; ++c) out[c] += w * a * static_cast<float>(p[c]) / 255.0f;
            out[3] += w * a;
        }
}

// The sprite drawn at w x h pixels, nine-sliced when it has a border: the border pixels keep their
// size unless the size is smaller than both borders together, when they shrink in proportion.
Canvas Draw(const SpriteRef& s, int w, int h, const float tint[4] = nullptr) {
    Canvas out(w, h);
    // Maps a distance along the drawn size back to one along the source. With source 100 and
    // borders of 20, drawn at 300, the middle runs from 20 to 280 and d = 150 gives 20 + 130 / 260
    // * 60 = 50. Drawn at 30, scale is 0.75, both borders meet at 15 and no middle is left, which
    // is why b > a is tested before dividing.
    auto axis = [](float d, float size, float source, float lo, float hi) {
        float scale = 1.0f;
        if (lo + hi > size && lo + hi > 0.0f) scale = size / (lo + hi);
        const float a = lo * scale, b = size - hi * scale;
        if (d < a) return d / scale;
        if (d > b) return source - (size - d) / scale;
        const float middle = source - lo - hi;
        return lo + (b > a ? (d - a) / (b - a) : 0.0f) * middle;
    };
    const bool sliced = s.border[0] + s.border[1] + s.border[2] + s.border[3] > 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) + 0.5f, dy = static_cast<float>(y) + 0.5f;
            const float u = sliced ? axis(dx, static_cast<float>(w), static_cast<float>(s.w), s.border[0], s.border[2]) : dx * s.w / w;
            const float v = sliced ? axis(dy, static_cast<float>(h), static_cast<float>(s.h), s.border[1], s.border[3]) : dy * s.h / h;
            float p[4];
            // The clamp keeps the sample half a pixel inside the sprite's own rectangle, so the
            // blend cannot pick up a neighbour in the same texture. Sample itself clamps only to
            // the whole image.
            Sample(*s.image, static_cast<float>(s.x) + std::clamp(u, 0.5f, s.w - 0.5f), static_cast<float>(s.y) + std::clamp(v, 0.5f, s.h - 0.5f), p);
            float* d = out.At(x, y);
            // The pixel is already premultiplied, so a tint with alpha below 1 would need its
            // colour multiplied by that alpha too.
            for (int c = 0; c < 4; ++c) d[c] = p[c] * (tint ? tint[c] : 1.0f);
        }
    return out;
}

void Checker(Canvas& sheet, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            float* d = sheet.At(x + i, y + j);
            // Squares of 12 pixels are counted from the tile's own corner, so the pattern starts
            // the same way under every picture.
            const float g = ((i / 12 + j / 12) % 2 == 0) ? 0.42f : 0.58f;
            d[0] = g, d[1] = g, d[2] = g + 0.04f, d[3] = 1.0f;
        }
}

}  // namespace

void WriteContactSheet(const std::string& assetsFolder, const std::string& pngPath) {
    const std::filesystem::path root(assetsFolder);
    std::ifstream in(root / ManifestFile);
    if (!in) throw std::runtime_error("cannot read " + (root / ManifestFile).string());
    const Json manifest = Json::parse(in);
    std::map<std::string, Engine::Image> images;
    for (const auto& [name, entry] : manifest["textures"].items()) images[name] = Engine::Image::LoadPng((root / entry["file"].get<std::string>()).string());
    std::map<std::string, SpriteRef> sprites;
    for (const auto& [slot, s] : manifest["sprites"].items()) {
        // A null entry is left out of the map, so its slot later gets the same magenta tile as one
        // that is absent.
        if (s.is_null()) continue;
        // Map elements do not move when others are added, so this pointer stays good. An unknown
        // texture name makes at() throw.
        SpriteRef r{&images.at(s["texture"].get<std::string>()), s["rect"][0], s["rect"][1], s["rect"][2], s["rect"][3], s["pivot"][0], s["pivot"][1], {}};
        for (int i = 0; i < 4; ++i) r.border[i] = s["border"][i];
        sprites[slot] = r;
    }
    const auto face = Engine::GlyphFace::Load((root / FontFile).string());

    constexpr int Width = 2600, Pad = 24, CaptionHeight = 50;
    // Lay the tiles out first so the sheet is made the height it needs.
    struct Tile {
        std::string caption;
        Canvas picture;
        const SpriteRef* marks = nullptr;  // native tiles show pivot and borders
        int x = 0, y = 0;
    };
    std::vector<Tile> tiles;
    std::vector<int> rowStarts;
    for (const std::string& slot : CatalogSlots()) {
        const auto found = sprites.find(slot);
        if (found == sprites.end()) {
            Canvas missing(120, 120);
            missing.Fill(RoundRect({0, 0, 120, 120}, 0.0f), Hex("#FF00FF"));
            tiles.push_back({slot + " (empty)", std::move(missing), nullptr});
            continue;
        }
        const SpriteRef& s = found->second;
        tiles.push_back({slot + "  " + std::to_string(s.w) + "x" + std::to_string(s.h), Draw(s, s.w, s.h), &s});
    }
    for (const std::string& slot : SlicedSlots()) {
        const auto found = sprites.find(slot);
        // These stretch with the bottle, so they are left out here and shown below at bottle
        // sizes.
        if (found == sprites.end() || slot.rfind("bottle", 0) == 0 || slot == "iceFront" || slot == "iceCracks" || slot == "capRing") continue;
        const SpriteRef& s = found->second;
        // For a 100x80 sprite the sizes are 100x80, 240x100 and 420x160; the last width is at
        // least 420 so that small sprites are stretched far too.
        const std::pair<int, int> sizes[] = {{s.w, s.h}, {s.w * 2 + 40, s.h + 20}, {std::max(s.w * 3, 420), s.h * 2}};
        for (const auto& [w, h] : sizes) tiles.push_back({slot + " at " + std::to_string(w) + "x" + std::to_string(h), Draw(s, w, h), nullptr});
    }
    // The bottle at capacities 2, 4 and 8: back, four-colour liquid column, front; then ice and cap.
    const SpriteRef& back = sprites.at("bottleBack");
    const SpriteRef& front = sprites.at("bottleFront");
    const SpriteRef& liquid = sprites.at("liquidBody");
    const float colours[][4] = {{1.0f, 0.23f, 0.28f, 1}, {0.18f, 0.48f, 1.0f, 1}, {1.0f, 0.85f, 0.23f, 1}, {0.24f, 0.86f, 0.29f, 1},
                                {0.64f, 0.36f, 1.0f, 1}, {1.0f, 0.54f, 0.12f, 1}, {0.13f, 0.83f, 0.93f, 1}, {1.0f, 0.37f, 0.7f, 1}};
    for (const int capacity : {2, 4, 8}) {
        // Each unit of capacity adds 100 pixels: 292 for 2, 492 for 4 and 892 for 8.
        const int h = 492 + 100 * (capacity - 4);
        Canvas bottle = Draw(back, 172, h);
        // Capacity 2 is filled to the top, while larger bottles leave one unit empty: 3 bands for
        // 4 and 7 for 8.
        for (int unit = 0; unit < capacity - (capacity > 2 ? 1 : 0); ++unit) {
            Canvas band = Draw(liquid, 124, 100, colours[unit % 8]);
            // The band is trimmed on a canvas of its own, because clipping the bottle directly
            // would also cut away its back.
            Canvas clipped(172, h);
            clipped.Draw(band, 24, 15 + unit * 100);
            clipped.Clip(RoundRect({24, 15, 148, static_cast<float>(h) - 31.0f}, 40.0f, 0.0f));
            bottle.Draw(clipped, 0, 0);
        }
        bottle.Draw(Draw(front, 172, h), 0, 0);
        tiles.push_back({"bottle, capacity " + std::to_string(capacity), std::move(bottle), nullptr});
    }
    for (const char* overlay : {"iceFront", "capRing"}) {
        Canvas bottle = Draw(back, 172, 892);
        bottle.Draw(Draw(front, 172, 892), 0, 0);
        const float white[4] = {1, 1, 1, 1}, red[4] = {1.0f, 0.23f, 0.28f, 1.0f};
        // The text is compared as a std::string, since == on two char pointers would compare
        // addresses. The cracks go on before the ice so that they lie beneath it.
        if (std::string(overlay) == "iceFront") bottle.Draw(Draw(sprites.at("iceCracks"), 172, 892), 0, 0);
        bottle.Draw(Draw(sprites.at(overlay), 172, 892, std::string(overlay) == "capRing" ? red : white), 0, 0);
        tiles.push_back({std::string(overlay) + " at capacity 8", std::move(bottle), nullptr});
    }
    {
        const Engine::Image& props = images.at(manifest["backdropProps"].get<std::string>());
        // The props texture is not a slot, so a rectangle covering the whole image is made for it,
        // without borders.
        SpriteRef whole{&props, 0, 0, props.Width(), props.Height(), 0.5f, 0.5f, {}};
        tiles.push_back({"backdropProps", Draw(whole, props.Width(), props.Height()), nullptr});
    }

    int x = Pad, y = Pad, row = 0;
    for (Tile& t : tiles) {
        // Room for the caption too (about 11 pixels a letter at this size).
        const int w = std::max(t.picture.Width(), static_cast<int>(t.caption.size()) * 11);
        // A tile is as wide as its picture or its caption, whichever is wider, and moves to a new
        // row when it would pass the right margin. The row height is that of its tallest picture,
        // so a first row 300 high puts the next at 24 + 300 + 50 + 24 = 398.
        if (x + w + Pad > Width) {
            x = Pad;
            y += row + CaptionHeight + Pad;
            row = 0;
        }
        t.x = x, t.y = y;
        x += w + Pad;
        row = std::max(row, t.picture.Height());
    }
    const int height = y + row + CaptionHeight + Pad;
    // Rows were laid out top down; the canvas counts from the bottom.
    Canvas sheet(Width, height);
    sheet.Fill(RoundRect({0, 0, static_cast<float>(Width), static_cast<float>(height)}, 0.0f), Hex("#241447"));
    for (const Tile& t : tiles) {
        // Turns the distance from the top into one from the bottom: on a sheet 1000 high, a
        // picture 120 high at y = 24 gets bottom 856. Tiles in a row thus line up along their top
        // edges.
        const int left = t.x, bottom = height - t.y - t.picture.Height();
        Checker(sheet, left, bottom, t.picture.Width(), t.picture.Height());
        sheet.Draw(t.picture, left, bottom);
        if (t.marks) {
            const SpriteRef& s = *t.marks;
            const float px = left + s.pivotX * s.w, py = bottom + s.pivotY * s.h;
            const Rgba red = Hex("#FF2020"), cyan = Hex("#00E5FF");
            for (int i = 0; i < 4; ++i) {
                if (s.border[i] <= 0.0f) continue;
                const float fl = static_cast<float>(left), fb = static_cast<float>(bottom);
                if (i == 0) sheet.Fill(Segment({fl + s.border[0], fb}, {fl + s.border[0], fb + s.h}, 1.5f), cyan);
                if (i == 2) sheet.Fill(Segment({fl + s.w - s.border[2], fb}, {fl + s.w - s.border[2], fb + s.h}, 1.5f), cyan);
                if (i == 1) sheet.Fill(Segment({fl, fb + s.border[1]}, {fl + s.w, fb + s.border[1]}, 1.5f), cyan);
                if (i == 3) sheet.Fill(Segment({fl, fb + s.h - s.border[3]}, {fl + s.w, fb + s.h - s.border[3]}, 1.5f), cyan);
            }
            // The space in the search text matches the one after the slot name, so another slot
            // whose name merely begins with bomb is not marked.
            if (t.caption.rfind("bomb ", 0) == 0) {
                // Where the spark sits: the fuse must end here.
                sheet.Fill(Ring({px + 60, py + 88}, 6.0f, 2.0f), Hex("#FFE600"));
            }
            sheet.Fill(Segment({px - 7, py}, {px + 7, py}, 2.0f), red);
            sheet.Fill(Segment({px, py - 7}, {px, py + 7}, 2.0f), red);
        }
        Caption(sheet, *face, t.caption, 22.0f, static_cast<float>(left), static_cast<float>(bottom - 30), Hex("#FFFFFF"));
    }
    // A bare file name has an empty parent path, so the current folder is used instead.
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path().empty() ? "." : std::filesystem::path(pngPath).parent_path());
    Engine::Image(Width, height, sheet.ToBytes()).SavePng(pngPath);
}

}  // namespace Brimwell::ArtBaker
