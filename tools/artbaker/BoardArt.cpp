/*
 * Draws the sprites of the play field: the bottle's layers, the liquid, the obstacles and their
 * parts, the digits and the glow effects. Each picture is built from back to front on its own
 * canvas, with y pointing up, so the order of the fills decides what covers what. The five bottle
 * layers share one size, pivot and border and therefore line up when laid over each other.
 * Everything goes to the board sheet except the liquid, which has a texture to itself. The digits
 * and the hidden mark are lettered, so the font face must be set in the ArtSet beforehand.
 */
#include "tools/artbaker/ArtSet.h"
#include "tools/artbaker/Lettering.h"
#include "tools/artbaker/Style.h"

namespace Brimwell::ArtBaker {

namespace {

// The bottle frame of a 4-unit bottle, in sprite pixels from its bottom-left corner. The liquid
// column is 124 wide from x 24, its floor 15 up with corners of radius 40, the interior ends at
// 461 and the mouth at 483. Only the bottom 56 and the top 96 rows may change from row to row:
// everything between them is stretched when the bottle holds more or fewer units.
constexpr int FrameWidth = 172, FrameHeight = 492;
// Left, bottom, right, top: the width is not sliced. The stretched part runs from row 56 to 492 -
// 96 = 396, which is 340 rows. A bottle 200 pixels shorter has 292 - 152 = 140 of them left. The
// bottom must stay at 55 or more to satisfy CheckBottle.
constexpr std::array<int, 4> FrameBorder{0, 56, 0, 96};

// The glass stands 17 pixels outside the liquid column on both sides (24 - 7 and 165 - 148) and 12
// below its floor.
Shape GlassBody() { return RoundRect({7, 3, 165, 470}, 52.0f, 0.0f); }
// Starts at row 458, below the body's top at 470, so the two overlap and no seam shows at the
// neck. The whole rim lies above row 396 and keeps its shape at any capacity.
Shape GlassRim() { return RoundRect({1, 458, 171, 490}, 13.0f); }
// Must agree with the metrics in the manifest: 148 - 24 = 124 wide, floor at 15, interior top at
// 461.
Shape Column() { return RoundRect({24, 15, 148, 461}, 40.0f, 0.0f); }

// The pivot at the bottom centre keeps the base in place when the height changes, so bottles of
// different capacity stand on the same line.
void AddFrame(ArtSet& art, const char* slot, Canvas picture) {
    art.Add(slot, BoardTexture, std::move(picture), {0.5f, 0.0f}, WorldPixelsPerUnit, FrameBorder);
}

// The gradient runs only across, so every row between the borders is alike and stretching does not
// show.
Canvas BottleBack() {
    Canvas back(FrameWidth, FrameHeight);
    // Glass seen through the liquid's gaps: faint in the middle, denser towards the walls.
    back.Fill(GlassBody(), Linear({7, 0}, {165, 0}, {{0.0f, Hex("#C9D8FF80")}, {0.2f, Hex("#E6EEFF3A")}, {0.5f, Hex("#F4F8FF26")},
                                                     {0.8f, Hex("#E6EEFF3A")}, {1.0f, Hex("#C9D8FF80")}}));
    // The rim covers rows 458 to 490; cutting it at 474 leaves its upper half, the far side of the
    // ring.
    back.Fill(Intersect(GlassRim(), RoundRect({1, 474, 171, 490}, 0.0f)), Hex("#5A4C9A66"));
    // The dark mouth. BottleFront fills the same rectangle again at a higher alpha, so the two
    // must be moved together.
    back.Fill(RoundRect({14, 476, 158, 486}, 5.0f), Hex("#2B106059"));
    return back;
}

// Drawn over the liquid, so the column itself stays mostly clear: the wall fill leaves it out, and
// only thin lines and highlights cross it.
Canvas BottleFront() {
    Canvas front(FrameWidth, FrameHeight);
    const Shape body = GlassBody();
    // The walls between the liquid and the outer glass.
    front.Fill(Subtract(body, Column()), Linear({7, 0}, {165, 0}, {{0.0f, Hex("#DDE7FF99")}, {0.5f, Hex("#FFFFFF40")}, {1.0f, Hex("#B8C8F099")}}));
    front.Fill(Outline(Grow(Column(), 1.5f), 2.0f), Hex("#FFFFFF59"));
    // Outline all round, heavier at the bottom where the bottle stands.
    front.Fill(Outline(Grow(body, -2.0f), 5.0f), Hex("#2B1060E6"));
    // Long highlights: a broad one on the left, a thin one on the right; they fade in above the
    // base and out below the neck, inside the unstretched rows.
    const Paint fade = Linear({0, 0}, {0, 492}, {{20.0f / 492, Hex("#FFFFFF00")}, {56.0f / 492, Hex("#FFFFFFB8")},
                                                 {396.0f / 492, Hex("#FFFFFFB8")}, {440.0f / 492, Hex("#FFFFFF00")}});
    // The stops are rows divided by 492. The paint is constant from row 56 to 396, exactly the
    // stretched part, and fades only outside it. Row 38 lies halfway between 20 and 56 and gets
    // half of the full alpha. Past row 440 it is clear, so the upper ends of both bars do not
    // show.
    front.Fill(RoundRect({30, 24, 44, 452}, 7.0f), fade, 0.8f);
    front.Fill(RoundRect({132, 30, 138, 446}, 3.0f), fade, 0.45f);
    // Follows the lower left curve of the base. Its angles keep it between about row 10 and row
    // 44, below the border at 56, so it is never stretched.
    front.Fill(Arc({86, 58}, 46.0f, Pi * 1.12f, Pi * 1.45f, 6.0f), Hex("#FFFFFF80"));
    // The rim: a glass ring with its own shine.
    const Shape rim = GlassRim();
    front.Fill(Grow(rim, 0.0f), Hex("#2B1060E6"));
    // Shrinking by 4 leaves a dark edge of that width from the fill before. The same pair of fills
    // makes the outlines of the cap ring.
    front.Fill(Grow(rim, -4.0f), Linear({0, 490}, {0, 458}, {{0.0f, Hex("#FFFFFFF0")}, {0.5f, Hex("#D6E2FFE0")}, {1.0f, Hex("#9FB2E8E0")}}));
    front.Fill(RoundRect({14, 476, 158, 486}, 5.0f), Hex("#2B1060A0"));
    front.Fill(RoundRect({18, 465, 90, 471}, 3.0f), Hex("#FFFFFFD0"));
    return front;
}

// Grown past the glass so the ice covers the bottle's outline. Body and rim are joined into one
// shape first; filled one after the other, their translucent colours would add up where they
// overlap.
Canvas IceFront() {
    Canvas ice(FrameWidth, FrameHeight);
    const Shape block = Union(Grow(GlassBody(), 4.0f), Grow(GlassRim(), 2.0f));
    ice.Fill(block, Linear({0, 0}, {172, 0}, {{0.0f, Hex("#BFEFFFD0")}, {0.35f, Hex("#E8FAFFA8")}, {0.65f, Hex("#D4F4FFA8")}, {1.0f, Hex("#A8E2FFD0")}}));
    // Facets: long vertical planes of lighter and darker ice.
    ice.Fill(Intersect(block, Polygon({{40, 0}, {70, 0}, {58, 492}, {34, 492}})), Hex("#FFFFFF4D"));
    ice.Fill(Intersect(block, Polygon({{110, 0}, {122, 0}, {140, 492}, {124, 492}})), Hex("#FFFFFF38"));
    ice.Fill(Intersect(block, Polygon({{84, 0}, {96, 0}, {92, 492}, {82, 492}})), Hex("#7FC8F033"));
    ice.Fill(Outline(Grow(block, -2.0f), 4.0f), Hex("#4FA8E0E6"));
    ice.Fill(RoundRect({20, 474, 152, 484}, 5.0f), Hex("#FFFFFFCC"));
    // A gleam on the floor, in rows 22 to 38 and so within the unstretched base.
    ice.Fill(Ellipse({50, 30}, 26, 8), Hex("#FFFFFF99"));
    return ice;
}

Canvas IceCracks() {
    Canvas cracks(FrameWidth, FrameHeight);
    // The first line is the main crack, and each of the others starts at one of its corners, such
    // as (76, 430). Moving a corner of the main crack means moving the start of its branch too.
    const std::vector<std::vector<P>> lines = {
        {{86, 480}, {76, 430}, {94, 400}, {80, 330}, {100, 250}, {84, 160}, {96, 90}, {82, 30}},
        {{76, 430}, {40, 410}, {24, 380}},
        {{94, 400}, {140, 390}, {152, 350}},
        {{80, 330}, {46, 300}, {30, 240}},
        {{100, 250}, {136, 220}, {148, 170}},
        {{84, 160}, {40, 130}, {26, 90}},
        {{96, 90}, {134, 60}, {140, 30}},
    };
    // All the wide blue lines go down before any white one. Done line by line, the blue edge of a
    // branch would cross the white of the main crack at every fork.
    for (const auto& line : lines) cracks.Fill(Polyline(line, 6.0f), Hex("#2C7FC080"));
    for (const auto& line : lines) cracks.Fill(Polyline(line, 2.6f), Hex("#FFFFFFF2"));
    return cracks;
}

// The band lies in rows 438 to 462, above the stretched part, so it keeps its height at any
// capacity.
Canvas CapRing() {
    Canvas cap(FrameWidth, FrameHeight);
    // A white band round the neck, tinted with the colour that may close the bottle.
    const Shape band = RoundRect({0, 438, 172, 462}, 10.0f);
    cap.Fill(Grow(band, 0.0f), Hex("#2B1060E6"));
    cap.Fill(Grow(band, -3.5f), Linear({0, 462}, {0, 438}, {{0.0f, Hex("#FFFFFF")}, {0.6f, Hex("#E8E8F0")}, {1.0f, Hex("#B8B8C8")}}));
    cap.Fill(RoundRect({14, 452, 80, 457}, 2.5f), Hex("#FFFFFFE6"));
    return cap;
}

// Every row is the same and there are no rounded corners, so the picture can be stretched to any
// height without a visible change.
Canvas LiquidBody() {
    Canvas liquid(32, 64);
    // White, so the liquid's colour shows as it is in the middle, darker at the sides, with a shine.
    liquid.Fill(RoundRect({0, 0, 32, 64}, 0.0f), Linear({0, 0}, {32, 0}, {{0.0f, Hex("#B8B8C0")}, {0.22f, Hex("#F2F2F6")}, {0.32f, Hex("#FFFFFF")},
                                                                           {0.6f, Hex("#EDEDF2")}, {1.0f, Hex("#A6A6B0")}}));
    return liquid;
}

// Expects a digit from 0 to 9. Seven gives the bytes DB B7, which is U+06F7; all ten share the
// first byte, so adding to the second is enough.
Canvas Digit(const Engine::GlyphFace& face, int digit) {
    LetterStyle s;
    s.size = 54.0f, s.outline = 3.5f, s.shadowDrop = 2.0f, s.margin = 1;
    // U+06F0 + digit, in UTF-8.
    const std::string text{static_cast<char>(0xDB), static_cast<char>(0xB0 + digit)};
    return Lettering(face, text, s);
}

// Goes through the digits twice, because the common box is known only when the widest and the
// tallest have been drawn.
void Digits(ArtSet& art) {
    std::vector<Canvas> glyphs;
    int width = 0, height = 0;
    for (int d = 0; d < 10; ++d) {
        glyphs.push_back(Digit(*art.face, d));
        width = std::max(width, glyphs.back().Width());
        height = std::max(height, glyphs.back().Height());
    }
    // One box for every digit, so two digits side by side sit on one line.
    for (int d = 0; d < 10; ++d) {
        Canvas box(width, height);
        // The halves are cut to whole pixels, so an odd rest goes to the right and the top: a
        // glyph 20 wide in a box of 31 gets 5 columns on the left and 6 on the right.
        box.Draw(glyphs[d], (width - glyphs[d].Width()) / 2, (height - glyphs[d].Height()) / 2);
        art.Add("digit" + std::to_string(d), BoardTexture, std::move(box), {0.5f, 0.5f}, WorldPixelsPerUnit);
    }
}

// Most pictures here follow one scheme: the shape grown by a few pixels in ink, the shape itself
// with a gradient from light at the top to dark below, then the highlights. Growing needs room, so
// each canvas is larger than its shape. Every pivot is the centre except the bomb's.
void Mechanics(ArtSet& art) {
    using namespace Style;
    Canvas hidden(80, 80);
    const Shape disc = Circle({40, 40}, 34);
    // Radius 34 and 4 of outline make 38, which leaves 2 pixels free on each side of the canvas of
    // 80.
    hidden.Fill(Grow(disc, 4), Ink);
    hidden.Fill(disc, Linear({0, 74}, {0, 6}, {{0.0f, Hex("#8C84B8")}, {1.0f, Hex("#4B4470")}}));
    hidden.Fill(Intersect(disc, Ellipse({40, 60}, 26, 12)), WithAlpha(White, 0.25f));
    LetterStyle q;
    q.size = 64.0f, q.outline = 3.0f, q.margin = 1;
    // The Arabic question mark, matching the digits. It is centred by the size of its drawn
    // picture.
    const Canvas mark = Lettering(*art.face, "\u061F", q);
    hidden.Draw(mark, 40 - mark.Width() / 2, 40 - mark.Height() / 2);
    art.Add("hiddenMark", BoardTexture, std::move(hidden), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas stone(112, 92);
    const Shape rock = RoundPolygon({{10, 30}, {26, 10}, {70, 6}, {102, 22}, {106, 56}, {84, 84}, {40, 86}, {12, 64}}, 10.0f);
    stone.Fill(Grow(rock, 3), Ink);
    // Light comes from the upper left. The middle stop is the same #8A837B that the manifest gives
    // as the stone liquid's colour.
    stone.Fill(rock, Linear({20, 86}, {90, 6}, {{0.0f, Hex("#C2BCB2")}, {0.5f, Hex("#8A837B")}, {1.0f, Hex("#5E5850")}}));
    stone.Fill(Intersect(rock, Ellipse({44, 66}, 26, 12)), Hex("#FFFFFF40"));
    stone.Fill(Polyline({{60, 60}, {68, 44}, {62, 30}}, 3.0f), Hex("#4A443CB0"));
    stone.Fill(Circle({82, 36}, 5), Hex("#4A443C66"));
    stone.Fill(Circle({30, 36}, 4), Hex("#4A443C55"));
    art.Add("stone", BoardTexture, std::move(stone), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas flake(40, 40);
    std::vector<Shape> arms;
    for (int i = 0; i < 6; ++i) {
        // Six arms, 60 degrees apart. For the first, pointing right, the tip is at (36, 20), and
        // two twigs 5 long leave (30, 20) at 0.8 radians to either side, ending about (33.5, 23.6)
        // and (33.5, 16.4).
        const float a = static_cast<float>(i) * Pi / 3.0f;
        const P dir{std::cos(a), std::sin(a)};
        const P tip = P{20, 20} + dir * 16.0f, mid = P{20, 20} + dir * 10.0f;
        arms.push_back(Segment({20, 20}, tip, 3.4f));
        arms.push_back(Segment(mid, mid + Rotate(dir, 0.8f) * 5.0f, 2.6f));
        arms.push_back(Segment(mid, mid + Rotate(dir, -0.8f) * 5.0f, 2.6f));
    }
    // Joined into one shape so that the translucent halo is painted once; separate fills would
    // darken it where the arms meet.
    const Shape snow = Union(arms);
    flake.Fill(Grow(snow, 1.5f), Hex("#6FB8E880"));
    flake.Fill(snow, White);
    art.Add("snowflake", BoardTexture, std::move(flake), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas badge(80, 80);
    const Shape hex = RoundPolygon([] {
        std::vector<P> p;
        // Starting at 30 degrees puts a corner at the very top and bottom. Radius 36 plus the 3 of
        // outline stays inside the 40 from centre to edge.
        for (int i = 0; i < 6; ++i) p.push_back(P{40, 40} + P{std::cos(Pi / 6 + i * Pi / 3), std::sin(Pi / 6 + i * Pi / 3)} * 36.0f);
        return p;
    }(), 6.0f);
    badge.Fill(Grow(hex, 3), Hex("#1E5A9A"));
    badge.Fill(hex, Linear({0, 76}, {0, 4}, {{0.0f, Hex("#E8FAFF")}, {0.5f, Hex("#9EDCFF")}, {1.0f, Hex("#4FA8E8")}}));
    badge.Fill(Intersect(hex, Polygon({{10, 50}, {40, 78}, {52, 78}, {10, 38}})), Hex("#FFFFFF66"));
    art.Add("iceBadge", BoardTexture, std::move(badge), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas shard(24, 40);
    const Shape piece = Polygon({{12, 38}, {22, 20}, {16, 2}, {4, 8}, {2, 26}});
    shard.Fill(piece, Linear({0, 38}, {0, 2}, {{0.0f, Hex("#FFFFFFF0")}, {1.0f, Hex("#9EDCFFD8")}}));
    // The outline follows the fill here, as a thin line on the shard's own edge instead of a grown
    // shape behind it.
    shard.Fill(Outline(piece, 1.6f), Hex("#4FA8E8E0"));
    art.Add("iceShard", BoardTexture, std::move(shard), {0.5f, 0.5f}, WorldPixelsPerUnit);

    // The lock is white and grey so the key colour tints it; the ink outline stays dark.
    Canvas shackle(64, 56);
    // The half circle of radius 20 round (32, 22) ends at x 12 and x 52, where the two legs carry
    // on down to y 2. As one shape it gets a single ink outline, with no lines across the joints.
    const Shape arc = Union(Arc({32, 22}, 20.0f, 0.0f, Pi, 11.0f), Union(Segment({12, 22}, {12, 2}, 11.0f), Segment({52, 22}, {52, 2}, 11.0f)));
    shackle.Fill(Grow(arc, 3), Ink);
    shackle.Fill(arc, Linear({0, 54}, {0, 0}, {{0.0f, White}, {1.0f, Hex("#B8B8C8")}}));
    shackle.Fill(Arc({32, 22}, 20.0f, Pi * 0.55f, Pi * 0.9f, 3.0f), Hex("#FFFFFFE0"));
    art.Add("lockShackle", BoardTexture, std::move(shackle), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas body(88, 72);
    const Shape box = RoundRect({6, 6, 82, 66}, 14.0f);
    body.Fill(Grow(box, 3), Ink);
    body.Fill(box, Linear({0, 66}, {0, 6}, {{0.0f, White}, {0.6f, Hex("#E6E6EE")}, {1.0f, Hex("#A8A8B8")}}));
    body.Fill(RoundRect({14, 52, 74, 60}, 4.0f), Hex("#FFFFFFD0"));
    // The slot narrows from 10 pixels under the circle to 6 at its foot. Its colour is dark, so a
    // tint changes it little, as with the outline.
    const Shape keyhole = Union(Circle({44, 40}, 8), Polygon({{39, 40}, {49, 40}, {47, 20}, {41, 20}}));
    body.Fill(keyhole, Hex("#2B1060"));
    art.Add("lockBody", BoardTexture, std::move(body), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas clamp(140, 36);
    const Shape band = RoundRect({4, 5, 136, 31}, 9.0f);
    clamp.Fill(Grow(band, 3), Ink);
    clamp.Fill(band, Linear({0, 31}, {0, 5}, {{0.0f, Hex("#E8ECF4")}, {0.45f, Hex("#A8B0C0")}, {1.0f, Hex("#6A7284")}}));
    clamp.Fill(RoundRect({10, 23, 130, 27}, 2.0f), Hex("#FFFFFFC0"));
    // The two rivets sit 52 to either side of the centre at x 70. Their light spots are shifted
    // one pixel left and up, in keeping with light from the upper left.
    for (const float x : {18.0f, 122.0f}) {
        clamp.Fill(Circle({x, 18}, 6), Hex("#4A5264"));
        clamp.Fill(Circle({x - 1, 19}, 3.5f), Hex("#D8DCE6"));
    }
    art.Add("neckClamp", BoardTexture, std::move(clamp), {0.5f, 0.5f}, WorldPixelsPerUnit);

    // The bomb's pivot is its body's centre (72, 72); the fuse ends 60 right and 88 up from it.
    Canvas bomb(176, 176);
    const P centre{72, 72};
    const Shape cap = RoundRect({98, 104, 126, 126}, 5.0f);
    // The shape is turned by rotating the point that is asked about, so the cap itself turns the
    // opposite way, round its own centre (112, 115). The box has to hold the turned cap: its half
    // diagonal is about 17.8 (14 and 11 at right angles), and the box reaches at least 19 from the
    // centre.
    const Shape capTurned{[cap](P p) { return cap(P{112, 115} + Rotate(p - P{112, 115}, 0.75f)); }, Box{90, 96, 134, 134}};
    const Shape fuse = Polyline({{116, 120}, {124, 134}, {126, 148}, {132, 160}}, 7.0f);
    const Shape ball = Circle(centre, 56);
    // The order hides the joints: the cap covers the lower end of the fuse and the ball covers the
    // inner side of the cap, whose centre is about 59 from the ball's centre against a radius of
    // 56.
    bomb.Fill(Move(Grow(ball, 4), {0, -5}), WithAlpha(Shadow, 0.45f), 1.0f, 5.0f);
    bomb.Fill(Grow(fuse, 3), Ink);
    bomb.Fill(fuse, Hex("#C89A5A"));
    bomb.Fill(Grow(capTurned, 3), Ink);
    bomb.Fill(capTurned, Linear({0, 130}, {0, 100}, {{0.0f, Hex("#8A92A8")}, {1.0f, Hex("#4A5064")}}));
    bomb.Fill(Grow(ball, 4), Ink);
    bomb.Fill(ball, Radial({52, 96}, 96.0f, {{0.0f, Hex("#5A5E7A")}, {0.5f, Hex("#2E3046")}, {1.0f, Hex("#16172A")}}));
    bomb.Fill(Ellipse({50, 98}, 18, 11), Hex("#FFFFFF8C"), 1.0f, 2.0f);
    bomb.Fill(Circle({36, 80}, 4), Hex("#FFFFFF59"));
    // The pivot is a fraction of the picture, 72 / 176 or about 0.41, so a change to the canvas
    // size or to the ball's centre has to be repeated here. At 160 pixels a unit the fuse ends
    // 0.375 units right of the pivot and 0.55 above it.
    art.Add("bomb", BoardTexture, std::move(bomb), {72.0f / 176.0f, 72.0f / 176.0f}, WorldPixelsPerUnit);
}

void Effects(ArtSet& art) {
    // Square, soft and white: every glow scales it by its width on both axes.
    Canvas glow(128, 128);
    // The circle reaches the edge of the canvas and the last stop is fully clear there, so a
    // scaled glow shows no square border. The checker insists on equal width and height.
    glow.Fill(Circle({64, 64}, 64), Radial({64, 64}, 64.0f, {{0.0f, Hex("#FFFFFFFF")}, {0.25f, Hex("#FFFFFFC8")}, {0.55f, Hex("#FFFFFF5A")},
                                                               {0.8f, Hex("#FFFFFF18")}, {1.0f, Hex("#FFFFFF00")}}));
    art.Add("fxGlow", BoardTexture, std::move(glow), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas sparkle(48, 48);
    // The soft halo goes first, so the star and its core stay pure white on top of it.
    sparkle.Fill(Circle({24, 24}, 22), Radial({24, 24}, 22.0f, {{0.0f, Hex("#FFFFFF90")}, {1.0f, Hex("#FFFFFF00")}}));
    sparkle.Fill(Star({24, 24}, 4, 23.0f, 5.0f), Style::White);
    sparkle.Fill(Circle({24, 24}, 5), Style::White);
    art.Add("fxSparkle", BoardTexture, std::move(sparkle), {0.5f, 0.5f}, WorldPixelsPerUnit);

    Canvas ring(128, 128);
    ring.Fill(Ring({64, 64}, 54, 14), Style::White, 1.0f, 3.0f);
    ring.Fill(Ring({64, 64}, 54, 30), WithAlpha(Style::White, 0.25f), 1.0f, 10.0f);
    art.Add("fxRing", BoardTexture, std::move(ring), {0.5f, 0.5f}, WorldPixelsPerUnit);
}

}  // namespace

// The order of these calls does not affect the sheet, since the packing sorts the pictures itself.
// Each slot may be added only once in the whole set, or Bake throws.
void DrawBoard(ArtSet& art) {
    AddFrame(art, "bottleBack", BottleBack());
    AddFrame(art, "bottleFront", BottleFront());
    AddFrame(art, "iceFront", IceFront());
    AddFrame(art, "iceCracks", IceCracks());
    AddFrame(art, "capRing", CapRing());
    // A texture of its own lets the liquid material use the whole picture as _MainTex. The 4 rows
    // at top and bottom give this sliced slot the border the checker asks for.
    art.Add("liquidBody", LiquidTexture, LiquidBody(), {0.5f, 0.0f}, WorldPixelsPerUnit, {0, 4, 0, 4});
    Mechanics(art);
    Digits(art);
    Effects(art);
}

}  // namespace Brimwell::ArtBaker
