/*
 * Fills a background record through chained calls that turn colour texts and plain numbers into
 * the packed quads the renderer uploads. Most calls overwrite one group of fields, while WithLayer
 * and WithParticles append to a list. Order matters in two places: WithProps and WithTerraces
 * change the newest layer and so follow its WithLayer, and Sky replaces the vignette colour and so
 * precedes a WithVignette that sets one. Colour texts go through C(), which never fails but falls
 * back to magenta.
 */
#include "view/art/BackgroundLook.h"

#include "core/Errors.h"
#include "view/art/SubtractiveRandom.h"

#include <algorithm>
#include <utility>

namespace Brimwell::View {
namespace {

// Gives -1 for a character that is no hex digit; callers test for it before using the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into r, g, b; anything else fails.
bool ParseRgb(std::string_view text, float& r, float& g, float& b) {
    // The length is settled first, which keeps the fixed character positions read below inside the
    // text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Channels are gathered here and copied out only at the end, so a text that fails halfway
    // leaves r, g and b unchanged.
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
        const int low = HexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
        if (high < 0 || low < 0) return false;
        // Two digits make one channel from 0 to 255: "80" is 8 * 16 + 0 = 128, which becomes about
        // 0.502 after the division.
        channels[i] = high * 16 + low;
    }
    // The alpha digits are checked but not used, so "#11223344" parses like "#112233" while
    // "#112233zz" is refused.
    if (text.size() == 9 && (HexDigit(text[7]) < 0 || HexDigit(text[8]) < 0)) return false;
    r = static_cast<float>(channels[0]) / 255.0f;
    g = static_cast<float>(channels[1]) / 255.0f;
    b = static_cast<float>(channels[2]) / 255.0f;
    return true;
}

// The number of quad components in use. Six motifs count as 4, matching the four that Motifs()
// packs; an empty list counts as 1, and as Motifs() then gives zeros, that one entry is motif
// value 0.
int MotifCount(const std::vector<Motif>& motifs) { return std::clamp(static_cast<int>(motifs.size()), 1, 4); }

}  // namespace

BackgroundLook::BackgroundLook(std::string id) : Id(std::move(id)) {}

BackgroundLook::Color BackgroundLook::C(std::string_view hex, float alpha) {
    float r = 1, g = 0, b = 1;
    // A bad text still keeps the requested alpha, so a mistyped colour shows up at its intended
    // strength.
    if (!ParseRgb(hex, r, g, b)) return {1, 0, 1, alpha};
    return {r, g, b, alpha};
}

BackgroundLook::Quad BackgroundLook::Motifs(const std::vector<Motif>& motifs) {
    // Needed before the next line: size() is unsigned, so 0 - 1 would wrap to a huge index.
    if (motifs.empty()) return {};
    const std::size_t last = motifs.size() - 1;
    // Repeats the last motif to fill the quad: values 5 and 9 give (5, 9, 9, 9).
    const auto at = [&](std::size_t i) { return static_cast<float>(motifs[std::min(i, last)]); };
    return {at(0), at(1), at(2), at(3)};
}

BackgroundLook::SkylineLayer& BackgroundLook::LastLayer() {
    // Throws on an empty list, where back() would be undefined. The size is made signed before the
    // subtraction, so no layers gives index -1, not a wrapped one.
    CheckIndex(static_cast<long long>(Layers.size()) - 1, static_cast<long long>(Layers.size()));
    return Layers.back();
}

BackgroundLook& BackgroundLook::Sky(std::string_view top, std::string_view mid, std::string_view low,
                                    std::string_view bottom, float midAt, float lowAt) {
    SkyTop = C(top);
    SkyMid = C(mid);
    SkyLow = C(low);
    SkyBottom = C(bottom);
    SkyStops = {midAt, lowAt};
    // Overwrites a vignette colour set earlier in the chain. A bottom channel of 0.8 gives 0.2, a
    // dark shade of the same hue.
    VignetteColor = {SkyBottom.r * 0.25f, SkyBottom.g * 0.25f, SkyBottom.b * 0.25f, 1};
    return *this;
}

