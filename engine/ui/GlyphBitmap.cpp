/*
 * Renders single glyphs to standalone coverage bitmaps, without hinting, at fractional sizes and
 * horizontal pen offsets. A face is opened from bytes with its own FreeType library, and both are
 * released together. Advance and Render set the size on the face before loading a glyph, so they
 * can be called in any order and with any mix of sizes. They do change the face and its glyph slot
 * although they are const, so one GlyphFace must not be used by two threads at once.
 */
#include "engine/ui/GlyphBitmap.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Brimwell::Engine {

// The face must go before its library, since closing the library also destroys the faces still
// open in it. The null checks let a half-opened font be cleaned up when FromBytes throws.
struct GlyphFace::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// 26.6 fixed point counts 64ths of a pixel: 12.3 becomes 787 and 0.5 becomes 32.
FT_F26Dot6 ToFixed(float pixels) { return static_cast<FT_F26Dot6>(std::lround(pixels * 64.0f)); }

// At 72 dpi one point is one pixel, so the point size FreeType expects equals the pixel size. A
// width of 0 means the same as the height.
void SetSize(FT_Face face, float pixelSize) {
    // Sizes are given in 26.6 so that a fractional size is honoured exactly the same way everywhere.
    FT_Set_Char_Size(face, 0, ToFixed(pixelSize), 72, 72);
}

}  // namespace

std::unique_ptr<GlyphFace> GlyphFace::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    std::unique_ptr<GlyphFace> made(new GlyphFace());
    // The face reads from these bytes for as long as it is open, so the object keeps them.
    made->bytes_ = std::move(bytes);
    made->name_ = std::move(name);
    made->face_ = std::make_unique<Face>();
    // A library of its own: this face may live on another thread than the labels' fonts.
    if (FT_Init_FreeType(&made->face_->library) != 0) throw std::runtime_error("FreeType could not be started.");
    if (made->bytes_.empty() ||
        FT_New_Memory_Face(made->face_->library, made->bytes_.data(), static_cast<FT_Long>(made->bytes_.size()), 0,
                           &made->face_->face) != 0)
        throw std::runtime_error("The font " + made->name_ + " is not a font FreeType can read.");
    if (!FT_IS_SCALABLE(made->face_->face) || made->face_->face->units_per_EM == 0)
        throw std::runtime_error("The font " + made->name_ + " has no scalable outlines.");
    return made;
}

std::unique_ptr<GlyphFace> GlyphFace::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("The font file " + path + " cannot be read.");
    // Stream-buffer iterators take every byte, whitespace included. An empty file passes here and
    // is refused by FromBytes.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path);
}

GlyphFace::~GlyphFace() = default;

bool GlyphFace::HasGlyph(char32_t c) const { return FT_Get_Char_Index(face_->face, c) != 0; }

// Scaled straight from font units, so the face's current size is neither used nor changed.
float GlyphFace::Ascender(float pixelSize) const {
    return static_cast<float>(face_->face->ascender) * pixelSize / static_cast<float>(face_->face->units_per_EM);
}

float GlyphFace::Descender(float pixelSize) const {
    return static_cast<float>(face_->face->descender) * pixelSize / static_cast<float>(face_->face->units_per_EM);
}

float GlyphFace::Advance(char32_t c, float pixelSize) const {
    const FT_Face face = face_->face;
    SetSize(face, pixelSize);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0.0f;
    // The linear advance is 16.16 fixed point and is not rounded to whole pixels: 819200 is 12.5
    // pixels.
    return static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
}

// A failure part-way returns what is known so far: nothing when loading fails, only the advance
// when the glyph is no outline or cannot be rendered. A space gives its advance and an empty
// bitmap.
GlyphBitmap GlyphFace::Render(char32_t c, float pixelSize, float penFraction) const {
    GlyphBitmap out;
    const FT_Face face = face_->face;
    SetSize(face, pixelSize);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
    FT_GlyphSlot slot = face->glyph;
    out.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return out;
    // The outline is shifted before rendering so that the edge coverage reflects the fraction:
    // 0.25 moves it by 16/64 of a pixel. The left offset read afterwards already includes the
    // shift.
    FT_Outline_Translate(&slot->outline, ToFixed(penFraction), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int row = 0; row < out.height; ++row) {
        // FreeType's rows may be padded, so the source steps by pitch while the output is packed
        // at exactly width bytes a row, top row first.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
    }
    return out;
}

}  // namespace Brimwell::Engine
