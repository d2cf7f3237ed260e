/*
 * Turns text into pictures in two stages: SetText lays glyphs along a pen line into one coverage
 * mask, and the drawing functions paint that mask, or masks grown, shifted and blurred from it,
 * onto a canvas. Glyph rows come top first while masks count from the bottom, so SetText flips
 * them.
 */
#include "tools/artbaker/Lettering.h"

#include "core/Utf8.h"
#include "game/text/PersianText.h"

#include <cmath>

namespace Brimwell::ArtBaker {

TextMask SetText(const Engine::GlyphFace& face, const std::string& displayText, float size, int margin) {
    struct Placed {
        Engine::GlyphBitmap glyph;
        int x = 0;  // pen's whole pixel
    };
    std::vector<Placed> glyphs;
    float pen = 0.0f;
    // These stand when nothing has ink, so empty text still gives a mask of 1 by 1 plus margins.
    int minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool any = false;
    for (char32_t c : Utf8::Decode(displayText)) {
        // The whole pixels place the glyph and the fraction goes to Render: pen 10.75 gives x 10
        // and an offset of 0.75.
        const float whole = std::floor(pen);
        Placed placed{face.Render(c, size, pen - whole), static_cast<int>(whole)};
        pen += placed.glyph.advance;
        if (placed.glyph.width > 0) {
            const int left = placed.x + placed.glyph.left, right = left + placed.glyph.width;
            const int top = placed.glyph.top, bottom = top - placed.glyph.height;
            if (!any) minX = left, maxX = right, minY = bottom, maxY = top;
            minX = std::min(minX, left), maxX = std::max(maxX, right), minY = std::min(minY, bottom), maxY = std::max(maxY, top);
            any = true;
        }
        glyphs.push_back(std::move(placed));
    }
    TextMask mask;
    mask.width = maxX - minX + 2 * margin;
    mask.height = maxY - minY + 2 * margin;
    mask.baseline = static_cast<float>(margin - minY);
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);
    for (const Placed& p : glyphs) {
        const Engine::GlyphBitmap& g = p.glyph;
        for (int row = 0; row < g.height; ++row) {
            // With margin 4, minY -12 and top 30, glyph row 0 lands on mask row 45 and later rows
            // go down.
            const int y = margin - minY + g.top - 1 - row;
            for (int col = 0; col < g.width; ++col) {
                const int x = margin - minX + p.x + g.left + col;
                float& cell = mask.coverage[static_cast<std::size_t>(y) * mask.width + x];
                // Joined letters overlap at their joins: the stronger ink wins, nothing doubles.
                cell = std::max(cell, static_cast<float>(g.coverage[static_cast<std::size_t>(row) * g.width + col]) / 255.0f);
            }
        }
    }
    return mask;
}

Canvas Lettering(const Engine::GlyphFace& face, const std::string& persian, const LetterStyle& style) {
    // Outline and shadow spread beyond the ink, so their reach is added to the margin before
    // layout: 4 + 4 + 4 = 12 a side.
    const int extra = static_cast<int>(std::ceil(style.outline + style.shadowDrop)) + style.margin;
    const TextMask text = SetText(face, Core::PersianText::Shape(persian), style.size, extra);
    Canvas canvas(text.width, text.height);
    std::vector<float> outline = style.outline > 0.0f ? DilateMask(text.coverage, text.width, text.height, style.outline) : text.coverage;
    // The shadow is cast by the outlined shape and painted first, so it stays underneath.
    if (style.shadowDrop > 0.0f) {
        const int drop = static_cast<int>(std::lround(style.shadowDrop));
        canvas.FillMask(BlurMask(ShiftMask(outline, text.width, text.height, 0, -drop), text.width, text.height, 1),
                        Solid(style.shadowColour));
    }
    if (style.outline > 0.0f) canvas.FillMask(outline, Solid(style.outlineColour));
    // The gradient hangs on the baseline and not on the mask's edges, so tall and low words of one
    // size shade alike.
    const float top = text.baseline + style.size * 0.75f, bottom = text.baseline - style.size * 0.15f;
    canvas.FillMask(text.coverage, Linear({0, top}, {0, bottom}, {{0.0f, style.fillTop}, {1.0f, style.fillBottom}}));
    return canvas;
}

void Caption(Canvas& canvas, const Engine::GlyphFace& face, const std::string& text, float size, float x, float y, Rgba colour) {
    const TextMask mask = SetText(face, text, size, 1);
    Canvas words(mask.width, mask.height);
    words.FillMask(mask.coverage, Solid(colour));
    canvas.Draw(words, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y - mask.baseline)));
}

}  // namespace Brimwell::ArtBaker
