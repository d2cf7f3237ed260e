/*
 * Builds icon outlines as shapes without colour, each from a centre c and a size s. Every function
 * lays its parts out in units of s around c, with y pointing up and nearly everything within half
 * a unit of the centre, then joins, cuts or intersects them. Parts that should look like one piece
 * overlap or touch, and holes are cut after the solids around them are joined. The functions share
 * no changing state and can be called in any order.
 */
#include "tools/artbaker/Icons.h"

namespace Brimwell::ArtBaker::Icons {

namespace {

// Converts unit coordinates to the caller's: two numbers give a point, one gives a length, and B
// gives a box from its low corner to its high one. With c = (100, 100) and s = 200, f(-0.46, 0.02)
// is (8, 104) and f(0.04) is 8. Lengths are not moved by c, so the two calls must not be mixed up.
struct Frame {
    P c;
    float s;
    P operator()(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
    float operator()(float v) const { return v * s; }
    Box B(float x0, float y0, float x1, float y1) const { return {c.x + x0 * s, c.y + y0 * s, c.x + x1 * s, c.y + y1 * s}; }
};

}  // namespace

Shape House(P c, float s) {
    const Frame f{c, s};
    Shape roof = RoundPolygon({f(-0.46f, 0.02f), f(0.0f, 0.44f), f(0.46f, 0.02f)}, f(0.04f));
    Shape body = RoundRect(f.B(-0.32f, -0.42f, 0.32f, 0.08f), f(0.05f));
    // The foot at 0.1 is buried in the roof, whose slope is at about 0.28 and 0.17 above the
    // chimney's two sides, so no gap shows.
    Shape chimney = RoundRect(f.B(0.18f, 0.1f, 0.3f, 0.4f), f(0.02f));
    // Starts 0.01 below the body so that the cut leaves no thin strip along the floor.
    Shape door = RoundRect(f.B(-0.09f, -0.43f, 0.09f, -0.12f), f(0.0f), f(0.09f));
    return Subtract(Union({roof, body, chimney}), door);
}

Shape Gear(P c, float s) {
    const Frame f{c, s};
    std::vector<Shape> parts{Circle(c, f(0.32f))};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * Pi / 4.0f;
        const P dir{std::cos(a), std::sin(a)};
        // A tooth every 45 degrees, rooted at 0.2, well inside the disc of 0.32, so that it joins
        // without a seam. The hole is cut last and so goes through the roots as well.
        parts.push_back(Segment(c + dir * f(0.2f), c + dir * f(0.4f), f(0.17f)));
    }
    return Subtract(Union(parts), Circle(c, f(0.13f)));
}

Shape Map(P c, float s) {
    const Frame f{c, s};
    Shape sheet = RoundPolygon({f(-0.44f, -0.3f), f(-0.15f, -0.4f), f(0.15f, -0.3f), f(0.44f, -0.4f), f(0.44f, 0.3f),
                                f(0.15f, 0.4f), f(-0.15f, 0.3f), f(-0.44f, 0.4f)},
                               f(0.03f));
    // The folds stand at the sheet's bends and stop 0.04 to 0.06 short of its edges, which keeps
    // the sheet in one piece.
    Shape folds = Union(Segment(f(-0.15f, -0.34f), f(-0.15f, 0.26f), f(0.035f)), Segment(f(0.15f, -0.26f), f(0.15f, 0.34f), f(0.035f)));
    return Subtract(sheet, folds);
}

Shape Gift(P c, float s) {
    const Frame f{c, s};
    Shape box = RoundRect(f.B(-0.36f, -0.42f, 0.36f, 0.08f), f(0.04f));
    Shape lid = RoundRect(f.B(-0.42f, 0.08f, 0.42f, 0.22f), f(0.04f));
    Shape bowLeft = Ring(f(-0.13f, 0.32f), f(0.1f), f(0.07f));
    Shape bowRight = Ring(f(0.13f, 0.32f), f(0.1f), f(0.07f));
    Shape ribbon = Union(RoundRect(f.B(-0.05f, -0.42f, 0.05f, 0.22f), 0.0f), RoundRect(f.B(-0.42f, 0.12f, 0.42f, 0.17f), 0.0f));
    // The ribbon is cut only where it lies inside the box and lid shrunk by 0.03. Its upright
    // strip therefore runs from -0.39 to 0.19 instead of -0.42 to 0.22, and the outer outline
    // stays whole.
    return Subtract(Union({box, lid, bowLeft, bowRight}), Intersect(ribbon, Grow(Union(box, lid), -f(0.03f))));
}

Shape Trophy(P c, float s) {
    const Frame f{c, s};
    Shape cup = Intersect(Circle(f(0.0f, 0.12f), f(0.3f)), RoundRect(f.B(-0.4f, -0.2f, 0.4f, 0.42f), 0.0f));
    // Covers the top of the round cup, which ends at 0.42, and so gives it a flat mouth.
    Shape rim = RoundRect(f.B(-0.32f, 0.34f, 0.32f, 0.44f), f(0.03f));
    Shape handles = Union(Ring(f(-0.3f, 0.18f), f(0.12f), f(0.06f)), Ring(f(0.3f, 0.18f), f(0.12f), f(0.06f)));
    Shape stem = RoundRect(f.B(-0.06f, -0.28f, 0.06f, -0.12f), 0.0f);
    Shape base = RoundRect(f.B(-0.24f, -0.44f, 0.24f, -0.28f), f(0.04f));
    return Union({cup, rim, handles, stem, base});
}

Shape Palette(P c, float s) {
    const Frame f{c, s};
    Shape body = Ellipse(c, f(0.44f), f(0.36f));
    Shape thumb = Circle(f(0.2f, -0.14f), f(0.08f));
    // Centred almost on the ellipse's edge, so it opens a bay in the rim. It is 0.17 from the
    // thumb hole while their radii add up to 0.21, so the two cuts run together.
    Shape notch = Circle(f(0.36f, -0.2f), f(0.13f));
    std::vector<Shape> wells;
    // The well centres are in units of s like the other coordinates, so they pass through the
    // frame too.
    for (const P w : PaletteWells) wells.push_back(Circle(f(w.x, w.y), f(0.075f)));
    return Subtract(Subtract(Subtract(body, thumb), notch), Union(wells));
}

Shape Cross(P c, float s) {
    const Frame f{c, s};
    return Union(Segment(f(-0.3f, -0.3f), f(0.3f, 0.3f), f(0.18f)), Segment(f(-0.3f, 0.3f), f(0.3f, -0.3f), f(0.18f)));
}

Shape ArrowRight(P c, float s) {
    const Frame f{c, s};
    return Union(Segment(f(-0.34f, 0.0f), f(0.22f, 0.0f), f(0.18f)),
                 RoundPolygon({f(0.02f, 0.34f), f(0.4f, 0.0f), f(0.02f, -0.34f)}, f(0.05f)));
}

Shape Play(P c, float s) {
    const Frame f{c, s};
    // The box around the triangle sits 0.06 right of centre, because the triangle's weight lies
    // toward its flat side; its centroid is at about -0.05.
    return RoundPolygon({f(-0.28f, 0.38f), f(0.4f, 0.0f), f(-0.28f, -0.38f)}, f(0.07f));
}

Shape ChevronsLeft(P c, float s) {
    const Frame f{c, s};
    return Union(Polyline({f(0.02f, 0.3f), f(-0.28f, 0.0f), f(0.02f, -0.3f)}, f(0.16f)),
                 Polyline({f(0.32f, 0.3f), f(0.02f, 0.0f), f(0.32f, -0.3f)}, f(0.16f)));
}

Shape Undo(P c, float s) {
    const Frame f{c, s};
    Shape arc = Arc(f(0.04f, -0.04f), f(0.27f), -Pi * 0.6f, Pi * 0.75f, f(0.14f));
    // Repeats the arc's centre, radius and end angle to find where the stroke stops, at 135
    // degrees. Change these in both places or the head comes away from the arc.
    const P end = f(0.04f, -0.04f) + P{std::cos(Pi * 0.75f), std::sin(Pi * 0.75f)} * f(0.27f);
    // The corners are offsets from end, which already includes c, so each number is scaled alone;
    // f(x, y) would add the centre a second time.
    Shape head = RoundPolygon({end + P{f(-0.2f), f(0.04f)}, end + P{f(0.14f), f(0.2f)}, end + P{f(0.06f), f(-0.2f)}}, f(0.03f));
    return Union(arc, head);
}

Shape Restart(P c, float s) {
    const Frame f{c, s};
    // Runs from 36 to 333 degrees, leaving a gap of 63 degrees at the right. The head sits on the
    // starting end and points down into that gap.
    Shape arc = Arc(c, f(0.28f), Pi * 0.2f, Pi * 1.85f, f(0.14f));
    const P end = c + P{std::cos(Pi * 0.2f), std::sin(Pi * 0.2f)} * f(0.28f);
    Shape head = RoundPolygon({end + P{f(-0.16f), f(0.1f)}, end + P{f(0.2f), f(0.12f)}, end + P{f(0.08f), f(-0.22f)}}, f(0.03f));
    return Union(arc, head);
}

Shape Bulb(P c, float s) {
    const Frame f{c, s};
    Shape glass = Union(Circle(f(0.0f, 0.12f), f(0.28f)), RoundPolygon({f(-0.16f, -0.1f), f(0.16f, -0.1f), f(0.1f, -0.24f), f(-0.1f, -0.24f)}, 0.0f));
    // Gaps of 0.03 above and between the two bars separate them from the glass; at s = 64 that is
    // about two pixels.
    Shape screw = Union(RoundRect(f.B(-0.12f, -0.34f, 0.12f, -0.27f), f(0.03f)), RoundRect(f.B(-0.09f, -0.44f, 0.09f, -0.37f), f(0.03f)));
    return Union(glass, screw);
}

Shape Bottle(P c, float s) {
    const Frame f{c, s};
    Shape body = RoundRect(f.B(-0.2f, -0.44f, 0.2f, 0.26f), f(0.16f), f(0.04f));
    Shape rim = RoundRect(f.B(-0.25f, 0.26f, 0.25f, 0.38f), f(0.04f));
    return Union(body, rim);
}

Shape Plus(P c, float s) {
    const Frame f{c, s};
    return Union(Segment(f(-0.32f, 0.0f), f(0.32f, 0.0f), f(0.2f)), Segment(f(0.0f, -0.32f), f(0.0f, 0.32f), f(0.2f)));
}

Shape Check(P c, float s) {
    const Frame f{c, s};
    return Polyline({f(-0.34f, 0.02f), f(-0.1f, -0.24f), f(0.36f, 0.28f)}, f(0.19f));
}

Shape Door(P c, float s) {
    const Frame f{c, s};
    Shape frame = Subtract(RoundRect(f.B(-0.38f, -0.42f, 0.12f, 0.42f), f(0.04f)), RoundRect(f.B(-0.28f, -0.42f, 0.02f, 0.32f), 0.0f));
    // Hinged on the frame's left side at -0.28. The free edge is shorter, 0.68 against 0.74, which
    // makes the leaf look ajar, and it stops 0.04 before the right post.
    Shape leaf = Polygon({f(-0.28f, -0.42f), f(-0.02f, -0.32f), f(-0.02f, 0.36f), f(-0.28f, 0.32f)});
    Shape arrow = Union(Segment(f(0.04f, 0.0f), f(0.3f, 0.0f), f(0.12f)), RoundPolygon({f(0.22f, 0.18f), f(0.46f, 0.0f), f(0.22f, -0.18f)}, f(0.03f)));
    return Union({frame, leaf, arrow});
}

Shape Screen(P c, float s) {
    const Frame f{c, s};
    Shape tv = RoundRect(f.B(-0.44f, -0.26f, 0.44f, 0.32f), f(0.08f));
    Shape stand = RoundRect(f.B(-0.18f, -0.4f, 0.18f, -0.33f), f(0.03f));
    Shape play = RoundPolygon({f(-0.1f, 0.16f), f(0.16f, 0.03f), f(-0.1f, -0.1f)}, f(0.02f));
    // The triangle is cut from the screen alone, before the stand is added 0.07 below it.
    return Union(Subtract(tv, play), stand);
}

Shape Flag(P c, float s) {
    const Frame f{c, s};
    Shape pole = RoundRect(f.B(-0.34f, -0.44f, -0.25f, 0.42f), f(0.04f));
    // Begins at -0.26, just inside the pole's edge at -0.25, so cloth and pole are joined.
    Shape cloth = RoundPolygon({f(-0.26f, 0.4f), f(0.38f, 0.26f), f(-0.26f, 0.02f)}, f(0.03f));
    return Union(pole, cloth);
}

Shape Flame(P c, float s) {
    const Frame f{c, s};
    Shape bottom = Circle(f(0.0f, -0.14f), f(0.28f));
    Shape tip = Polygon({f(-0.26f, -0.06f), f(0.04f, 0.46f), f(0.26f, -0.06f)});
    Shape side = Polygon({f(0.1f, 0.1f), f(0.3f, 0.28f), f(0.26f, -0.06f)});
    // Growing the union softens the points of the two polygons. The circle is shrunk by the same
    // 0.02 first, so it ends at its own 0.28.
    return Grow(Union({Grow(bottom, -f(0.02f)), tip, side}), f(0.02f));
}

Shape Diamond(P c, float s) {
    const Frame f{c, s};
    return RoundPolygon({f(-0.42f, 0.14f), f(-0.24f, 0.34f), f(0.24f, 0.34f), f(0.42f, 0.14f), f(0.0f, -0.4f)}, f(0.03f));
}

Shape Stopwatch(P c, float s) {
    const Frame f{c, s};
    Shape face = Ring(f(0.0f, -0.06f), f(0.31f), f(0.12f));
    Shape crown = Union(RoundRect(f.B(-0.08f, 0.26f, 0.08f, 0.36f), 0.0f), RoundRect(f.B(-0.15f, 0.34f, 0.15f, 0.44f), f(0.03f)));
    // Both hands start at (0, -0.06), the centre of the ring and not c; move all three together.
    Shape hand = Union(Segment(f(0.0f, -0.06f), f(0.0f, 0.14f), f(0.09f)), Segment(f(0.0f, -0.06f), f(0.13f, -0.12f), f(0.09f)));
    return Union({face, crown, hand});
}

Shape Speaker(P c, float s) {
    const Frame f{c, s};
    Shape box = RoundPolygon({f(-0.4f, -0.14f), f(-0.2f, -0.14f), f(0.04f, -0.36f), f(0.04f, 0.36f), f(-0.2f, 0.14f), f(-0.4f, 0.14f)}, f(0.03f));
    // Both waves are centred on the cone's mouth at x = 0.04 and open 54 degrees up and down.
    Shape wave1 = Arc(f(0.04f, 0.0f), f(0.17f), -Pi * 0.3f, Pi * 0.3f, f(0.08f));
    Shape wave2 = Arc(f(0.04f, 0.0f), f(0.33f), -Pi * 0.3f, Pi * 0.3f, f(0.08f));
    return Union({box, wave1, wave2});
}

Shape Note(P c, float s) {
    const Frame f{c, s};
    Shape heads = Union(Ellipse(f(-0.24f, -0.28f), f(0.14f), f(0.11f)), Ellipse(f(0.22f, -0.2f), f(0.14f), f(0.11f)));
    Shape stems = Union(RoundRect(f.B(-0.14f, -0.28f, -0.06f, 0.34f), 0.0f), RoundRect(f.B(0.32f, -0.2f, 0.4f, 0.42f), 0.0f));
    // The right note sits 0.08 higher, so the beam slopes; the stem tops at 0.34 and 0.42 end
    // inside it.
    Shape beam = Polygon({f(-0.14f, 0.24f), f(0.4f, 0.34f), f(0.4f, 0.46f), f(-0.14f, 0.38f)});
    return Union({heads, stems, beam});
}

Shape Vibrate(P c, float s) {
    const Frame f{c, s};
    Shape phone = Subtract(RoundRect(f.B(-0.17f, -0.36f, 0.17f, 0.36f), f(0.07f)), RoundRect(f.B(-0.11f, -0.22f, 0.11f, 0.26f), f(0.02f)));
    Shape left = Union(Polyline({f(-0.28f, 0.2f), f(-0.36f, 0.1f), f(-0.28f, 0.0f), f(-0.36f, -0.1f), f(-0.28f, -0.2f)}, f(0.06f)),
                       Polyline({f(-0.42f, 0.12f), f(-0.48f, 0.04f), f(-0.42f, -0.04f), f(-0.48f, -0.12f)}, f(0.05f)));
    // The mirror image of the left side with every x negated, so edit the two together.
    Shape right = Union(Polyline({f(0.28f, 0.2f), f(0.36f, 0.1f), f(0.28f, 0.0f), f(0.36f, -0.1f), f(0.28f, -0.2f)}, f(0.06f)),
                        Polyline({f(0.42f, 0.12f), f(0.48f, 0.04f), f(0.42f, -0.04f), f(0.48f, -0.12f)}, f(0.05f)));
    return Union({phone, left, right});
}

Shape Padlock(P c, float s) {
    const Frame f{c, s};
    Shape shackle = Arc(f(0.0f, 0.1f), f(0.2f), 0.0f, Pi, f(0.11f));
    // The legs carry on from the arc's ends at x = -0.2 and 0.2 and reach 0.08 into the body.
    Shape legs = Union(Segment(f(-0.2f, 0.1f), f(-0.2f, -0.02f), f(0.11f)), Segment(f(0.2f, 0.1f), f(0.2f, -0.02f), f(0.11f)));
    Shape body = RoundRect(f.B(-0.34f, -0.42f, 0.34f, 0.06f), f(0.08f));
    Shape hole = Union(Circle(f(0.0f, -0.14f), f(0.07f)), RoundRect(f.B(-0.03f, -0.3f, 0.03f, -0.14f), f(0.02f)));
    return Subtract(Union({shackle, legs, body}), hole);
}

Shape Heart(P c, float s) {
    const Frame f{c, s};
    // At y = 0.04 the circles reach 0.17 + 0.205 = 0.375 from the middle, and the polygon starts
    // at 0.37, so the sides run on without a step.
    return Union({Circle(f(-0.17f, 0.12f), f(0.22f)), Circle(f(0.17f, 0.12f), f(0.22f)),
                  RoundPolygon({f(-0.37f, 0.04f), f(0.37f, 0.04f), f(0.0f, -0.4f)}, f(0.04f))});
}

Shape Drop(P c, float s) {
    const Frame f{c, s};
    // The point's base is 0.245 to each side at y = 0, where the circle is about 0.253 wide each
    // way, so its corners stay hidden in the round part.
    return Union(Circle(f(0.0f, -0.12f), f(0.28f)), Polygon({f(-0.245f, -0.0f), f(0.0f, 0.44f), f(0.245f, 0.0f)}));
}

Shape Pour(P c, float s) {
    const Frame f{c, s};
    // A small bottle tipping into a second one, with the stream between them.
    Shape upright = Union(RoundRect(f.B(0.06f, -0.44f, 0.36f, 0.1f), f(0.12f), f(0.02f)), RoundRect(f.B(0.02f, 0.1f, 0.4f, 0.18f), f(0.03f)));
    Shape tilted = Union(RoundRect(f.B(-0.12f, -0.2f, 0.12f, 0.22f), f(0.1f), f(0.02f)), RoundRect(f.B(-0.15f, 0.22f, 0.15f, 0.29f), f(0.03f)));
    const P pivot = f(-0.24f, 0.12f);
    // A shape is turned by turning the question back: each point is taken relative to pivot,
    // rotated by 1.1 radians (63 degrees) and looked up in the bottle drawn around c. Captures are
    // by value because the shape is used after this function returns. The box is written by hand
    // as the icon's square.
    Shape turned{[tilted, pivot, c](P p) { return tilted(c + Rotate(p - pivot, -1.1f)); },
                 Box{c.x - s * 0.5f, c.y - s * 0.5f, c.x + s * 0.5f, c.y + s * 0.5f}};
    // Ends inside the upright bottle's collar, which spans 0.1 to 0.18 in height, so the stream
    // joins it.
    Shape stream = Segment(f(-0.02f, 0.3f), f(0.2f, 0.16f), f(0.06f));
    return Union({upright, turned, stream});
}

}  // namespace Brimwell::ArtBaker::Icons
