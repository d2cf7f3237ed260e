/*
 * Draws the interface pictures: shapes are filled layer by layer onto a Canvas, and the finished
 * canvas is moved into the shared ArtSet under its slot name. Helpers build the repeated forms,
 * such as discs, stretchable bars and inked icons, and the group functions choose sizes, colours
 * and borders. Coordinates are pixels with y growing upwards, so a gradient from high y to low y
 * starts at the top and a negative y shift drops a shadow. Later fills cover earlier ones, so
 * layers go from shadow to ink to body to highlight. art.face has to be set beforehand, because
 * one button carries lettering.
 */
#include "tools/artbaker/ArtSet.h"
#include "tools/artbaker/Icons.h"
#include "tools/artbaker/Lettering.h"
#include "tools/artbaker/Style.h"

namespace Brimwell::ArtBaker {

namespace {

using namespace Style;
using IconFn = std::function<Shape(P, float)>;

float F(int v) { return static_cast<float>(v); }

// Shrinks and shifts the icon to make room for a plus at the lower right, and unites them so that
// they are coloured and outlined as one shape. For s = 100 around (0, 0) the icon gets 92 at (-10,
// 0) and the plus 42 at (26, -22).
IconFn WithPlus(IconFn icon) {
    return [icon](P c, float s) {
        return Union(icon({c.x - s * 0.1f, c.y}, s * 0.92f), Icons::Plus({c.x + s * 0.26f, c.y - s * 0.22f}, s * 0.42f));
    };
}

// A rounded bar with a stretchable middle: borders (left, bottom, right, top) cover the corners.
struct Bar {
    Canvas canvas;
    // Measured from the picture's edges, so it includes the margin around body as well as the
    // rounded corner.
    std::array<int, 4> border;
    Box body;
};

Bar MakeBar(int width, int height, float radius, int left = 8, int bottom = 11, int right = 8, int top = 6) {
    Bar bar{Canvas(width, height), {}, Box{F(left), F(bottom), F(width - right), F(height - top)}};
    // Rounding up and adding 2 makes the curve end before the stretched middle begins. A 160 by
    // 100 pill has radius 34.86, so r is 37 and the borders are 45, 48, 45 and 43, leaving 70 by 9
    // pixels to stretch.
    const int r = static_cast<int>(std::ceil(radius)) + 2;
    bar.border = {left + r, bottom + r, right + r, top + r};
    return bar;
}

Bar Pill(int width, int height, Rgba base) {
    // 17 is the sum of MakeBar's default bottom and top margins, 11 + 6, so the radius is 0.42 of
    // the body's height, just short of a half circle. Change it together with those defaults.
    const float radius = (F(height) - 17.0f) * 0.42f;
    Bar bar = MakeBar(width, height, radius);
    GlossyBody(bar.canvas, RoundRect(bar.body, radius), base, 4.0f, 6.0f);
    return bar;
}

// Builds a framed card from the outside in. The fixed radius of 56 gives borders of 68, 74, 68 and
// 66, so size has to stay above 140 for a stretchable middle to remain.
Bar Panel(int size, Rgba rim, Rgba faceTop, Rgba faceBottom) {
    const float radius = 56.0f;
    Bar bar = MakeBar(size, size, radius, 10, 16, 10, 8);
    const Shape body = RoundRect(bar.body, radius);
    bar.canvas.Fill(Move(Grow(body, 6.0f), {0.0f, -8.0f}), WithAlpha(Shadow, 0.4f), 1.0f, 8.0f);
    bar.canvas.Fill(Grow(body, 6.0f), Ink);
    bar.canvas.Fill(body, Darker(rim, 0.25f));
    // Overlapping the body with itself moved up 8 pixels leaves the lowest 8 of the darker rim
    // showing, like the card's thickness.
    const Shape upper = Intersect(body, Move(body, {0.0f, 8.0f}));
    bar.canvas.Fill(upper, Linear({0, bar.body.y1}, {0, bar.body.y0}, {{0.0f, Lighter(rim, 0.3f)}, {1.0f, rim}}));
    // Shrinking by 12 and lifting by 4 leaves a rim of 12 pixels at the sides, 16 at the bottom
    // and 8 at the top.
    const Shape face = Move(Grow(body, -12.0f), {0.0f, 4.0f});
    bar.canvas.Fill(face, Linear({0, bar.body.y1}, {0, bar.body.y0}, {{0.0f, faceTop}, {1.0f, faceBottom}}));
    bar.canvas.Fill(Outline(face, 3.0f), WithAlpha(Darker(rim, 0.1f), 0.35f));
    return bar;
}

// Draws a glossy circle, set 2 pixels above the canvas's middle, with an optional icon. The radius
// is 8 less than half the size, so size has to exceed 16; 150 gives radius 67 and an icon about 77
// wide.
Canvas Disc(int size, Rgba base, const IconFn& icon = {}, bool inked = false) {
    Canvas canvas(size, size);
    const float s = F(size);
    const P c{s * 0.5f, s * 0.5f + 2.0f};
    const float r = s * 0.5f - 8.0f;
    // The last argument grows with the disc but stays at least 4: radius 67 gives 5.36, while 40
    // gives 3.2 and is raised.
    GlossyBody(canvas, Circle(c, r), base, 4.0f, std::max(4.0f, r * 0.08f));
    // An empty std::function tests false, which is how doneNode gets a plain disc.
    if (icon) {
        if (inked) InkedIcon(canvas, icon({c.x, c.y + 2.0f}, r * 1.2f), White, 3.0f);
        else WhiteIcon(canvas, icon({c.x, c.y + 2.0f}, r * 1.15f), base);
    }
    return canvas;
}

Canvas IconPicture(int size, Rgba colour, const Shape& shape) {
    Canvas canvas(size, size);
    InkedIcon(canvas, shape, colour, 5.0f);
    return canvas;
}

void Buttons(ArtSet& art) {
    struct Round {
        const char* slot;
        int size;
        Rgba colour;
        IconFn icon;
    };
    // WithPlus runs while this table is built and returns the combined icon; drawing waits for the
    // loop below. Back points right here and next points left in the wide table, as fits
    // right-to-left reading.
    const Round rounds[] = {
        {"settingsButton", 150, Violet, Icons::Gear},
        {"mapButton", 190, Cyan, Icons::Map},
        {"dailyButton", 190, Pink, Icons::Gift},
        {"trophyButton", 190, Orange, Icons::Trophy},
        {"themeButton", 190, Violet, Icons::Palette},
        {"undoButton", 190, Blue, Icons::Undo},
        {"restartButton", 190, Orange, Icons::Restart},
        {"homeButton", 150, Violet, Icons::House},
        {"hintButton", 190, Yellow, Icons::Bulb},
        {"addBottleButton", 190, Green, WithPlus(Icons::Bottle)},
        {"closeButton", 110, Red, Icons::Cross},
        {"backButton", 150, Blue, Icons::ArrowRight},
        {"plusButton", 72, Green, Icons::Plus},
        {"movesButton", 190, Cyan, WithPlus(Icons::Stopwatch)},
    };
    for (const Round& r : rounds) art.Add(r.slot, UiTexture, RoundButton(r.size, r.colour, r.icon));

    struct Wide {
        const char* slot;
        int width, height;
        Rgba colour;
        IconFn icon;
    };
    const Wide wides[] = {
        {"playButton", 440, 200, Green, Icons::Play},
        {"nextButton", 420, 170, Green, Icons::ChevronsLeft},
        {"stayButton", 420, 170, Green, Icons::Play},
        {"exitButton", 420, 170, Red, Icons::Door},
        {"adButton", 420, 170, Violet, Icons::Screen},
        {"claimButton", 420, 170, Green, Icons::Check},
        {"useButton", 420, 170, Green, Icons::Check},
    };
    for (const Wide& w : wides) art.Add(w.slot, UiTexture, WideButton(w.width, w.height, w.colour, w.icon));

    // The price is written over the left of the button; the coin sits on the right.
    Canvas coins = WideButton(440, 170, Green, {});
    Coin(coins, {440.0f - 92.0f, 96.0f}, 46.0f);
    art.Add("coinsButton", UiTexture, std::move(coins));

    // Watch a film for twice the coins: the screen beside "times two".
    Canvas twice = WideButton(420, 170, Violet, {});
    WhiteIcon(twice, Icons::Screen({150.0f, 96.0f}, 110.0f), Violet);
    LetterStyle times;
    times.size = 96.0f;
    times.outline = 4.0f;
    times.outlineColour = Darker(Violet, 0.45f);
    times.shadowDrop = 4.0f;
    // The text is a multiplication sign and the Persian digit two. Lettering reads UTF-8, so
    // narrow string literals have to be compiled as UTF-8, and art.face must not be null.
    const Canvas label = Lettering(*art.face, "\u00D7\u06F2", times);
    // Draw takes the lower left corner, so half the label's size is taken off the wanted centre.
    // The halves are whole numbers: a width of 101 loses 50.
    twice.Draw(label, 290 - label.Width() / 2, 96 - label.Height() / 2);
    art.Add("doubleButton", UiTexture, std::move(twice));
}

void PanelsAndPills(ArtSet& art) {
    Bar popup = Panel(240, Hex("#9A7BFF"), Hex("#FFFFFF"), Hex("#ECE4FF"));
    // Just the canvas member is moved from, so popup.border is still valid in the same call.
    art.Add("popupPanel", UiTexture, std::move(popup.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, popup.border);
    Bar tip = Panel(240, Hex("#FFB53A"), Hex("#FFFDF4"), Hex("#FFF0CC"));
    art.Add("tipPanel", UiTexture, std::move(tip.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, tip.border);

    Bar hud = Pill(160, 100, Hex("#5B34C9"));
    art.Add("hudPill", UiTexture, std::move(hud.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, hud.border);
    const std::pair<const char*, Rgba> pills[] = {
        {"pillGreen", Green}, {"pillViolet", Violet}, {"pillGold", Gold}, {"pillRed", Red}, {"pillCyan", Cyan}};
    for (const auto& [slot, colour] : pills) {
        Bar pill = Pill(160, 88, colour);
        art.Add(slot, UiTexture, std::move(pill.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, pill.border);
    }

    // White, so each screen tints it. The screens draw it only some ten units larger than the card it
    // rings, so the halo must live in that outer band: solid from 16 pixels in (under the card's edge),
    // fading evenly to nothing at the sprite's edge, its corners rounded like a card's.
    Canvas glow(200, 200);
    glow.Fill(RoundRect({8.5f, 8.5f, 191.5f, 191.5f}, 68.0f), White, 1.0f, 16.0f);
    // The corner arcs end 8.5 + 68 = 76.5 pixels in, so a border of 90 keeps them whole and leaves
    // 20 by 20 to stretch.
    art.Add("cardGlow", UiTexture, std::move(glow), {0.5f, 0.5f}, UiPixelsPerUnit, {90, 90, 90, 90});

    Canvas badge(72, 72);
    const Shape dot = Circle({36, 37}, 27);
    badge.Fill(Move(Grow(dot, 4), {0, -3}), WithAlpha(Shadow, 0.35f), 1.0f, 3.0f);
    badge.Fill(Grow(dot, 4), White);
    badge.Fill(dot, Linear({0, 64}, {0, 10}, {{0.0f, Hex("#FF6B6B")}, {1.0f, Hex("#D81F3A")}}));
    badge.Fill(Intersect(dot, Ellipse({36, 52}, 20, 10)), WithAlpha(White, 0.4f));
    art.Add("countBadge", UiTexture, std::move(badge));

    Canvas no(110, 110);
    // Clipping the slash to a circle about the ring's centre trims its ends to the ring's curve.
    // Uniting the two lets one outline and one gradient run across both.
    const Shape ring = Union(Ring({55, 56}, 40, 14), Intersect(Segment({27, 28}, {83, 84}, 14), Circle({55, 56}, 44)));
    no.Fill(Move(Grow(ring, 4), {0, -3}), WithAlpha(Shadow, 0.35f), 1.0f, 3.0f);
    no.Fill(Grow(ring, 4), White);
    no.Fill(ring, Linear({0, 100}, {0, 10}, {{0.0f, Hex("#FF5A5A")}, {1.0f, Hex("#CC1830")}}));
    art.Add("noSign", UiTexture, std::move(no));

    art.Add("challengeBadge", UiTexture, Disc(96, Orange, Icons::Stopwatch));
    art.Add("checkIcon", UiTexture, Disc(100, Green, Icons::Check));

    Canvas medal(150, 180);
    // Both ribbons get their ink before either gets its colour, otherwise the second outline would
    // paint over the first ribbon where they cross. The disc comes later and hides their lower
    // ends.
    medal.Fill(Grow(Polygon({{30, 176}, {62, 176}, {88, 100}, {62, 92}}), 4), Ink);
    medal.Fill(Grow(Polygon({{120, 176}, {88, 176}, {62, 100}, {88, 92}}), 4), Ink);
    medal.Fill(Polygon({{30, 176}, {62, 176}, {88, 100}, {62, 92}}), Hex("#2F86FF"));
    medal.Fill(Polygon({{120, 176}, {88, 176}, {62, 100}, {88, 92}}), Hex("#F0404E"));
    const Shape disc = Circle({75, 70}, 54);
    medal.Fill(Move(Grow(disc, 5), {0, -4}), WithAlpha(Shadow, 0.4f), 1.0f, 4.0f);
    medal.Fill(Grow(disc, 5), Ink);
    medal.Fill(disc, Hex("#E08A00"));
    medal.Fill(Intersect(disc, Move(disc, {0, 6})), Linear({0, 124}, {0, 20}, {{0.0f, Hex("#FFF07A")}, {1.0f, Hex("#FFB000")}}));
    medal.Fill(Outline(Circle({75, 72}, 40), 4), WithAlpha(Hex("#C87400"), 0.7f));
    StarPicture(medal, {75, 70}, 30, false);
    art.Add("medal", UiTexture, std::move(medal));

    Bar track = MakeBar(120, 48, 18, 4, 6, 4, 4);
    const Shape groove = RoundRect(track.body, 18.0f);
    track.canvas.Fill(Grow(groove, 0.0f), Ink);
    track.canvas.Fill(Grow(groove, -4.0f), Linear({0, 44}, {0, 6}, {{0.0f, Hex("#1E1046")}, {1.0f, Hex("#3C2A78")}}));
    // The side borders are 4 + 18 + 2 = 24; zeros for bottom and top leave just the two ends fixed
    // when the bar is stretched sideways.
    art.Add("barTrack", UiTexture, std::move(track.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, {track.border[0], 0, track.border[2], 0});

    Canvas fill(120, 32);
    fill.Fill(RoundRect({0, 0, 120, 32}, 14.0f), Linear({0, 32}, {0, 0}, {{0.0f, Hex("#B6FF7A")}, {0.5f, Hex("#4FD64A")}, {1.0f, Hex("#22A53A")}}));
    fill.Fill(RoundRect({8, 19, 112, 27}, 4.0f), WithAlpha(White, 0.45f));
    art.Add("barFill", UiTexture, std::move(fill), {0.5f, 0.5f}, UiPixelsPerUnit, {16, 0, 16, 0});
}

void Hand(ArtSet& art) {
    // A white glove pointing up: the index finger raised, three fingers curled over the palm, the thumb
    // along its left side, a violet cuff.
    Canvas hand(150, 190);
    // The pivot given to Add at the end, (71, 178) in pixels, lies on this finger's centre line, 6
    // below its top. Moving the finger means moving the pivot too.
    const Shape finger = RoundRect({56, 96, 86, 184}, 15.0f);
    const Shape palm = RoundRect({38, 26, 118, 114}, 30.0f, 24.0f);
    const Shape thumb = Segment({52, 66}, {26, 96}, 26.0f);
    const std::vector<Shape> curled = {Segment({88, 100}, {112, 100}, 26.0f), Segment({90, 76}, {116, 76}, 26.0f),
                                       Segment({88, 53}, {112, 53}, 24.0f)};
    // One union of the parts gives a single shadow and outline, with no ink between the fingers
    // and the palm.
    const Shape whole = Union({finger, palm, thumb, Union(curled)});
    const Rgba glove = Hex("#FFFFFF"), shade = Hex("#D9D2F2");
    const Paint lit = Linear({0, 184}, {0, 20}, {{0.0f, glove}, {1.0f, shade}});
    hand.Fill(Move(Grow(whole, 5), {0, -5}), WithAlpha(Shadow, 0.4f), 1.0f, 5.0f);
    hand.Fill(Grow(whole, 5), Ink);
    hand.Fill(whole, lit);
    // A curled finger is outlined, then refilled just inside the line. Neighbours overlap by 2
    // pixels (centres at y 100 and 76, thickness 26), so a later finger covers part of the earlier
    // one's line. Reusing lit keeps the shading continuous, as the gradient is fixed to the
    // canvas.
    for (const Shape& f : curled) {
        hand.Fill(Outline(f, 3.0f), WithAlpha(Hex("#8C7CC8"), 0.9f));
        hand.Fill(Grow(f, -1.5f), lit);
    }
    hand.Fill(Outline(Intersect(thumb, Grow(palm, 4.0f)), 3.0f), WithAlpha(Hex("#8C7CC8"), 0.6f));
    hand.Fill(RoundRect({63, 150, 71, 176}, 4.0f), WithAlpha(White, 0.9f));
    // The cuff is painted last because its top at 34 has to cover the palm's lower edge at 26.
    const Shape cuff = RoundRect({32, 6, 124, 34}, 10.0f);
    hand.Fill(Grow(cuff, 4), Ink);
    hand.Fill(cuff, Linear({0, 34}, {0, 6}, {{0.0f, Lighter(Violet, 0.3f)}, {1.0f, Darker(Violet, 0.1f)}}));
    hand.Fill(RoundRect({40, 24, 116, 29}, 2.5f), WithAlpha(White, 0.45f));
    // The fingertip is the point the hand shows.
    art.Add("handPointer", UiTexture, std::move(hand), {71.0f / 150.0f, 178.0f / 190.0f});
}

void CoinsAndStars(ArtSet& art) {
    Canvas coin(110, 110);
    Coin(coin, {55, 57}, 46);
    art.Add("coin", UiTexture, std::move(coin));
    // An initializer list needs one type, here a tuple of const char*, int and bool, so a size
    // written as 200.0f would not compile.
    for (const auto& [slot, size, empty] : {std::tuple{"starFull", 200, false}, std::tuple{"starEmpty", 200, true},
                                            std::tuple{"starSmall", 56, false}, std::tuple{"starSmallEmpty", 56, true}}) {
        Canvas star(size, size);
        StarPicture(star, {F(size) * 0.5f, F(size) * 0.5f + 1.0f}, F(size) * 0.44f, empty);
        art.Add(slot, UiTexture, std::move(star));
    }
    // Heaps that grow with the day's reward; the last is the grand prize's overflowing heap.
    struct PileCoin {
        float x, y, r;
    };
    // Offsets from the heap's centre, then a radius. Coins are painted in list order, so lower
    // rows come first and upper rows overlap them.
    const std::vector<std::vector<PileCoin>> piles = {
        {{-22, -8, 40}, {24, 4, 40}},
        {{-40, -14, 38}, {40, -14, 38}, {0, 18, 40}},
        {{-56, -20, 36}, {0, -22, 38}, {56, -20, 36}, {-28, 22, 36}, {30, 24, 38}},
        {{-72, -24, 34}, {-24, -26, 36}, {24, -26, 36}, {72, -24, 34}, {-48, 14, 36}, {0, 16, 38}, {48, 14, 36}, {0, 52, 36}},
        {{-112, -30, 34}, {-66, -34, 36}, {-20, -36, 36}, {26, -36, 36}, {72, -34, 36}, {116, -30, 34}, {-90, 8, 36},
         {-44, 6, 38}, {2, 6, 38}, {48, 6, 38}, {94, 8, 36}, {-66, 46, 36}, {-20, 48, 38}, {26, 48, 38}, {72, 46, 36},
         {-42, 84, 36}, {4, 88, 38}, {50, 84, 36}},
    };
    // One canvas size per heap, matched by index: a heap added above needs a size here, or the
    // loop reads past the end.
    const std::pair<int, int> sizes[] = {{150, 130}, {180, 140}, {220, 160}, {250, 190}, {320, 250}};
    for (std::size_t i = 0; i < piles.size(); ++i) {
        const auto [w, h] = sizes[i];
        Canvas pile(w, h);
        // Rows build upwards, so the centre sits below the middle. The last heap drops 20 more:
        // 250 * 0.44 - 20 = 90, which puts its top edge at 90 + 88 + 38 = 216.
        const float cx = F(w) * 0.5f, cy = F(h) * 0.44f - (i == 4 ? 20.0f : 0.0f);
        if (i == 4) pile.Glow(Ellipse({cx, cy + 30}, 120, 70), WithAlpha(Hex("#FFE27A"), 0.5f), 30.0f);
        for (const PileCoin& c : piles[i]) Coin(pile, {cx + c.x, cy + c.y}, c.r);
        art.Add("coinPile" + std::to_string(i + 1), UiTexture, std::move(pile));
    }
}

void Settings(ArtSet& art) {
    art.Add("soundIcon", UiTexture, Disc(110, Blue, Icons::Speaker));
    art.Add("musicIcon", UiTexture, Disc(110, Pink, Icons::Note));
    art.Add("vibrationIcon", UiTexture, Disc(110, Orange, Icons::Vibrate));
    for (const auto& [slot, colour] : {std::pair{"toggleOn", Green}, std::pair{"toggleOff", Hex("#8C86A8")}}) {
        Canvas track(180, 96);
        const Shape body = RoundRect({10, 14, 170, 88}, 37.0f);
        track.Fill(Move(Grow(body, 4), {0, -4}), WithAlpha(Shadow, 0.35f), 1.0f, 4.0f);
        track.Fill(Grow(body, 4), Ink);
        // The dark end is at the top, the reverse of the raised shapes, so the track looks sunken.
        track.Fill(body, Linear({0, 88}, {0, 14}, {{0.0f, Darker(colour, 0.35f)}, {0.4f, colour}, {1.0f, Lighter(colour, 0.2f)}}));
        track.Fill(Intersect(body, Move(Grow(body, -2), {0, -6})), WithAlpha(Darker(colour, 0.4f), 0.0f));
        art.Add(slot, UiTexture, std::move(track));
    }
    Canvas knob(80, 80);
    // The knob is a picture of its own, so it serves both tracks. With ink it is 70 pixels across,
    // within the track's height of 74.
    const Shape k = Circle({40, 42}, 32);
    knob.Fill(Move(Grow(k, 3), {0, -4}), WithAlpha(Shadow, 0.45f), 1.0f, 4.0f);
    knob.Fill(Grow(k, 3), Ink);
    knob.Fill(k, Linear({0, 74}, {0, 10}, {{0.0f, White}, {1.0f, Hex("#D8D0F0")}}));
    knob.Fill(Ellipse({32, 56}, 14, 8), WithAlpha(White, 0.9f), 1.0f, 2.0f);
    art.Add("toggleKnob", UiTexture, std::move(knob));
}

void StageMap(ArtSet& art) {
    art.Add("doneNode", UiTexture, Disc(150, Violet));
    Canvas current(170, 170);
    current.Glow(Circle({85, 87}, 66), WithAlpha(Hex("#FFE27A"), 0.7f), 16.0f);
    GlossyBody(current, Circle({85, 88}, 64), Hex("#FFA51F"), 5.0f, 6.0f);
    current.Fill(Outline(Circle({85, 92}, 52), 4), WithAlpha(White, 0.55f));
    art.Add("currentNode", UiTexture, std::move(current));
    art.Add("lockedNode", UiTexture, Disc(150, Hex("#8C86A8"), Icons::Padlock));

    Canvas dot(32, 32);
    dot.Fill(Circle({16, 16}, 11), Ink);
    dot.Fill(Circle({16, 17}, 8), Hex("#F2ECFF"));
    art.Add("pathDot", UiTexture, std::move(dot));

    // A ribbon banner with folded ends; the name picture sits on its middle.
    Canvas banner(600, 140);
    const Rgba band = Hex("#7A3DF0");
    // side mirrors the tail about x = 300: +1 puts the tips at 596 and the notch at 564, -1 at 4
    // and 36. Mirroring also reverses the turning direction of the corners, so Polygon has to
    // accept either.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = 300.0f + side * 300.0f;
        const Shape tail = Polygon({{x - side * 100, 24}, {x - side * 4, 24}, {x - side * 36, 60}, {x - side * 4, 96}, {x - side * 100, 96}});
        banner.Fill(Grow(tail, 4), Ink);
        banner.Fill(tail, Darker(band, 0.3f));
    }
    // The middle is painted after the tails and overlaps them by 40 pixels, so they seem folded
    // behind it.
    const Shape main = RoundRect({60, 40, 540, 130}, 18.0f);
    banner.Fill(Move(Grow(main, 5), {0, -5}), WithAlpha(Shadow, 0.4f), 1.0f, 5.0f);
    banner.Fill(Grow(main, 5), Ink);
    banner.Fill(main, Linear({0, 130}, {0, 40}, {{0.0f, Lighter(band, 0.35f)}, {1.0f, band}}));
    banner.Fill(RoundRect({72, 112, 528, 122}, 5.0f), WithAlpha(White, 0.35f));
    // The border of 110 keeps the tails, whose ink ends 104 pixels in, out of the stretched
    // middle.
    art.Add("mapBanner", UiTexture, std::move(banner), {0.5f, 0.5f}, UiPixelsPerUnit, {110, 0, 110, 0});
}

void Cards(ArtSet& art) {
    Bar day = Panel(200, Hex("#B9A6FF"), Hex("#FFFFFF"), Hex("#F1ECFF"));
    art.Add("dayCard", UiTexture, std::move(day.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, day.border);
    Bar today = Panel(200, Hex("#FFB21F"), Hex("#FFFCEB"), Hex("#FFEDB8"));
    art.Add("dayCardToday", UiTexture, std::move(today.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, today.border);

    const std::pair<const char*, Rgba> tiers[] = {{"cardStandard", Hex("#9AA6C8")}, {"cardRare", Hex("#2F86FF")},
                                                  {"cardEpic", Hex("#A24DFF")}, {"cardLegendary", Hex("#FFB21F")}};
    for (const auto& [slot, rim] : tiers) {
        Bar card = Panel(220, rim, Lighter(rim, 0.88f), Lighter(rim, 0.7f));
        art.Add(slot, UiTexture, std::move(card.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, card.border);
    }
    for (const auto& [slot, colour] : {std::pair{"tabOn", Hex("#8A4DFF")}, std::pair{"tabOff", Hex("#5A4A96")}}) {
        Bar tab = Pill(160, 110, colour);
        art.Add(slot, UiTexture, std::move(tab.canvas), {0.5f, 0.5f}, UiPixelsPerUnit, tab.border);
    }
}

void Achievements(ArtSet& art) {
    // Circles of radius 78, 74, 60 and 57 are stacked on one centre, so what stays visible is a
    // 4-pixel outline, a 14-pixel gold ring, a 3-pixel line and the violet face.
    Canvas disc(170, 170);
    disc.Fill(Move(Circle({85, 86}, 78), {0, -4}), WithAlpha(Shadow, 0.4f), 1.0f, 5.0f);
    disc.Fill(Circle({85, 86}, 78), Ink);
    disc.Fill(Circle({85, 86}, 74), Linear({0, 160}, {0, 10}, {{0.0f, Hex("#FFF07A")}, {1.0f, Hex("#F5A300")}}));
    disc.Fill(Circle({85, 86}, 60), Ink);
    disc.Fill(Circle({85, 86}, 57), Linear({0, 143}, {0, 29}, {{0.0f, Hex("#B58CFF")}, {1.0f, Hex("#6A35D8")}}));
    disc.Fill(Intersect(Circle({85, 86}, 57), Ellipse({85, 122}, 46, 24)), WithAlpha(White, 0.3f));
    art.Add("achDisc", UiTexture, std::move(disc));
    Canvas locked(170, 170);
    locked.Fill(Move(Circle({85, 86}, 78), {0, -4}), WithAlpha(Shadow, 0.4f), 1.0f, 5.0f);
    locked.Fill(Circle({85, 86}, 78), Ink);
    locked.Fill(Circle({85, 86}, 74), Linear({0, 160}, {0, 10}, {{0.0f, Hex("#C8C4D8")}, {1.0f, Hex("#8A86A0")}}));
    locked.Fill(Circle({85, 86}, 60), Hex("#4A4466"));
    locked.Fill(Circle({85, 86}, 57), Linear({0, 143}, {0, 29}, {{0.0f, Hex("#8A849E")}, {1.0f, Hex("#5E5878")}}));
    art.Add("achDiscLocked", UiTexture, std::move(locked));

    // 88 pixels around (55, 56) leave at least 10 clear on every side of the 110 canvas for the
    // ink.
    const P c{55, 56};
    const float s = 88.0f;
    art.Add("iconFlag", UiTexture, IconPicture(110, Red, Icons::Flag(c, s)));
    art.Add("iconBulb", UiTexture, IconPicture(110, Yellow, Icons::Bulb(c, s)));
    art.Add("iconUndo", UiTexture, IconPicture(110, Blue, Icons::Undo(c, s)));
    art.Add("iconFlame", UiTexture, IconPicture(110, Orange, Icons::Flame(c, s)));
    art.Add("iconGift", UiTexture, IconPicture(110, Pink, Icons::Gift(c, s)));
    art.Add("iconBottle", UiTexture, IconPicture(110, Cyan, Icons::Bottle(c, s)));
    art.Add("iconMoves", UiTexture, IconPicture(110, Green, Icons::Pour(c, s)));
    art.Add("iconDiamond", UiTexture, IconPicture(110, Cyan, Icons::Diamond(c, s)));
    art.Add("iconTimer", UiTexture, IconPicture(110, Orange, Icons::Stopwatch(c, s)));
    art.Add("iconPlusBottle", UiTexture, IconPicture(110, Green, WithPlus(Icons::Bottle)(c, s)));
    Canvas palette = IconPicture(110, Hex("#F4D8A8"), Icons::Palette(c, s));
    const Rgba paints[] = {Red, Yellow, Blue, Green};
    // Wells and paints pair up by index. The first lands at x = 55 - 0.24 * 88 = 33.88 and y = 56
    // + 0.11 * 88 = 65.68; using the icon's own c and s keeps the dots on it.
    for (int i = 0; i < 4; ++i) {
        const P at{c.x + Icons::PaletteWells[i].x * s, c.y + Icons::PaletteWells[i].y * s};
        palette.Fill(Circle(at, 8.5f), Ink);
        palette.Fill(Circle(at, 6.5f), paints[i]);
    }
    art.Add("iconPalette", UiTexture, std::move(palette));
}

}  // namespace

// The groups share nothing but art, and none reads a picture that another one added.
void DrawInterface(ArtSet& art) {
    Buttons(art);
    PanelsAndPills(art);
    Hand(art);
    CoinsAndStars(art);
    Settings(art);
    StageMap(art);
    Cards(art);
    Achievements(art);
}

}  // namespace Brimwell::ArtBaker
