#pragma once
// A line or lines of text drawn glyph by glyph, left to right, each code point one glyph placed by its
// advance: text arrives already shaped and in display order (PersianText does that for Persian), so
// there is no shaping, bidi or kerning here. '\n' starts a new line; lines are never wrapped and never
// clipped to the box: text overflows it both ways, aligned inside it by `alignment`.
//
// Widths are the sums of the font's advances at the font size, in canvas units, so PreferredWidth
// and MeasureLine equal the width the layout gives the drawn glyphs at any canvas scale. Glyphs are
// rasterised at the size they cover on the screen (font size x pixels per canvas unit) to stay sharp.
//
// Vertically the block of lines is (ascender - descender) + (lines - 1) x line height x lineSpacing.
// A label takes no pointer hits unless raycastTarget is set.
#include "engine/ui/Graphic.h"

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

private:
    // Screen pixels one canvas unit of this label covers.
    float PixelsPerUnit() const;
    int fontSize_ = 14;
};

}  // namespace Brimwell::Engine
