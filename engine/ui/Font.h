#pragma once
// A TrueType font read with FreeType, measured and rasterised one code point at a time. There is no
// shaping and no kerning here: text reaches labels already shaped (Persian presentation forms, in
// display order), so each code point is one glyph placed after the previous one by its advance.
//
// Measuring uses the outline's own advances scaled linearly to the size (no hinting), so a width does
// not depend on the pixel size the glyphs are rasterised at: what a label measures at scale 1 is what
// it lays out and draws at any canvas scale.
//
// Glyph pictures live in the process's glyph atlas (GlyphAtlas: one-channel coverage pages shared by
// every font), placed as glyphs are first drawn at a size. A full page never starts over: a page is
// added, so every picture handed out stays valid and AtlasGeneration never changes.
//
// Labels rasterise at size steps (SizeStep): every whole size to 16 px, then steps 9% apart up to
// MaxStep, and draw the step's picture scaled to the exact size, so text stays sharp at any size and a
// scale animation reuses pictures instead of rasterising at every new pixel size.
//
// Ownership: shared; labels hold the fonts they draw with. Main thread only (the atlas is a GL texture).
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Brimwell::Engine {

class Texture;

// Code points of a UTF-8 text; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

class Font {
public:
    // Reads a font file; throws std::runtime_error naming the file when FreeType cannot read it.
    static std::shared_ptr<Font> Load(const std::string& path);
    // Reads a font asset ("fonts/Vazirmatn-Regular.ttf") through the asset door; throws AssetError or
    // std::runtime_error.
    static std::shared_ptr<Font> LoadAsset(const std::string& name);
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name_; }
    bool HasGlyph(char32_t c) const;

    // Metrics at a font size, in the same units as the size (canvas units for a label).
    float Advance(char32_t c, float size) const;
    float Ascender(float size) const;
    // Below the baseline: negative.
    float Descender(float size) const;
    // Baseline to baseline at line spacing 1.
    float LineHeight(float size) const;
    // The width of one line: the sum of the advances (a '\n' ends the line measured).
    float MeasureLine(std::u32string_view line, float size) const;

    // A glyph rasterised at `pixelSize` pixels per em, placed in the atlas.
    struct GlyphPicture {
        int width = 0;   // pixels; 0 for a glyph with no ink (a space)
        int height = 0;
        int left = 0;    // from the pen position to the picture's left edge
        int top = 0;     // from the baseline up to the picture's top edge
        Vec2 uv0;        // atlas UVs of the bottom-left and top-right corners
        Vec2 uv1;
        int page = 0;    // the atlas page holding it
    };
    const GlyphPicture& Glyph(char32_t c, int pixelSize);
    // The first atlas page, and any page, with every glyph placed so far uploaded.
    const std::shared_ptr<Texture>& Atlas();
    static const std::shared_ptr<Texture>& AtlasPage(int page);
    unsigned AtlasGeneration() const { return generation_; }

    static constexpr int AtlasSize = 1024;
    // The pixel size a glyph wanted at `pixels` is rasterised at (see above).
    static constexpr int MaxStep = 320;
    static int SizeStep(float pixels);
    // Glyph pictures rasterised by every font so far (benchmarks and tests watch it stay still).
    static std::uint64_t Rasterisations();

private:
    Font() = default;
    unsigned GlyphIndex(char32_t c) const;

    struct Face;
    std::unique_ptr<Face> face_;
    std::vector<std::uint8_t> bytes_;
    std::string name_;
    int unitsPerEm_ = 1;
    int ascender_ = 0;
    int descender_ = 0;
    int height_ = 0;
    mutable std::unordered_map<char32_t, int> advances_;  // font units
    std::unordered_map<std::uint64_t, GlyphPicture> glyphs_;  // (pixel size << 32) | code point
    unsigned generation_ = 1;
};

// Fonts by file name under the font folder, loaded once: Find("Vazirmatn-Bold") reads the asset
// fonts/Vazirmatn-Bold.ttf.
class FontLibrary {
public:
    // A folder holding the fonts apart from the assets root ($BRIMWELL_FONTS sets one too). Unset,
    // fonts are the "fonts/" folder of the asset door, and Root() tells <assets root>/fonts.
    static void SetRoot(const std::string& folder);
    static std::string Root();
    // Null (with the reason in the error log) when there is no such font or the name is not a plain
    // file name.
    static std::shared_ptr<Font> Find(const std::string& name);
    // The interface face, Vazirmatn (Persian presentation forms, Persian digits and Latin), in its bold
    // weight, and its regular weight for plain Latin text. Vazirmatn-Medium is there too by name.
    static std::shared_ptr<Font> Interface() { return Find("Vazirmatn-Bold"); }
    static std::shared_ptr<Font> BuiltinLatin() { return Find("Vazirmatn-Regular"); }
    static void Clear();
};

}  // namespace Brimwell::Engine
