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

float BlockHeight(const Font& font, float size, std::size_t lines, float spacing) {
    if (lines == 0) return 0;
    return font.Ascender(size) - font.Descender(size) + static_cast<float>(lines - 1) * font.LineHeight(size) * spacing;
}

}  // namespace

void Label::SetFontSize(int size) {
    if (size < 1) throw ArgumentOutOfRangeError("size", "The font size must be at least 1.");
    fontSize_ = size;
}

float Label::MeasureLine(const Font& f, std::string_view line, int size) {
    return f.MeasureLine(DecodeUtf8(line), static_cast<float>(size));
}

float Label::MeasureLine(std::string_view line) const { return font ? MeasureLine(*font, line, fontSize_) : 0.0f; }

float Label::PreferredWidth() const {
    if (!font) return 0;
    const std::u32string decoded = DecodeUtf8(text);
    float widest = 0;
    for (const auto line : SplitLines(decoded)) widest = std::max(widest, font->MeasureLine(line, static_cast<float>(fontSize_)));
    return widest;
}

float Label::PreferredHeight() const {
    if (!font || text.empty()) return 0;
    return BlockHeight(*font, static_cast<float>(fontSize_), SplitLines(DecodeUtf8(text)).size(), lineSpacing);
}

std::vector<Label::PlacedGlyph> Label::Layout() const {
    std::vector<PlacedGlyph> placed;
    if (!font || text.empty()) return placed;
    const float size = static_cast<float>(fontSize_);
    const std::u32string decoded = DecodeUtf8(text);
    const auto lines = SplitLines(decoded);
    const Rect box = Node().Rect();
    const float block = BlockHeight(*font, size, lines.size(), lineSpacing);
    float top;
    if (IsUpper(alignment)) top = box.YMax();
    else if (IsLower(alignment)) top = box.y + block;
    else top = box.y + box.height / 2 + block / 2;
    float baseline = top - font->Ascender(size);
    for (const auto line : lines) {
        const float width = font->MeasureLine(line, size);
        float x;
        if (IsLeft(alignment)) x = box.x;
        else if (IsRight(alignment)) x = box.XMax() - width;
        else x = box.x + box.width / 2 - width / 2;
        for (const char32_t c : line) {
            if (c == U'\r') continue;
            const float advance = font->Advance(c, size);
            placed.push_back({c, x, baseline, advance});
            x += advance;
        }
        baseline -= font->LineHeight(size) * lineSpacing;
    }
    return placed;
}

float Label::PixelsPerUnit() const {
    const Canvas* canvas = OwnerCanvas();
    const Mat4 m = Node().LocalToWorldMatrix();
    const float worldPerUnit = std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5]);
    float unitsPerPixel = 1.0f;
    if (canvas != nullptr) {
        if (const Camera* camera = canvas->RenderCamera()) unitsPerPixel = camera->UnitsPerPixel();
    }
    if (!(unitsPerPixel > 0) || !(worldPerUnit > 0)) return 1.0f;
    return std::clamp(worldPerUnit / unitsPerPixel, 0.05f, 16.0f);
}

void Label::Populate(UiGeometry& out) const {
    if (!font || text.empty()) return;
    const std::vector<PlacedGlyph> glyphs = Layout();
    const float pixelsPerUnit = PixelsPerUnit();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * pixelsPerUnit)));
    // The picture is rasterised at a whole pixel size; this maps its pixels back to canvas units.
    const float unitsPerPixel = static_cast<float>(fontSize_) / static_cast<float>(pixelSize);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const unsigned generation = font->AtlasGeneration();
        const std::size_t start = out.vertices.size();
        const std::size_t startIndices = out.indices.size();
        for (const PlacedGlyph& g : glyphs) {
            const Font::GlyphPicture& picture = font->Glyph(g.codePoint, pixelSize);
            if (picture.width == 0) continue;
            const float x0 = g.x + static_cast<float>(picture.left) * unitsPerPixel;
            const float y1 = g.baseline + static_cast<float>(picture.top) * unitsPerPixel;
            out.AddQuad({x0, y1 - static_cast<float>(picture.height) * unitsPerPixel},
                        {x0 + static_cast<float>(picture.width) * unitsPerPixel, y1}, picture.uv0, picture.uv1, color);
        }
        if (font->AtlasGeneration() == generation) return;
        // The atlas started over while this text was placed: earlier UVs are stale, so place it again.
        out.vertices.resize(start);
        out.indices.resize(startIndices);
    }
}

std::shared_ptr<Texture> Label::MainTexture() const { return font ? font->Atlas() : nullptr; }

}  // namespace Brimwell::Engine