BackgroundLook& BackgroundLook::WithStars(std::string_view color, float cell, float chance, float size, float brightness,
                                          float endY) {
    Stars = {cell, chance, size, brightness};
    StarsColor = C(color);
    StarsBand = {endY, 500};
    return *this;
}

BackgroundLook& BackgroundLook::WithNoise(int kind, std::string_view a, std::string_view b, float y, float halfHeight,
                                          float strength, float scale, float waviness, float seed) {
    // The components do not follow the parameter order: scale comes before strength here, and y
    // and halfHeight go to NoiseBand.
    Noise = {static_cast<float>(kind), scale, strength, seed};
    NoiseA = C(a);
    NoiseB = C(b);
    NoiseBand = {y, halfHeight, waviness, 0};
    return *this;
}

BackgroundLook& BackgroundLook::WithRays(std::string_view color, float strength, float count, float x, float y,
                                         float reach, float sharpness) {
    // Count is stored ahead of strength, the reverse of the parameters.
    Rays = {count, strength, sharpness, reach};
    RaysOrigin = {x, y};
    RaysColor = C(color);
    return *this;
}

BackgroundLook& BackgroundLook::WithGlow(std::string_view color, float x, float y, float radius, float alpha) {
    Glow = {x, y, radius, alpha};
    GlowColor = C(color);
    return *this;
}

BackgroundLook& BackgroundLook::WithGlow2(std::string_view color, float x, float y, float radius, float alpha) {
    Glow2 = {x, y, radius, alpha};
    Glow2Color = C(color);
    return *this;
}

BackgroundLook& BackgroundLook::WithSun(std::string_view color, float x, float y, float radius, std::string_view halo,
                                        float haloRadius, float haloAlpha) {
    // The fourth component picks the body's kind, and the kind decides what the slots of BodyExtra
    // mean; a body builder therefore writes both together.
    Body = {x, y, radius, 1};
    BodyColor = C(color);
    BodyColor2 = C(halo);
    BodyExtra = {haloRadius, haloAlpha, 0, 0};
    return *this;
}

BackgroundLook& BackgroundLook::WithMoon(std::string_view color, float x, float y, float radius, std::string_view halo,
                                         float cut, float haloAlpha) {
    Body = {x, y, radius, 2};
    BodyColor = C(color);
    BodyColor2 = C(halo);
    // The first slot is the halo radius, fixed at 3 here where WithSun takes it as a parameter;
    // the cut goes in the last slot.
    BodyExtra = {3, haloAlpha, 0, cut};
    return *this;
}

BackgroundLook& BackgroundLook::WithPlanet(std::string_view color, std::string_view ring, float x, float y, float radius,
                                           float tilt) {
    Body = {x, y, radius, 3};
    BodyColor = C(color);
    BodyColor2 = C(ring);
    // The first two slots are fixed for planets, and the tilt takes the third.
    BodyExtra = {2.2f, 0.2f, tilt, 0};
    return *this;
}

BackgroundLook& BackgroundLook::WithRainbow(float x, float y, float radius, float width, float alpha) {
    Body = {x, y, radius, 4};
    // The opacity goes in the colour's alpha, which the other body builders leave at 1. The band
    // width below uses the slot that holds a planet's tilt.
    BodyColor = {1, 1, 1, alpha};
    BodyExtra = {1, 0, width, 0};
    return *this;
}

