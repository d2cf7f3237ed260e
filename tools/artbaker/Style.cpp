/*
 * Draws shaded shapes by stacking fills from back to front: a shadow moved down, a grown copy as
 * the outline, the body, then lighter layers. Later fills cover earlier ones, so the order of the
 * calls matters. The y axis points up: a box's y1 is its top, and a negative move goes down. The
 * two button functions fit a body to the canvas, pass it to GlossyBody and set the caller's icon
 * over it.
 */
#include "tools/artbaker/Style.h"

namespace Brimwell::ArtBaker::Style {

void GlossyBody(Canvas& canvas, const Shape& body, Rgba base, float outline, float lip) {
    const Box b = body.bounds;
    const float h = b.y1 - b.y0, w = b.x1 - b.x0;
    canvas.Fill(Move(Grow(body, outline), {0.0f, -5.0f}), WithAlpha(Shadow, 0.35f), 1.0f, 6.0f);
    canvas.Fill(Grow(body, outline), Ink);
    canvas.Fill(body, Darker(base, 0.32f));
    // Intersecting the body with itself moved up by `lip` leaves a strip at the bottom where the
    // darker fill still shows: a bar from y 12 to 89 with a lip of 7 gets a face from 19 to 89.
    const Shape face = Intersect(body, Move(body, {0.0f, lip}));
    canvas.Fill(face, Linear({0.0f, b.y1}, {0.0f, b.y0 + lip}, {{0.0f, Lighter(base, 0.38f)}, {0.55f, base}, {1.0f, Darker(base, 0.08f)}}));
    // The ellipse is centred 0.12 h below the top with a half height of 0.36 h, so it ends 0.48 h
    // down, where the gradient below reaches its faintest.
    const Shape gloss = Intersect(Grow(face, -std::max(3.0f, h * 0.05f)),
                                  Ellipse({(b.x0 + b.x1) * 0.5f, b.y1 - h * 0.12f}, w * 0.5f, h * 0.36f));
    canvas.Fill(gloss, Linear({0.0f, b.y1}, {0.0f, b.y1 - h * 0.48f}, {{0.0f, WithAlpha(White, 0.55f)}, {1.0f, WithAlpha(White, 0.06f)}}));
    const float dot = std::max(3.0f, std::min(w, h) * 0.06f);
    canvas.Fill(Ellipse({b.x0 + w * 0.2f + dot, b.y1 - h * 0.2f}, dot * 1.3f, dot), WithAlpha(White, 0.75f), 1.0f, 1.5f);
}

void WhiteIcon(Canvas& canvas, const Shape& icon, Rgba under) {
    canvas.Fill(Move(Grow(icon, 3.0f), {0.0f, -4.0f}), WithAlpha(Darker(under, 0.55f), 0.55f), 1.0f, 2.0f);
    canvas.Fill(Grow(icon, 3.0f), Darker(under, 0.45f));
    const Box b = icon.bounds;
    canvas.Fill(icon, Linear({0.0f, b.y1}, {0.0f, b.y0}, {{0.0f, White}, {1.0f, Hex("#EAF0FF")}}));
}

void InkedIcon(Canvas& canvas, const Shape& icon, Rgba colour, float outline) {
    const Box b = icon.bounds;
    canvas.Fill(Move(Grow(icon, outline), {0.0f, -3.0f}), WithAlpha(Shadow, 0.4f), 1.0f, 3.0f);
    canvas.Fill(Grow(icon, outline), Ink);
    canvas.Fill(icon, Linear({0.0f, b.y1}, {0.0f, b.y0}, {{0.0f, Lighter(colour, 0.35f)}, {1.0f, Darker(colour, 0.1f)}}));
}

Canvas RoundButton(int size, Rgba base, const std::function<Shape(P, float)>& icon) {
    Canvas canvas(size, size);
    const float s = static_cast<float>(size);
    const P c{s * 0.5f, s * 0.5f + 3.0f};
    // Leaves room for what GlossyBody draws outside the disc. At size 128 the disc spans y 12 to
    // 122; the outline of 5 takes that to 7 and 127, and the shadow, 5 lower, reaches down to 2. A
    // size of 18 or less leaves no radius.
    const float r = s * 0.5f - 9.0f;
    GlossyBody(canvas, Circle(c, r), base);
    if (icon) WhiteIcon(canvas, icon({c.x, c.y + 3.0f}, r * 1.12f), base);
    return canvas;
}

Canvas WideButton(int width, int height, Rgba base, const std::function<Shape(P, float)>& icon) {
    Canvas canvas(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Box body{9.0f, 12.0f, w - 9.0f, h - 7.0f};
    GlossyBody(canvas, RoundRect(body, (body.y1 - body.y0) * 0.42f), base);
    // An empty function gives a bare button. At height 96 the body is 77 high, so the icon is
    // asked for with 60.06.
    if (icon) WhiteIcon(canvas, icon({w * 0.5f, (body.y0 + body.y1) * 0.5f + 4.0f}, (body.y1 - body.y0) * 0.78f), base);
    return canvas;
}

void Coin(Canvas& canvas, P c, float radius) {
    const Shape disc = Circle(c, radius);
    canvas.Fill(Move(Grow(disc, 3.0f), {0.0f, -4.0f}), WithAlpha(Shadow, 0.35f), 1.0f, 4.0f);
    canvas.Fill(Grow(disc, 3.5f), Hex("#8A4A00"));
    canvas.Fill(disc, Hex("#E08A00"));
    const Shape face = Intersect(disc, Move(disc, {0.0f, radius * 0.12f}));
    canvas.Fill(face, Linear({0.0f, c.y + radius}, {0.0f, c.y - radius}, {{0.0f, Hex("#FFF07A")}, {0.6f, Hex("#FFC21F")}, {1.0f, Hex("#F5A300")}}));
    // Raised by half of the face's 0.12 shift, which centres the ring and the star on the face
    // rather than on the disc.
    const Shape inner = Circle({c.x, c.y + radius * 0.06f}, radius * 0.66f);
    canvas.Fill(Outline(inner, std::max(2.0f, radius * 0.08f)), WithAlpha(Hex("#C87400"), 0.8f));
    // A raised star in the middle of the coin.
    const Shape star = Star({c.x, c.y + radius * 0.06f}, 5, radius * 0.44f, radius * 0.2f);
    canvas.Fill(Move(star, {0.0f, -radius * 0.05f}), WithAlpha(Hex("#B86400"), 0.8f));
    canvas.Fill(star, Linear({0.0f, c.y + radius * 0.5f}, {0.0f, c.y - radius * 0.4f}, {{0.0f, Hex("#FFFBD0")}, {1.0f, Hex("#FFD23A")}}));
    canvas.Fill(Ellipse({c.x - radius * 0.38f, c.y + radius * 0.5f}, radius * 0.22f, radius * 0.12f), WithAlpha(White, 0.8f), 1.0f, 1.5f);
}

void StarPicture(Canvas& canvas, P c, float radius, bool empty) {
    const Shape star = RoundPolygon([&] {
        std::vector<P> points;
        for (int i = 0; i < 10; ++i) {
            // Starts straight up and turns 36 degrees a point: point 0 lies at 90 degrees on the
            // full radius, point 1 at 126 degrees on half of it.
            const float a = Pi * 0.5f + static_cast<float>(i) * Pi / 5.0f;
            points.push_back(c + P{std::cos(a), std::sin(a)} * (i % 2 == 0 ? radius : radius * 0.5f));
        }
        return points;
    }(), radius * 0.08f);
    const float outline = std::max(2.5f, radius * 0.07f);
    canvas.Fill(Move(Grow(star, outline), {0.0f, -radius * 0.06f}), WithAlpha(Shadow, 0.4f), 1.0f, 3.0f);
    canvas.Fill(Grow(star, outline), Ink);
    // Shadow and outline are already drawn for both states, so the socket and the earned star
    // share one silhouette.
    if (empty) {
        canvas.Fill(star, Linear({0.0f, c.y + radius}, {0.0f, c.y - radius}, {{0.0f, Hex("#5A4C8C")}, {1.0f, Hex("#3E3170")}}));
        canvas.Fill(Move(Grow(star, -radius * 0.12f), {0.0f, -radius * 0.04f}), WithAlpha(Hex("#2A1E55"), 0.6f));
        return;
    }
    canvas.Fill(star, Hex("#E08A00"));
    const Shape face = Intersect(star, Move(Grow(star, -radius * 0.02f), {0.0f, radius * 0.08f}));
    canvas.Fill(face, Linear({0.0f, c.y + radius}, {0.0f, c.y - radius * 0.8f}, {{0.0f, Hex("#FFF59A")}, {0.5f, Hex("#FFD21F")}, {1.0f, Hex("#FFAA00")}}));
    canvas.Fill(Intersect(face, Ellipse({c.x - radius * 0.1f, c.y + radius * 0.3f}, radius * 0.42f, radius * 0.26f)), WithAlpha(White, 0.45f), 1.0f, 2.0f);
}

}  // namespace Brimwell::ArtBaker::Style
