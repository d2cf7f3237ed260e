/*
 * Lays out text as one placed glyph per code point and turns the glyphs into textured quads, with
 * a cache for each stage. Populate first checks the layout against its key, then picks a raster
 * size step, then rebuilds the quads if either changed, and finally copies them out in the current
 * colour. FontFor chooses the font per code point for measuring, placing and drawing alike, which
 * keeps the three in agreement. MainTexture reports the atlas page that the last quad build found,
 * so it belongs after Populate.
 */
#include "engine/ui/Label.h"

#include "core/Errors.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectNode.h"

#include <algorithm>
#include <cmath>

namespace Brimwell::Engine {

namespace {

// The views point into `text`, which must outlive them. The loop runs one past the end to close
// the last line, so empty text gives one empty line and "a\n" gives two.
std::vector<std::u32string_view> SplitLines(const std::u32string& text) {
    std::vector<std::u32string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            lines.emplace_back(text.data() + start, i - start);
            start = i + 1;
        }
    }
    return lines;
}

bool IsLeft(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft; }
bool IsRight(TextAnchor a) { return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight; }
bool IsUpper(TextAnchor a) { return a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter || a == TextAnchor::UpperRight; }
bool IsLower(TextAnchor a) { return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight; }

// The last line adds no spacing below it. With ascender 12, descender -3, line height 18 and
// spacing 1, three lines take 15 + 2 * 18 = 51.
float BlockHeight(const Font& font, float size, std::size_t lines, float spacing) {
    if (lines == 0) return 0;
    return font.Ascender(size) - font.Descender(size) + static_cast<float>(lines - 1) * font.LineHeight(size) * spacing;
}

}  // namespace

void Label::SetFontSize(int size) {
    // Checked before the store, so a rejected size leaves the old one in place.
    if (size < 1) throw ArgumentOutOfRangeError("size", "The font size must be at least 1.");
    fontSize_ = size;
}

bool Label::SetFallbackFont(const std::string& name) {
    // A name that is not found also drops the fallback set before.
    fallbackFont = FontLibrary::Find(name);
    return fallbackFont != nullptr;
}

// Needs a non-null `font`, which the callers check. A code point missing from both fonts stays
// with the main one.
Font& Label::FontFor(char32_t c) const {
    if (fallbackFont && !font->HasGlyph(c) && fallbackFont->HasGlyph(c)) return *fallbackFont;
    return *font;
}

float Label::MeasureLine(const Font& f, std::string_view line, int size) {
    return f.MeasureLine(DecodeUtf8(line), static_cast<float>(size));
}

float Label::MeasureLine(std::string_view line) const {
    if (!font) return 0.0f;
    if (!fallbackFont) return MeasureLine(*font, line, fontSize_);
    float width = 0;
    for (const char32_t c : DecodeUtf8(line)) {
        // Only the text before the first line break counts, and a carriage return has no width, as
        // in Relayout.
        if (c == U'\n') break;
        if (c == U'\r') continue;
        width += FontFor(c).Advance(c, static_cast<float>(fontSize_));
    }
    return width;
}

float Label::PreferredWidth() const {
    if (!font) return 0;
    float widest = 0;
    for (const std::string_view line : [&] {
             std::vector<std::string_view> lines;
             std::size_t start = 0;
             // Splitting the bytes before decoding is sound because a newline byte never occurs
             // inside a longer UTF-8 sequence.
             for (std::size_t i = 0; i <= text.size(); ++i) {
                 if (i == text.size() || text[i] == '\n') {
                     lines.push_back(std::string_view(text).substr(start, i - start));
                     start = i + 1;
                 }
             }
             return lines;
         }())
        widest = std::max(widest, MeasureLine(line));
    return widest;
}

float Label::PreferredHeight() const {
    if (!font || text.empty()) return 0;
    return BlockHeight(*font, static_cast<float>(fontSize_), SplitLines(DecodeUtf8(text)).size(), lineSpacing);
}

bool Label::LayoutIsCurrent() const {
    if (!layoutValid_) return false;
    const LayoutKey& k = layoutKey_;
    // Fonts are compared by address. The box is asked for only once all else matches, since Rect()
    // may have to lay the node out.
    return k.font == font.get() && k.fallback == fallbackFont.get() && k.size == fontSize_ && k.alignment == alignment &&
           k.lineSpacing == lineSpacing && k.text == text && k.box == Node().Rect();
}

void Label::Relayout() const {
    // The key is stored before the early return, so a label without font or text also counts as
    // current until something changes.
    layoutKey_ = {text, font.get(), fallbackFont.get(), fontSize_, Node().Rect(), alignment, lineSpacing};
    layoutValid_ = true;
    quadsValid_ = false;
    ++layouts_;
    layout_.clear();
    if (!font || text.empty()) return;
    const float size = static_cast<float>(fontSize_);
    const std::u32string decoded = DecodeUtf8(text);
    const auto lines = SplitLines(decoded);
    const Rect box = layoutKey_.box;
    const float block = BlockHeight(*font, size, lines.size(), lineSpacing);
    // y grows upwards and `top` is the upper edge of the block. In a box from 0 to 100 a block of
    // 40 has its top at 100 (upper), 40 (lower) or 70 (middle).
    float top;
    if (IsUpper(alignment)) top = box.YMax();
    else if (IsLower(alignment)) top = box.y + block;
    else top = box.y + box.height / 2 + block / 2;
    float baseline = top - font->Ascender(size);
    for (const auto line : lines) {
        // The width is needed before the first glyph can be placed, because centred and
        // right-aligned lines start from it.
        float width = 0;
        for (const char32_t c : line)
            if (c != U'\r') width += FontFor(c).Advance(c, size);
        float x;
        if (IsLeft(alignment)) x = box.x;
        else if (IsRight(alignment)) x = box.XMax() - width;
        else x = box.x + box.width / 2 - width / 2;
        for (const char32_t c : line) {
            if (c == U'\r') continue;
            const float advance = FontFor(c).Advance(c, size);
            layout_.push_back({c, x, baseline, advance});
            x += advance;
        }
        // The main font sets the line step even where fallback glyphs stand in the line.
        baseline -= font->LineHeight(size) * lineSpacing;
    }
}

