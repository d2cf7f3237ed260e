#pragma once
// Words as pictures: Persian texts shaped for display and laid out glyph by glyph from the catalog's
// face, then styled (fill, outline, drop shadow) into a canvas.
#include "engine/ui/GlyphBitmap.h"
#include "tools/artbaker/Raster.h"

#include <string>

namespace Brimwell::ArtBaker {

struct LetterStyle {
    float size = 72.0f;                 // pixels per em
    Rgba fillTop = Hex("#FFFFFF");
    Rgba fillBottom = Hex("#FFFFFF");
    float outline = 0.0f;               // pixels; 0 for none
    Rgba outlineColour = Hex("#2B1060");
    float shadowDrop = 0.0f;            // pixels below; 0 for none
    Rgba shadowColour{0.10f, 0.03f, 0.25f, 0.45f};
    int margin = 4;                     // transparent pixels kept around the ink
};

// The coverage of an already shaped (display order) UTF-8 text, set left to right from its pen
// origin, in a mask that fits the ink plus `margin` on every side. `baseline` receives the baseline's
// row (from the bottom) in the mask.
struct TextMask {
    int width = 0;
    int height = 0;
    float baseline = 0.0f;
    std::vector<float> coverage;  // bottom row first
};
TextMask SetText(const Engine::GlyphFace& face, const std::string& displayText, float size, int margin);

// A Persian text in logical order, shaped and styled.
Canvas Lettering(const Engine::GlyphFace& face, const std::string& persian, const LetterStyle& style);
// Text drawn as it stands (no shaping), for the contact sheet's Latin captions.
void Caption(Canvas& canvas, const Engine::GlyphFace& face, const std::string& text, float size, float x, float y, Rgba colour);

}  // namespace Brimwell::ArtBaker
