#pragma once
// One background design as a plain record: a four-stop sky, stars, a noise band, rays, two glows, one
// celestial body, bokeh circles, a motif pattern and a motif sprinkle, skyline layers with props, a
// floor, a vignette and the particle emitters. It draws nothing itself: the backdrop renderer copies
// its fields into the backdrop shader and the particle layer spawns from its emitters.
//
// A look is written as a chain of builders on a fresh record (Sky first); each sets a group of fields
// and returns the same look. A field two builders write holds what the later call wrote. Once the
// catalog has built a look nothing writes to it again; every reader holds a plain reference to the
// one shared instance. Main thread only.
//
// Positions and sizes are design units of a DesignWidth x DesignHeight canvas, x to the right and y
// upward from the bottom edge. Colours are given as colour texts, "#RRGGBB" ("#RRGGBBAA" is read too,
// its alpha ignored); each builder sets the alpha itself, and a text that is not a colour gives
// magenta (1, 0, 1).
#include "engine/core/Math.h"
#include "view/art/Motif.h"
#include "view/art/ParticleMotion.h"
#include "view/art/ParticleEmitter.h"
#include "view/art/Prop.h"
#include "view/art/Skyline.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::View {

class BackgroundLook {
public:
    using Color = Engine::Color;
    using Pair = Engine::Vec2;
    using Quad = Engine::Vec4;

    static constexpr float DesignWidth = 1080;
    static constexpr float DesignHeight = 2400;

    // One silhouette band: a row of the profile texture repeated across the canvas.
    struct SkylineLayer {
        View::Skyline Skyline = View::Skyline::Hills;
        float BaseY = 0;      // base line, design units from the bottom (below 0 lies under the canvas)
        float Height = 0;
        float Offset = 0;     // horizontal shift as a fraction of the profile's width
        float Repeat = 1;     // how often the profile repeats across the canvas
        Color Top{0, 0, 0, 0};
        Color Low{0, 0, 0, 0};
        float Haze = 0;
        float Depth = 400;
        bool Hangs = false;   // hangs from the top (stalactites)
        bool Floats = false;  // floats free (islands); wins over Hangs
        float Windows = 0;
        float Rim = 0;
        float WindowsTop = 10000;  // 10000: no limit
        float Terraces = 0;
        float TerraceStrength = 0;
        int PropA = -1;       // a Prop value, or -1 for no props
        int PropB = -1;
        float PropSpacing = 400;
        float PropHeight = 400;
        float PropChance = 0.7f;
        float PropVariation = 0.25f;
        float PropSink = 12;
        float PropSeed = 0;
    };

    std::string Id;
    Color SkyTop{0, 0, 0, 0}, SkyMid{0, 0, 0, 0}, SkyLow{0, 0, 0, 0}, SkyBottom{0, 0, 0, 0};
    Pair SkyStops{0.4f, 0.78f};          // (midAt, lowAt), fractions of the height from the top
    Quad Stars{};                         // (cell, chance, size, brightness)
    Color StarsColor = Color::White();
    Pair StarsBand{900, 500};             // (endY, 500)
    Quad Noise{};                         // (kind, scale, strength, seed); kind 0 is no band
    Color NoiseA = Color::White(), NoiseB = Color::White();
    Quad NoiseBand{1700, 300, 120, 0};    // (y, halfHeight, waviness, 0)
    Quad Rays{};                          // (count, strength, sharpness, reach)
    Pair RaysOrigin{540, 2500};
    Color RaysColor = Color::White();
    Quad Glow{};                          // (x, y, radius, alpha)
    Quad Glow2{};
    Color GlowColor = Color::White(), Glow2Color = Color::White();
    Quad Body{};                          // (x, y, radius, kind): 0 none, 1 sun, 2 moon, 3 planet, 4 rainbow
    Color BodyColor = Color::White();
    Color BodyColor2 = Color::White();    // halo (sun, moon) or ring (planet)
    Quad BodyExtra{2.5f, 0.3f, 0.3f, 0.45f};
    std::vector<Quad> Bokeh;              // (x, y, radius, alpha) per circle
    Color BokehColor = Color::White();
    Quad Pattern{};                       // (cellW, cellH, jitter, size)
    Quad PatternMotifs{};
    Quad PatternLook{};                   // (opacityTop, opacityBottom, rotation, motif count 1 to 4)
    Color PatternColor = Color::White();
    float PatternSeed = 0;
    Quad Sprinkle{};                      // (cell, chance, size, opacity)
    Quad SprinkleMotifs{};
    Quad SprinkleBand{0, 2400, 0.4f, 1};  // (fromY, toY, 0.4 or 0.45, motif count 1 to 4)
    Color SprinkleColor = Color::White();
    float SprinkleSeed = 0;
    std::vector<SkylineLayer> Layers;     // back to front; the renderer draws the first four
    Color WindowColor{1, 0.85f, 0.5f, 1};
    Color RimColor = Color::White();
    Quad Floor{};                         // (kind, p1, p2, p3): 0 none, 1 waves, 2 grid, 3 lake
    Color FloorA{0, 0, 0, 0}, FloorB{0, 0, 0, 0}, FloorC{0, 0, 0, 0}, FloorLine{0, 0, 0, 0};
    Quad Vignette{0.5f, 0.6f, 0.35f, 0};  // (edge, bottom, top, 0)
    Color VignetteColor{0.04f, 0.03f, 0.15f, 1};
    std::vector<ParticleSpec> Particles;  // in call order

