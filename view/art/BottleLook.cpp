/*
 * Fills in a look through chained calls that overwrite fields and hand back the same object, so a
 * later call on the same group wins. Colour texts become colours on the way in, through the
 * conversion the background looks use. The animation calls share an effects record made on first
 * need, so a look that uses none of them carries no effects. Ornaments are the one thing that adds
 * up from call to call.
 */
#include "view/art/BottleLook.h"

#include "view/art/BackgroundLook.h"

#include <utility>

namespace Brimwell::View {
namespace {

// Tests presence, not content, so a mistyped text is kept and shows up as magenta instead of being
// covered by the fallback.
BottleLook::ColorText Or(BottleLook::ColorText text, BottleLook::ColorText fallback) { return text ? text : fallback; }

}  // namespace

// C is static, so it can run here while the object is still being built.
BottleLook::BottleLook(std::string id)
    : Id(std::move(id)), PreviewLiquid{C("#FF3B47"), C("#FFD83A"), C("#2F7BFF")} {}

BottleFx& BottleLook::Motion() {
    // Emplaces on the first call only, so shimmer, sparkles and halo can be set in any order
    // without losing each other's values. One call is enough to make Fx present, even if all
    // strengths stay 0.
    if (!Fx) Fx.emplace();
    return *Fx;
}

// The same colour rule as the background looks'.
BottleLook::Color BottleLook::C(ColorText hex, float alpha) {
    // Checked first because dereferencing an empty optional is undefined.
    if (!hex) return {1, 0, 1, alpha};
    return BackgroundLook::C(*hex, alpha);
}

BottleLook& BottleLook::Glass(ColorText top, ColorText bottom, float opacity, float darkSide) {
    GlassTop = C(top, opacity);
    // A missing bottom reuses the top text, which gives two equal colours and a flat gradient.
    GlassBottom = C(Or(bottom, top), opacity);
    DarkSide = darkSide;
    return *this;
}

BottleLook& BottleLook::WithFrost(float amount) {
    Frost = amount;
    return *this;
}

BottleLook& BottleLook::WithIridescence(float amount) {
    Iridescence = amount;
    return *this;
}

BottleLook& BottleLook::WithDust(float density, ColorText tint) {
    Dust = density;
    // Dust and fill share FillColor. A fill that is already set keeps its colour, and a fill set
    // later overwrites the tint.
    if (Fill == GlassFill::None) FillColor = C(tint);
    return *this;
}

BottleLook& BottleLook::WithFill(GlassFill kind, ColorText color, float alpha, float size, float spacing, View::Motif motif,
                                 ColorText color2, float seed) {
    Fill = kind;
    FillColor = C(color);
    FillColor2 = C(Or(color2, color));
    FillSize = size;
    FillSpacing = spacing;
    FillMotif = motif;
    FillAlpha = alpha;
    FillSeed = seed;
    return *this;
}

BottleLook& BottleLook::WithWall(WallStyle style, ColorText a, ColorText b, float width, float border, float bevel,
                                 float stripes) {
    Wall = style;
    WallA = C(a);
    WallB = C(Or(b, a));
    WallWidth = width;
    InkBorder = border;
    Bevel = bevel;
    StripePeriod = stripes;
    return *this;
}

BottleLook& BottleLook::WithInk(ColorText ink) {
    Ink = C(ink);
    // Copies the value, so writing Ink directly later would leave RimInk behind. The outline width
    // comes from WithWall.
    RimInk = Ink;
    return *this;
}

BottleLook& BottleLook::WithGlow(ColorText color, float width, float alpha, float inner) {
    GlowColor = C(color);
    GlowWidth = width;
    GlowAlpha = alpha;
    InnerGlow = inner;
    return *this;
}

BottleLook& BottleLook::WithShine(float streaks, float edge, float gleam, ColorText color) {
    Streaks = streaks;
    Edge = edge;
    Gleam = gleam;
    ShineColor = C(color);
    return *this;
}

BottleLook& BottleLook::WithFrontFrost(float amount) {
    FrontFrost = amount;
    return *this;
}

BottleLook& BottleLook::WithRim(RimStyle style, ColorText top, ColorText mid, ColorText bottom, bool metal, float extra,
                                float crown) {
    // Replaces the style, colours, metal flag and sizes but leaves the rim ink, bead flag and gems
    // as they were.
    Rim = style;
    RimTop = C(top);
    RimMid = C(mid);
    RimBottom = C(bottom);
    RimMetal = metal;
    RimExtra = extra;
    CrownHeight = crown;
    return *this;
}

BottleLook& BottleLook::WithRainbowBeads() {
    RainbowBeads = true;
    return *this;
}

BottleLook& BottleLook::WithCrownGems(ColorText color) {
    // Stored whatever the rim style is; Rim is not looked at.
    CrownGems = true;
    RimGem = C(color);
    return *this;
}

BottleLook& BottleLook::WithCollar(CollarStyle style, ColorText a, ColorText b, ColorText accent, bool metal, float drop,
                                   float height) {
    Collar = style;
    CollarA = C(a);
    CollarB = C(b);
    CollarC = C(Or(accent, a));
    CollarMetal = metal;
    CollarDrop = drop;
    CollarHeight = height;
    return *this;
}

BottleLook& BottleLook::WithBase(BaseStyle style, ColorText a, ColorText b, bool metal, float height) {
    Base = style;
    BaseA = C(a);
    BaseB = C(b);
    BaseMetal = metal;
    BaseHeight = height;
    return *this;
}

BottleLook& BottleLook::WithOrnament(View::Motif motif, float x, float y, float size, ColorText color, float rotation,
                                     bool mirror, bool fromTop, float outline, float gloss, float shadow, float inkMix) {
    // The reference holds only until the next append, which may reallocate the vector, so it is
    // used up here.
    BottleOrnament& o = Ornaments.emplace_back();
    o.Motif = motif;
    o.X = x;
    o.Y = y;
    o.Size = size;
    o.Color = C(color);
    o.Rotation = rotation;
    o.Mirror = mirror;
    o.FromTop = fromTop;
    o.Outline = outline;
    o.Gloss = gloss;
    o.Shadow = shadow;
    o.InkMix = inkMix;
    return *this;
}

BottleLook& BottleLook::WithPreview(const std::vector<std::string_view>& colors) {
    // Drops the three starting colours first; an empty list therefore leaves no preview liquids.
    PreviewLiquid.clear();
    for (const std::string_view text : colors) PreviewLiquid.push_back(C(text));
    return *this;
}

BottleLook& BottleLook::WithShimmer(float alpha, ColorText color, float period, float hue) {
    BottleFx& fx = Motion();
    fx.Shimmer = alpha;
    fx.ShimmerColor = C(color);
    fx.ShimmerPeriod = period;
    fx.Hue = hue;
    return *this;
}

BottleLook& BottleLook::WithSparkles(int count, const std::vector<std::string_view>& colors) {
    BottleFx& fx = Motion();
    fx.Sparkles = count;
    if (!colors.empty()) {
        // The list starts with one white entry. Without the clear, glint 0 would stay white and
        // the new colours would shift by one.
        fx.SparkleColors.clear();
        for (const std::string_view text : colors) fx.SparkleColors.push_back(C(text));
    }
    return *this;
}

BottleLook& BottleLook::WithHalo(ColorText color, float alpha, float pulse) {
    BottleFx& fx = Motion();
    fx.Glow = alpha;
    fx.GlowColor = C(color);
    fx.Pulse = pulse;
    return *this;
}

}  // namespace Brimwell::View
