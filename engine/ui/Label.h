#pragma once
// A line or lines of text drawn glyph by glyph, left to right, each code point one glyph placed by its
// advance: text arrives already shaped and in display order (PersianText does that for Persian), so
// there is no shaping, bidi or kerning here. '\n' starts a new line; lines are never wrapped and never
// clipped to the box: text overflows it both ways, aligned inside it by `alignment`.
//
// Widths are the sums of the font's advances at the font size, in canvas units, so PreferredWidth
// and MeasureLine equal the width the layout gives the drawn glyphs at any canvas scale. Glyphs are
// rasterised at a size step (Font::SizeStep) of the size they cover on the screen (font size x pixels
// per canvas unit). The step is kept while the label is drawn between half its step and the step (a
// popup scaling in), and is chosen from the larger of the drawn size and the size at the canvas's own
// scale, so a label scaling from 0.5 to 1 rasterises once, at its resting size.
//
// A fallback font, when set, supplies every glyph the font lacks (its advance too), glyph by glyph.
//
// Layout is cached: it is redone only when the text, a font, the size, the box, the alignment or the
// line spacing change, and the glyph quads only when the size step changes as well; a new colour or a
// moved node reuses both.
//
// Vertically the block of lines is (ascender - descender) + (lines - 1) x line height x lineSpacing.
// A label takes no pointer hits unless raycastTarget is set.
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {

class Font;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    // Null draws and measures nothing.
    std::shared_ptr<Font> font;
    // Used for the code points `font` has no glyph for; null: none.
    std::shared_ptr<Font> fallbackFont;
    // Names the fallback from the font library ("Vazirmatn-Regular"); false (no fallback) when it does
    // not exist.
    bool SetFallbackFont(const std::string& name);
    std::string text;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    int FontSize() const { return fontSize_; }
    // Throws ArgumentOutOfRangeError below 1.
    void SetFontSize(int size);

    // The widest line and the block height of the current text at the current size.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // One line of `line` at the current font and size, at scale 1.
    float MeasureLine(std::string_view line) const;
    static float MeasureLine(const Font& font, std::string_view line, int size);

    // Where each glyph goes, in the node's frame: pen x, baseline y and advance (canvas units).
    struct PlacedGlyph {
        char32_t codePoint;
        float x;
        float baseline;
        float advance;
    };
    std::vector<PlacedGlyph> Layout() const;

    void Populate(UiGeometry& out) const override;
    std::shared_ptr<Texture> MainTexture() const override;

    // The pixel size the glyphs were last rasterised at (0 before the first draw).
    int SizeStep() const { return step_; }
    // How often the layout and the glyph quads were built (tests watch the caches).
    std::uint64_t LayoutCount() const { return layouts_; }
    std::uint64_t QuadBuildCount() const { return quadBuilds_; }

private:
    // Screen pixels one canvas unit of this label covers, as drawn and at the canvas's own scale.
    float PixelsPerUnit() const;
    float RestingPixelsPerUnit() const;
    Font& FontFor(char32_t c) const;
    bool LayoutIsCurrent() const;
    void Relayout() const;

    int fontSize_ = 14;

    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        const Font* fallback = nullptr;
        int size = 0;
        Rect box;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey layoutKey_;
    mutable bool layoutValid_ = false;
    mutable std::vector<PlacedGlyph> layout_;
    mutable int step_ = 0;
    mutable int quadStep_ = 0;
    mutable bool quadsValid_ = false;
    mutable UiGeometry quads_;  // white, in the node's frame
    mutable int quadsPage_ = 0;
    mutable std::vector<int> runPages_;  // the atlas page of each of quads_.runs
    mutable std::uint64_t layouts_ = 0;
    mutable std::uint64_t quadBuilds_ = 0;
};

}  // namespace Brimwell::Engine