    explicit BackgroundLook(std::string id);

    // Sets the four sky colours and the stops; the vignette colour becomes a quarter of the bottom colour.
    BackgroundLook& Sky(std::string_view top, std::string_view mid, std::string_view low, std::string_view bottom,
                        float midAt = 0.4f, float lowAt = 0.78f);
    BackgroundLook& WithStars(std::string_view color, float cell = 70, float chance = 0.45f, float size = 9,
                              float brightness = 1, float endY = 900);
    BackgroundLook& WithNoise(int kind, std::string_view a, std::string_view b, float y, float halfHeight, float strength,
                              float scale = 260, float waviness = 120, float seed = 3);
    BackgroundLook& WithRays(std::string_view color, float strength, float count = 9, float x = 540, float y = 2520,
                             float reach = 2300, float sharpness = 6);
    BackgroundLook& WithGlow(std::string_view color, float x, float y, float radius, float alpha);
    BackgroundLook& WithGlow2(std::string_view color, float x, float y, float radius, float alpha);
    // The body builders share Body, BodyColor and BodyExtra: the last one called wins.
    BackgroundLook& WithSun(std::string_view color, float x, float y, float radius, std::string_view halo,
                            float haloRadius = 3, float haloAlpha = 0.35f);
    BackgroundLook& WithMoon(std::string_view color, float x, float y, float radius, std::string_view halo,
                             float cut = 0.45f, float haloAlpha = 0.25f);
    BackgroundLook& WithPlanet(std::string_view color, std::string_view ring, float x, float y, float radius,
                               float tilt = 0.28f);
    // Leaves BodyColor2 as it was.
    BackgroundLook& WithRainbow(float x, float y, float radius, float width, float alpha);
    // Replaces the bokeh list with `count` circles placed by a generator seeded with `seed`.
    BackgroundLook& WithBokeh(std::string_view color, int count, int seed, float minRadius = 70, float maxRadius = 220,
                              float alpha = 0.1f, float lowestY = 360);
    BackgroundLook& WithPattern(std::string_view color, float opacityTop, float opacityBottom, int seed,
                                const std::vector<View::Motif>& motifs);
    BackgroundLook& WithPatternGrid(std::string_view color, float opacityTop, float opacityBottom, int seed, float cellW,
                                    float cellH, float jitter, float size, float rotation,
                                    const std::vector<View::Motif>& motifs);
    BackgroundLook& WithScatter(std::string_view color, float cell, float chance, float size, float opacity, int seed,
                                float fromY, float toY, const std::vector<View::Motif>& motifs);
    BackgroundLook& WithLayer(View::Skyline skyline, float baseY, float height, std::string_view top, std::string_view low,
                              float haze = 0, float offset = 0, float depth = 400, float repeat = 1, bool hangs = false,
                              float windows = 0, float rim = 0, bool floats = false, float windowsTop = 10000);
    // Change the layer added last; on a look without layers they throw IndexError.
    BackgroundLook& WithProps(Prop a, float spacing, float height, std::optional<Prop> b = std::nullopt,
                              float chance = 0.75f, float variation = 0.25f, float sink = 12, float seed = 0);
    BackgroundLook& WithTerraces(float spacing, float strength = 0.35f);
    BackgroundLook& WithWindows(std::string_view color);
    BackgroundLook& WithRim(std::string_view color);
    // The floor builders share Floor and its four colours.
    BackgroundLook& WithWaves(std::string_view back, std::string_view front, std::string_view bottom,
                              std::string_view line, float backY = 336, float frontY = 204, float amplitude = 1,
                              float backAlpha = 0.85f, float lineAlpha = 0.4f);
    BackgroundLook& WithGrid(std::string_view ground, std::string_view far, std::string_view line, float horizon = 760,
                             float lineAlpha = 0.9f);
    BackgroundLook& WithLake(float waterY, std::string_view water, float mix, std::string_view line, float lineAlpha = 0.5f);
    // Without a colour the vignette colour stays as it is.
    BackgroundLook& WithVignette(float edge = 0.5f, float bottom = 0.6f, float top = 0.35f,
                                 std::optional<std::string_view> color = std::nullopt);
    // Appends an emitter; its colours are the texts (alpha 1), or one white colour when none is given.
    BackgroundLook& WithParticles(View::Motif motif, ParticleMotion motion, int count, float minSize, float maxSize,
                                  float minSpeed, float maxSpeed, float minAlpha, float maxAlpha, float sway = 20,
                                  float spin = 40, float fromY = 0, float toY = 2400,
                                  const std::vector<std::string_view>& colors = {});

    // Packs up to four motifs into a quad: component i is motif min(i, n - 1); an empty list gives zeros.
    static Quad Motifs(const std::vector<View::Motif>& motifs);
    // The colour of a text with the given alpha, magenta with that alpha when it is not a colour.
    static Color C(std::string_view hex, float alpha = 1);

private:
    SkylineLayer& LastLayer();
};

}  // namespace Brimwell::View