BackgroundLook& BackgroundLook::WithBokeh(std::string_view color, int count, int seed, float minRadius, float maxRadius,
                                          float alpha, float lowestY) {
    BokehColor = C(color);
    Bokeh.clear();
    // The same seed gives the same circles on each run. A circle takes three draws in a row, so
    // raising the count keeps the earlier circles and adds new ones after them; a count of 0 or
    // less leaves the list empty.
    SubtractiveRandom rng(seed);
    for (int i = 0; i < count; ++i) {
        // The radius is drawn first, then x, then y.
        const auto u1 = static_cast<float>(rng.NextUnit());
        const auto u2 = static_cast<float>(rng.NextUnit());
        const auto u3 = static_cast<float>(rng.NextUnit());
        // Maps a draw onto the radius range: from 70 to 220, a draw of 0.5 gives 145.
        const float radius = minRadius + (maxRadius - minRadius) * u1;
        const float x = DesignWidth * u2;
        // Spreads the circles between lowestY and the top of the canvas: with lowestY at 360, a
        // draw of 0.25 gives 360 + 2040 * 0.25 = 870.
        const float y = lowestY + (DesignHeight - lowestY) * u3;
        Bokeh.push_back({x, y, radius, alpha});
    }
    return *this;
}

BackgroundLook& BackgroundLook::WithPattern(std::string_view color, float opacityTop, float opacityBottom, int seed,
                                            const std::vector<Motif>& motifs) {
    // The standard grid: 135 x 150 cells divide the 1080 x 2400 canvas into 8 columns and 16 rows.
    // The other numbers are jitter 18, size 57 and rotation 50.
    return WithPatternGrid(color, opacityTop, opacityBottom, seed, 135, 150, 18, 57, 50, motifs);
}

BackgroundLook& BackgroundLook::WithPatternGrid(std::string_view color, float opacityTop, float opacityBottom, int seed,
                                                float cellW, float cellH, float jitter, float size, float rotation,
                                                const std::vector<Motif>& motifs) {
    PatternColor = C(color);
    Pattern = {cellW, cellH, jitter, size};
    PatternMotifs = Motifs(motifs);
    // The count goes along because PatternMotifs repeats its last motif: for two motifs, only the
    // first two components are separate entries.
    PatternLook = {opacityTop, opacityBottom, rotation, static_cast<float>(MotifCount(motifs))};
    PatternSeed = static_cast<float>(seed);
    return *this;
}

BackgroundLook& BackgroundLook::WithScatter(std::string_view color, float cell, float chance, float size, float opacity,
                                            int seed, float fromY, float toY, const std::vector<Motif>& motifs) {
    SprinkleColor = C(color);
    Sprinkle = {cell, chance, size, opacity};
    SprinkleMotifs = Motifs(motifs);
    // Packed like the pattern's, but the motif count shares its quad with the band; the third
    // component is fixed at 0.45.
    SprinkleBand = {fromY, toY, 0.45f, static_cast<float>(MotifCount(motifs))};
    SprinkleSeed = static_cast<float>(seed);
    return *this;
}

BackgroundLook& BackgroundLook::WithLayer(View::Skyline skyline, float baseY, float height, std::string_view top,
                                          std::string_view low, float haze, float offset, float depth, float repeat,
                                          bool hangs, float windows, float rim, bool floats, float windowsTop) {
    // Starts from the defaults, so the layer has no props or terraces until WithProps or
    // WithTerraces is called on it. The call order is the drawing order, back to front, and a
    // fifth layer is stored but not drawn.
    SkylineLayer layer;
    layer.Skyline = skyline;
    layer.BaseY = baseY;
    layer.Height = height;
    layer.Top = C(top);
    layer.Low = C(low);
    layer.Haze = haze;
    layer.Offset = offset;
    layer.Depth = depth;
    layer.Repeat = repeat;
    layer.Hangs = hangs;
    layer.Windows = windows;
    layer.Rim = rim;
    layer.Floats = floats;
    layer.WindowsTop = windowsTop;
    Layers.push_back(layer);
    return *this;
}

