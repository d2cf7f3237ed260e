/*
 * Opens fonts held in memory with FreeType, measures text with them and draws their glyphs into
 * the shared glyph atlas. Measuring takes advances and vertical metrics in font units and scales
 * them by size over units per em, so it depends on neither the face's current pixel size nor the
 * atlas. Drawing goes from a code point and pixel size to a FreeType bitmap, then to an atlas
 * slot, then to a cached picture with its UVs. Named fonts come from one process-wide map that
 * loads a font on first request and shares it afterwards.
 */
#include "engine/ui/Font.h"

#include "core/Utf8.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace Brimwell::Engine {

namespace {

// If FreeType fails to start, the throw leaves the static uninitialised, so the next call tries
// again.
FT_Library Library() {
    // One library for the process, never released: fonts may be freed by static destructors.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("FreeType could not be started.");
        return made;
    }();
    return library;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) { return Utf8::Decode(text); }

// Remembers the pixel size last set on the FreeType face; 0 means none has been set yet.
struct Font::Face {
    FT_Face face = nullptr;
    int pixelSize = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<Font> Font::Load(const std::string& path) {
    const std::string text = FileAssetReader::ReadWholeFile(path, "The font file " + path, IAssetReader::MaxBytes);
    return FromMemory(std::vector<std::uint8_t>(text.begin(), text.end()), path);
}

std::shared_ptr<Font> Font::LoadAsset(const std::string& name) { return FromMemory(Assets::ReadBytes(name), name); }

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    // FreeType reads from this buffer without copying it, so the bytes move into the font before
    // the face is opened and are not changed afterwards.
    font->bytes_ = std::move(bytes);
    font->name_ = std::move(name);
    font->face_ = std::make_unique<Face>();
    // The empty test comes first, so FreeType is not handed an empty buffer. Index 0 opens the
    // first face in the data.
    if (font->bytes_.empty() ||
        FT_New_Memory_Face(Library(), font->bytes_.data(), static_cast<FT_Long>(font->bytes_.size()), 0, &font->face_->face) != 0)
        throw std::runtime_error("The font " + font->name_ + " is not a font FreeType can read.");
    const FT_Face f = font->face_->face;
    // Metrics divide by units per em, so a bitmap-only font or a zero em is refused here, before
    // any of them can be asked for.
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0)
        throw std::runtime_error("The font " + font->name_ + " has no scalable outlines.");
    font->unitsPerEm_ = f->units_per_EM;
    font->ascender_ = f->ascender;
    font->descender_ = f->descender;
    font->height_ = f->height;
    return font;
}

Font::~Font() = default;

unsigned Font::GlyphIndex(char32_t c) const { return FT_Get_Char_Index(face_->face, c); }

bool Font::HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }

// The unscaled advance is cached per code point, so one entry serves every size: 1200 units in a
// 2048-unit em at size 20 give 11.72. A failed lookup is cached as 0, and a code point the font
// lacks gets the advance of glyph 0, the missing-glyph shape.
float Font::Advance(char32_t c, float size) const {
    auto it = advances_.find(c);
    if (it == advances_.end()) {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face_->face, GlyphIndex(c), FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        it = advances_.emplace(c, static_cast<int>(advance)).first;
    }
    return static_cast<float>(it->second) * size / static_cast<float>(unitsPerEm_);
}

float Font::Ascender(float size) const { return static_cast<float>(ascender_) * size / static_cast<float>(unitsPerEm_); }

float Font::Descender(float size) const { return static_cast<float>(descender_) * size / static_cast<float>(unitsPerEm_); }

float Font::LineHeight(float size) const { return static_cast<float>(height_) * size / static_cast<float>(unitsPerEm_); }

float Font::MeasureLine(std::u32string_view line, float size) const {
    float width = 0;
    for (const char32_t c : line) {
        if (c == U'\n') break;
        // A carriage return adds no width, so a line measures the same with either line ending.
        if (c == U'\r') continue;
        width += Advance(c, size);
    }
    return width;
}

int Font::SizeStep(float pixels) {
    // Every whole size up to 16 px, where hinting and stroke widths matter most; then steps an eighth
    // of an octave apart (~9%), so a glyph is drawn at 92-100% of the size it was rasterised at.
    static const std::vector<int> steps = [] {
        std::vector<int> made;
        for (int size = 1; size <= 16; ++size) made.push_back(size);
        double size = 16.0;
        while (made.back() < MaxStep) {
            // The running size stays unrounded so that rounding errors do not build up: 17.45,
            // 19.03 and 20.75 give the steps 17, 19 and 21.
            size *= 1.0905077326652577;  // 2^(1/8)
            const int rounded = std::min(MaxStep, static_cast<int>(std::lround(size)));
            if (rounded > made.back()) made.push_back(rounded);
        }
        return made;
    }();
    // Written as a negation so that NaN also gives step 1.
    if (!(pixels > 1.0f)) return 1;
    // Rounds up to a whole pixel, then to the next step: 20.0 gives 21. The 0.01 allowance absorbs
    // float noise, so 16.005 still gives 16. Sizes beyond the last step get MaxStep and are drawn
    // enlarged.
    const auto it = std::lower_bound(steps.begin(), steps.end(), static_cast<int>(std::ceil(pixels - 0.01f)));
    return it == steps.end() ? MaxStep : *it;
}

