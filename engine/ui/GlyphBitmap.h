#pragma once
// A font face read from bytes that rasterises outline glyphs on the CPU into 8-bit coverage, for tools
// that draw pictures offline (the art baker). It has nothing to do with the labels' glyph atlas and
// touches no GPU.
//
// The output is the same bytes on every run and every machine with the same FreeType: no hinting,
// no embedded bitmaps, the normal anti-aliased renderer, and the pen's fraction of a pixel applied
// to the outline before rendering (so glyphs can sit at fractional positions).
//
// Ownership: a face owns a copy of the font bytes. One thread at a time per face.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brimwell::Engine {

// One rendered glyph. Coverage rows run top first: coverage[row * width + column].
struct GlyphBitmap {
    int width = 0;   // 0 for a glyph with no ink
    int height = 0;
    int left = 0;    // from the pen position to the bitmap's left column, pixels
    int top = 0;     // from the baseline up to the bitmap's top row, pixels
    float advance = 0.0f;  // pen advance, pixels (unhinted)
    std::vector<std::uint8_t> coverage;
};

class GlyphFace {
public:
    // Throws std::runtime_error naming `name` when FreeType cannot read the bytes as a scalable font.
    static std::unique_ptr<GlyphFace> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
    // Reads a file; throws std::runtime_error naming it when it cannot be read.
    static std::unique_ptr<GlyphFace> Load(const std::string& path);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    const std::string& Name() const { return name_; }
    bool HasGlyph(char32_t c) const;
    // Metrics at `pixelSize` pixels per em.
    float Ascender(float pixelSize) const;
    float Descender(float pixelSize) const;  // below the baseline: negative
    float Advance(char32_t c, float pixelSize) const;

    // The glyph of `c` at `pixelSize` pixels per em, its origin moved right by `penFraction`
    // (0 <= fraction < 1) of a pixel. A code point the face lacks gives its missing-glyph picture.
    GlyphBitmap Render(char32_t c, float pixelSize, float penFraction = 0.0f) const;

private:
    GlyphFace() = default;
    struct Face;
    std::unique_ptr<Face> face_;
    std::vector<std::uint8_t> bytes_;
    std::string name_;
};

}  // namespace Brimwell::Engine