BackgroundLook& BackgroundLook::WithProps(Prop a, float spacing, float height, std::optional<Prop> b, float chance,
                                          float variation, float sink, float seed) {
    // The reference points into the vector, so it is used only within this call; a later WithLayer
    // may move the elements.
    SkylineLayer& layer = LastLayer();
    layer.PropA = static_cast<int>(a);
    // Without a second prop this is -1, which also clears one set by an earlier call for the same
    // layer.
    layer.PropB = b ? static_cast<int>(*b) : -1;
    layer.PropSpacing = spacing;
    layer.PropHeight = height;
    layer.PropChance = chance;
    layer.PropVariation = variation;
    layer.PropSink = sink;
    layer.PropSeed = seed;
    return *this;
}

BackgroundLook& BackgroundLook::WithTerraces(float spacing, float strength) {
    SkylineLayer& layer = LastLayer();
    layer.Terraces = spacing;
    layer.TerraceStrength = strength;
    return *this;
}

BackgroundLook& BackgroundLook::WithWindows(std::string_view color) {
    // One colour for the whole look, so unlike WithTerraces this may come before the layers;
    // WithRim works the same way.
    WindowColor = C(color);
    return *this;
}

BackgroundLook& BackgroundLook::WithRim(std::string_view color) {
    RimColor = C(color);
    return *this;
}

BackgroundLook& BackgroundLook::WithWaves(std::string_view back, std::string_view front, std::string_view bottom,
                                          std::string_view line, float backY, float frontY, float amplitude,
                                          float backAlpha, float lineAlpha) {
    // The first component is the floor's kind, and the other three mean something different for
    // each kind.
    Floor = {1, backY, frontY, amplitude};
    FloorA = C(back, backAlpha);
    FloorB = C(front);
    FloorC = C(bottom);
    FloorLine = C(line, lineAlpha);
    return *this;
}

BackgroundLook& BackgroundLook::WithGrid(std::string_view ground, std::string_view far, std::string_view line,
                                         float horizon, float lineAlpha) {
    Floor = {2, horizon, 0, 0};
    // FloorA takes the far colour although the ground comes first in the parameters, and the
    // ground fills both remaining slots, replacing what an earlier WithWaves left there.
    FloorA = C(far);
    FloorB = C(ground);
    FloorC = C(ground);
    FloorLine = C(line, lineAlpha);
    return *this;
}

BackgroundLook& BackgroundLook::WithLake(float waterY, std::string_view water, float mix, std::string_view line,
                                         float lineAlpha) {
    Floor = {3, waterY, 0, 0};
    // The mix strength travels as the alpha of the water colour. FloorB and FloorC are not written
    // and keep their earlier values.
    FloorA = C(water, mix);
    FloorLine = C(line, lineAlpha);
    return *this;
}

BackgroundLook& BackgroundLook::WithVignette(float edge, float bottom, float top, std::optional<std::string_view> color) {
    Vignette = {edge, bottom, top, 0};
    // With no colour given, the shade derived by Sky stays in use.
    if (color) VignetteColor = C(*color);
    return *this;
}

BackgroundLook& BackgroundLook::WithParticles(Motif motif, ParticleMotion motion, int count, float minSize, float maxSize,
                                              float minSpeed, float maxSpeed, float minAlpha, float maxAlpha, float sway,
                                              float spin, float fromY, float toY,
                                              const std::vector<std::string_view>& colors) {
    ParticleSpec spec;
    spec.Motif = motif;
    spec.Motion = motion;
    spec.Count = count;
    spec.Size = {minSize, maxSize};
    spec.Speed = {minSpeed, maxSpeed};
    spec.Alpha = {minAlpha, maxAlpha};
    spec.Sway = sway;
    spec.Spin = spin;
    spec.Band = {fromY, toY};
    // The emitter's default colour is cleared only when there are texts to replace it, so the list
    // is not left empty.
    if (!colors.empty()) {
        spec.Colors.clear();
        for (const std::string_view text : colors) spec.Colors.push_back(C(text));
    }
    Particles.push_back(std::move(spec));
    return *this;
}

}  // namespace Brimwell::View