namespace {
std::uint64_t rasterisations = 0;
}  // namespace

std::uint64_t Font::Rasterisations() { return rasterisations; }

// Every outcome is cached, including an empty picture for a space, a failed load or a glyph too
// large for a page, so none is tried twice at the same size. The returned reference stays valid
// while the font lives, because growing an unordered_map does not move its elements.
const Font::GlyphPicture& Font::Glyph(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | static_cast<std::uint64_t>(c);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    GlyphPicture picture;
    FT_Face f = face_->face;
    // The size is state on the face, so it is set again only when it differs from the last one
    // used.
    if (face_->pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
        face_->pixelSize = pixelSize;
    }
    ++rasterisations;
    if (FT_Load_Glyph(f, GlyphIndex(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_Bitmap& bitmap = f->glyph->bitmap;
        const int w = static_cast<int>(bitmap.width);
        const int h = static_cast<int>(bitmap.rows);
        if (w > 0 && h > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const GlyphAtlas::Slot slot = GlyphAtlas::Shared().Place(w, h, bitmap.buffer, bitmap.pitch);
            if (slot.page >= 0) {
                picture.width = w;
                picture.height = h;
                picture.left = f->glyph->bitmap_left;
                picture.top = f->glyph->bitmap_top;
                picture.page = slot.page;
                const float size = static_cast<float>(GlyphAtlas::PageSize);
                // Slots count from the lower left: a 10 x 12 picture at (1, 1) spans 1/1024 to
                // 11/1024 across and 1/1024 to 13/1024 up.
                picture.uv0 = {static_cast<float>(slot.x) / size, static_cast<float>(slot.y) / size};
                picture.uv1 = {static_cast<float>(slot.x + w) / size, static_cast<float>(slot.y + h) / size};
            }
        }
    }
    return glyphs_.emplace(key, picture).first->second;
}

const std::shared_ptr<Texture>& Font::Atlas() { return GlyphAtlas::Shared().Page(0); }

const std::shared_ptr<Texture>& Font::AtlasPage(int page) { return GlyphAtlas::Shared().Page(page); }

// ---- library

namespace {

struct LibraryState {
    std::string root;
    std::map<std::string, std::shared_ptr<Font>> loaded;
};

// Allocated once and never freed, so the map can still be used while other statics are being
// destroyed.
LibraryState& Fonts() {
    static LibraryState* const state = new LibraryState();
    return *state;
}

// Accepts ASCII letters, digits, '_', '-' and '.' only. With no separators and no "..", a name
// cannot lead out of the font folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
    }) && name.find("..") == std::string::npos;
}

}  // namespace

// The cache is keyed by name alone, so it must be emptied when the folder changes. Fonts still
// held elsewhere live on through their shared pointers.
void FontLibrary::SetRoot(const std::string& folder) {
    Fonts().root = folder;
    Fonts().loaded.clear();
}

// The folder set by SetRoot wins, then the environment variable, then the assets root; an empty
// variable counts as unset.
std::string FontLibrary::Root() {
    if (!Fonts().root.empty()) return Fonts().root;
    if (const char* env = std::getenv("BRIMWELL_FONTS"); env != nullptr && *env != '\0') return env;
    const std::string& assets = Assets::Root();
    return assets.empty() ? "fonts" : assets + "/fonts";
}

// The cache is asked first, so a changed environment variable does not affect names already loaded
// until the cache is cleared. Failures are not cached: each call for a missing font tries the read
// and logs again.
std::shared_ptr<Font> FontLibrary::Find(const std::string& name) {
    LibraryState& state = Fonts();
    if (const auto it = state.loaded.find(name); it != state.loaded.end()) return it->second;
    if (!IsPlainName(name)) {
        Log::Error("Font name \"" + name + "\" is not a plain file name.");
        return nullptr;
    }
    try {
        // Through the asset door: "fonts/<name>.ttf", or <name>.ttf in a font folder set on its own.
        std::shared_ptr<Font> font;
        const char* env = std::getenv("BRIMWELL_FONTS");
        if (!state.root.empty() || (env != nullptr && *env != '\0')) {
            const std::string file = name + ".ttf";
            font = Font::FromMemory(Assets::Shared()->WithRoot(Root())->ReadBytes(file), file);
        } else {
            font = Font::LoadAsset("fonts/" + name + ".ttf");
        }
        state.loaded.emplace(name, font);
        return font;
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

void FontLibrary::Clear() { Fonts().loaded.clear(); }

}  // namespace Brimwell::Engine
