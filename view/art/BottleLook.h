#pragma once
// One bottle design (skin) as a plain record: the glass (a two-colour vertical gradient with a
// strength, a darker side, frost, iridescence and dust), a pattern inside the glass, the wall band
// with its ink outline, outer and inner glow, the shine, the rim, a collar, a base, painted
// ornaments, the liquids of its preview picture and optional animated effects. It draws nothing: the
// skin renderer copies its fields into the skin shader, and the skin effects and the shop preview
// read its Fx.
//
// A look is written as a chain of builders on a fresh record (Glass first); each sets a group of
// fields and returns the same look. No builder clamps or checks its numbers. Once the catalog has
// built a look nothing writes to it again; readers share the one instance. Main thread only.
//
// Lengths are pixels of the bottle sprite (172 wide, 492 high at the base capacity by default), x from
// the centre line, y upward from the bottom edge. Colours are colour texts, "#RRGGBB"; each builder
// sets the alpha itself (1 unless it says otherwise), and a text that is absent or not a colour gives
// magenta. Four texts fall back to another one when absent (not when unparsable): the glass bottom to
// the top, the second fill colour to the first, the second wall colour to the first, the collar accent
// to the first collar colour.
#include "engine/core/Math.h"
#include "view/art/BottleFx.h"
#include "view/art/BottleLookStyles.h"
#include "view/art/BottleOrnament.h"
#include "view/art/Motif.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::View {

struct BottleLook {

    using Color = Engine::Color;
    // A colour text that may be absent.
    using ColorText = std::optional<std::string_view>;

    // "#3A1500": the default of the ink, the rim ink and both wall colours.
    static constexpr Color DefaultInk{58.0f / 255.0f, 21.0f / 255.0f, 0.0f, 1.0f};

    std::string Id;
    // Glass; the alpha of both colours holds the glass strength, which may exceed 1.
    Color GlassTop = Color::White();
    Color GlassBottom = Color::White();
    float DarkSide = 1;
    float Frost = 0;
    float Iridescence = 0;
    float Dust = 0;  // specks drawn in FillColor
    // Pattern inside the glass.
    GlassFill Fill = GlassFill::None;
    View::Motif FillMotif = View::Motif::Drop;
    Color FillColor = Color::White();
    Color FillColor2 = Color::White();
    float FillSize = 20;
    float FillSpacing = 40;
    float FillAlpha = 0.3f;
    float FillSeed = 0;
    // Wall band and ink outline.
    WallStyle Wall = WallStyle::Flat;
    Color WallA = DefaultInk;
    Color WallB = DefaultInk;
    float WallWidth = 9;
    Color Ink = DefaultInk;
    float InkBorder = 0;
    float Bevel = 0;
    float StripePeriod = 22;
    // Glow around and inside the wall.
    Color GlowColor = Color::White();
    float GlowWidth = 8;
    float GlowAlpha = 0;
    float InnerGlow = 0;
    // Shine.
    float Streaks = 1;
    float Edge = 1;
    float Gleam = 1;
    float FrontFrost = 0;
    Color ShineColor = Color::White();
    // Rim at the mouth.
    RimStyle Rim = RimStyle::Pill;
    bool RimMetal = false;
    float RimExtra = 0;
    float CrownHeight = 16;
    Color RimTop = Color::White();
    Color RimMid{221.0f / 255.0f, 240.0f / 255.0f, 1.0f, 1.0f};                 // "#DDF0FF"
    Color RimBottom{166.0f / 255.0f, 198.0f / 255.0f, 234.0f / 255.0f, 1.0f};   // "#A6C6EA"
    Color RimInk = DefaultInk;
    bool RainbowBeads = false;
    bool CrownGems = false;
    Color RimGem = Color::White();
    // Collar below the rim.
    CollarStyle Collar = CollarStyle::None;
    float CollarDrop = 24;
    float CollarHeight = 20;
    bool CollarMetal = false;
    Color CollarA = Color::White();
    Color CollarB = Color::White();
    Color CollarC = Color::White();
    // Base under the bottle.
    BaseStyle Base = BaseStyle::None;
    float BaseHeight = 36;
    bool BaseMetal = false;
    Color BaseA = Color::White();
    Color BaseB = Color::White();
    // Painted motifs, drawn in this order.
    std::vector<BottleOrnament> Ornaments;
    // Liquids of the preview picture: "#FF3B47", "#FFD83A", "#2F7BFF" to start with.
    std::vector<Color> PreviewLiquid;
    // Animated effects; none means the look has none.
    std::optional<BottleFx> Fx;

    explicit BottleLook(std::string id);

    // Fx, made with its defaults first when the look has none.
    BottleFx& Motion();

    // The colour of a text with the given alpha; magenta with that alpha when absent or not a colour.
    static Color C(ColorText hex, float alpha = 1);

    BottleLook& Glass(ColorText top, ColorText bottom = std::nullopt, float opacity = 1, float darkSide = 1);
    BottleLook& WithFrost(float amount);
    BottleLook& WithIridescence(float amount);
    // Sets the dust tint into FillColor only while no fill is set.
    BottleLook& WithDust(float density, ColorText tint = "#FFFFFF");
    BottleLook& WithFill(GlassFill kind, ColorText color, float alpha, float size, float spacing,
                         View::Motif motif = View::Motif::Dot, ColorText color2 = std::nullopt, float seed = 0);
    BottleLook& WithWall(WallStyle style, ColorText a, ColorText b = std::nullopt, float width = 9, float border = 0,
                         float bevel = 0, float stripes = 22);
    // Sets both the ink and the rim ink.
    BottleLook& WithInk(ColorText ink);
    BottleLook& WithGlow(ColorText color, float width, float alpha, float inner = 0);
    BottleLook& WithShine(float streaks, float edge = 1, float gleam = 1, ColorText color = "#FFFFFF");
    BottleLook& WithFrontFrost(float amount);
    BottleLook& WithRim(RimStyle style, ColorText top, ColorText mid, ColorText bottom, bool metal = false,
                        float extra = 0, float crown = 16);
    BottleLook& WithRainbowBeads();
    BottleLook& WithCrownGems(ColorText color);
    BottleLook& WithCollar(CollarStyle style, ColorText a, ColorText b, ColorText accent = std::nullopt,
                           bool metal = false, float drop = 24, float height = 20);
    BottleLook& WithBase(BaseStyle style, ColorText a, ColorText b, bool metal = false, float height = 36);
    // Appends an ornament; there is no limit on the count (the renderer sends the first eight slots).
    BottleLook& WithOrnament(View::Motif motif, float x, float y, float size, ColorText color, float rotation = 0,
                             bool mirror = false, bool fromTop = true, float outline = 4, float gloss = 1,
                             float shadow = 1, float inkMix = 0);
    BottleLook& WithPreview(const std::vector<std::string_view>& colors);
    BottleLook& WithShimmer(float alpha, ColorText color = "#FFFFFF", float period = 3.4f, float hue = 0);
    // An empty colour list keeps the colours there were.
    BottleLook& WithSparkles(int count, const std::vector<std::string_view>& colors);
    BottleLook& WithHalo(ColorText color, float alpha, float pulse = 0.2f);
};

}  // namespace Brimwell::View