std::vector<Label::PlacedGlyph> Label::Layout() const {
    if (!LayoutIsCurrent()) Relayout();
    return layout_;
}

float Label::PixelsPerUnit() const {
    const Canvas* canvas = OwnerCanvas();
    const Mat4 m = Node().LocalToWorldMatrix();
    const float worldPerUnit = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5]);
    float unitsPerPixel = 1.0f;
    if (canvas != nullptr) {
        if (const Camera* camera = canvas->RenderCamera()) unitsPerPixel = camera->UnitsPerPixel();
    }
    // Written as negated comparisons so that NaN is caught as well as zero. Otherwise 2 world
    // units per canvas unit at 0.5 world units per pixel gives 4 pixels per unit.
    if (!(unitsPerPixel > 0) || !(worldPerUnit > 0)) return 1.0f;
    return std::clamp(worldPerUnit / unitsPerPixel, 0.05f, 16.0f);
}

float Label::RestingPixelsPerUnit() const {
    const Canvas* canvas = OwnerCanvas();
    // Without a canvas there is no resting scale, so the drawn scale stands in.
    return canvas != nullptr ? std::clamp(canvas->ScaleFactor(), 0.05f, 16.0f) : PixelsPerUnit();
}

void Label::Populate(UiGeometry& out) const {
    if (!font || text.empty()) return;
    if (!LayoutIsCurrent()) Relayout();
    const float size = static_cast<float>(fontSize_);
    // Font size 20 at 2 pixels per unit is drawn at 40. A step of 40 is then kept until the drawn
    // size passes 40.01 or falls below 20; the 0.01 absorbs rounding.
    const float drawn = size * PixelsPerUnit();
    // Keep the step while it is drawn at half to full size; otherwise pick again, never below the size
    // at the canvas's own scale (what an animated label comes to rest at).
    if (step_ == 0 || drawn > static_cast<float>(step_) + 0.01f || drawn * 2.0f < static_cast<float>(step_))
        step_ = Font::SizeStep(std::max(drawn, size * RestingPixelsPerUnit()));
    if (!quadsValid_ || quadStep_ != step_) {
        quadsValid_ = true;
        quadStep_ = step_;
        ++quadBuilds_;
        quads_.Clear();
        runPages_.clear();
        // The picture is rasterised at a whole pixel size; this maps its pixels back to canvas units.
        const float unitsPerPixel = size / static_cast<float>(step_);
        int page = -1;
        for (const PlacedGlyph& g : layout_) {
            const Font::GlyphPicture& picture = FontFor(g.codePoint).Glyph(g.codePoint, step_);
            // A glyph without ink needs no quad; its advance is already in the positions of the
            // glyphs after it.
            if (picture.width == 0) continue;
            // Glyph order is kept, so pages 0, 1, 0 make three runs, not two.
            if (picture.page != page) {
                page = picture.page;
                quads_.runs.push_back({quads_.indices.size(), nullptr});
                runPages_.push_back(page);
            }
            // For font size 20 and step 40 a picture pixel is 0.5 canvas units, so a `left` of 4
            // moves the quad 2 units from the pen.
            const float x0 = g.x + static_cast<float>(picture.left) * unitsPerPixel;
            const float y1 = g.baseline + static_cast<float>(picture.top) * unitsPerPixel;
            quads_.AddQuad({x0, y1 - static_cast<float>(picture.height) * unitsPerPixel},
                           {x0 + static_cast<float>(picture.width) * unitsPerPixel, y1}, picture.uv0, picture.uv1,
                           Color::White());
        }
        // One page: the main texture says it.
        quadsPage_ = 0;
        if (quads_.runs.size() == 1) {
            quadsPage_ = page;
            quads_.runs.clear();
        }
    }
    // `out` may already hold geometry, so indices and run starts are shifted past it: with 8
    // vertices present, index 0 becomes 8.
    const std::size_t base = out.vertices.size();
    const auto offset = static_cast<std::uint32_t>(base);
    const std::size_t firstIndex = out.indices.size();
    out.vertices.insert(out.vertices.end(), quads_.vertices.begin(), quads_.vertices.end());
    // The colour goes on the copies while the cached quads stay white, so changing it costs no
    // rebuild.
    for (std::size_t i = base; i < out.vertices.size(); ++i) out.vertices[i].color = color;
    for (const std::uint32_t i : quads_.indices) out.indices.push_back(i + offset);
    // Pages are looked up each time: a page's texture is made again after a lost device.
    for (std::size_t r = 0; r < quads_.runs.size(); ++r)
        out.runs.push_back({quads_.runs[r].firstIndex + firstIndex, Font::AtlasPage(runPages_[r])});
}

std::shared_ptr<Texture> Label::MainTexture() const {
    if (!font) return nullptr;
    return Font::AtlasPage(quadsPage_);
}

}  // namespace Brimwell::Engine
