/*
 * Draws two sheets of white silhouettes, 32 motifs and 16 props, suited to tinting. DrawPatterns
 * gives each picture a fresh cell canvas, has Motif or Prop draw into it by number, and copies it
 * into the sheet row by row from the top left. That number decides the place on the sheet, so
 * reordering the cases moves pictures. Both functions work in fractions of a size, scaled by small
 * lambdas, with y growing upwards. The motif sheet goes through art.Add, while the prop sheet
 * stays in art.props.
 */
#include "tools/artbaker/ArtSet.h"
#include "tools/artbaker/Icons.h"
#include "tools/artbaker/Style.h"

namespace Brimwell::ArtBaker {

namespace {

// Both sheets are laid out from these sizes: 8 by 4 motif cells make 1024 by 512 pixels, and 4 by
// 4 prop cells make 1024 by 1024.
constexpr int MotifCell = 128;
constexpr int PropCell = 256;

const Rgba White = Hex("#FFFFFF");
const Rgba Shade = Hex("#D6DCEC");  // the one second tone motifs use, so a tint still reads as one colour

// Corners go round from the angle rotation in equal steps of 2 Pi / n, so Pi / 2 puts the first
// one at the top. A hexagon started at Pi / 6 has its second corner at 90 degrees and stands on a
// point.
std::vector<P> RegularPolygon(P c, int n, float r, float rotation) {
    std::vector<P> points;
    for (int i = 0; i < n; ++i) {
        const float a = rotation + static_cast<float>(i) * 2.0f * Pi / static_cast<float>(n);
        points.push_back(c + P{std::cos(a), std::sin(a)} * r);
    }
    return points;
}

// Draws motif m into its cell; c is the cell's centre, s its usable size.
void Motif(Canvas& canvas, int m, P c, float s) {
    // Offsets are fractions of s with (0, 0) in the middle, so points within 0.5 either way stay
    // in the motif's square. Radii and thicknesses do not pass through here and need their own *
    // s.
    auto at = [&](float x, float y) { return P{c.x + x * s, c.y + y * s}; };
    auto fill = [&](const Shape& shape, Rgba colour = White) { canvas.Fill(shape, colour); };
    switch (m) {
        case 0: fill(Icons::Drop(c, s)); fill(Ellipse(at(-0.1f, -0.08f), s * 0.06f, s * 0.1f), Shade); break;
        case 1: fill(Ring(c, s * 0.36f, s * 0.07f)); fill(Ellipse(at(-0.14f, 0.14f), s * 0.08f, s * 0.05f)); fill(Circle(c, s * 0.33f), WithAlpha(White, 0.25f)); break;
        case 2: fill(Star(c, 4, s * 0.46f, s * 0.1f)); break;
        // The shaded block runs from -0.38 to -0.02, just below the centre, and looks like liquid
        // filling the lower half.
        case 3: fill(Icons::Bottle(c, s * 0.95f)); fill(RoundRect({c.x - s * 0.15f, c.y - s * 0.38f, c.x + s * 0.15f, c.y - s * 0.02f}, s * 0.12f, 0.0f), Shade); break;
        // Ten points at steps of 36 degrees from the top alternate between radius 0.46 and 0.2,
        // which makes a five-pointed star. The lambda builds the list in place, and RoundPolygon
        // softens the corners.
        case 4: fill(RoundPolygon([&] {
                    std::vector<P> p;
                    for (int i = 0; i < 10; ++i) {
                        const float a = Pi * 0.5f + static_cast<float>(i) * Pi / 5.0f;
                        p.push_back(c + P{std::cos(a), std::sin(a)} * (i % 2 == 0 ? s * 0.46f : s * 0.2f));
                    }
                    return p;
                }(), s * 0.03f)); break;
        case 5: fill(Icons::Heart(c, s)); break;
        case 6: fill(Circle(c, s * 0.22f)); break;
        case 7: fill(Ring(c, s * 0.32f, s * 0.1f)); break;
        case 8: {
            std::vector<Shape> arms;
            for (int i = 0; i < 6; ++i) {
                // Arms are 60 degrees apart. Each carries two barbs that leave it at 0.26 of s,
                // turned 0.8 radians (about 46 degrees) to either side.
                const P dir{std::cos(i * Pi / 3.0f), std::sin(i * Pi / 3.0f)};
                const P mid = c + dir * (s * 0.26f);
                arms.push_back(Segment(c, c + dir * (s * 0.44f), s * 0.07f));
                arms.push_back(Segment(mid, mid + Rotate(dir, 0.8f) * (s * 0.13f), s * 0.055f));
                arms.push_back(Segment(mid, mid + Rotate(dir, -0.8f) * (s * 0.13f), s * 0.055f));
            }
            fill(Union(arms));
            break;
        }
        case 9: fill(Intersect(Circle(at(-0.2f, -0.2f), s * 0.55f), Circle(at(0.2f, 0.2f), s * 0.55f)));
                canvas.Fill(Segment(at(-0.28f, -0.28f), at(0.26f, 0.26f), s * 0.04f), Shade); break;
        case 10: fill(Intersect(Circle(at(-0.16f, 0.0f), s * 0.4f), Circle(at(0.16f, 0.0f), s * 0.4f))); break;
        case 11: {
            std::vector<Shape> petals;
            // The first petal points straight up and the others follow at steps of 72 degrees.
            // They overlap their neighbours but leave a small hole in the middle, which the shaded
            // dot covers.
            for (int i = 0; i < 5; ++i) petals.push_back(Circle(c + P{std::cos(Pi * 0.5f + i * 2 * Pi / 5), std::sin(Pi * 0.5f + i * 2 * Pi / 5)} * (s * 0.24f), s * 0.17f));
            fill(Union(petals));
            fill(Circle(c, s * 0.13f), Shade);
            break;
        }
        case 12: fill(RoundPolygon(RegularPolygon(c, 6, s * 0.44f, Pi / 6.0f), s * 0.04f)); break;
        case 13: fill(Icons::Diamond(c, s)); canvas.Fill(Polygon({at(-0.24f, 0.34f), at(0.0f, 0.14f), at(0.24f, 0.34f)}), Shade); break;
        // The centre is lowered by 0.06 because a triangle's tip is farther from its centre than
        // its base: before rounding it spans -0.29 to 0.40 instead of -0.23 to 0.46.
        case 14: fill(RoundPolygon(RegularPolygon(at(0, -0.06f), 3, s * 0.46f, Pi * 0.5f), s * 0.05f)); break;
        case 15: fill(Icons::Plus(c, s)); break;
        case 16: fill(Subtract(Circle(c, s * 0.4f), Circle(at(0.2f, 0.12f), s * 0.34f))); break;
        case 17: fill(Union({Circle(at(-0.2f, -0.04f), s * 0.2f), Circle(at(0.04f, 0.1f), s * 0.26f), Circle(at(0.26f, -0.04f), s * 0.18f),
                             RoundRect({c.x - s * 0.4f, c.y - s * 0.22f, c.x + s * 0.44f, c.y - s * 0.02f}, s * 0.1f)})); break;
        case 18: fill(Icons::Note(c, s)); break;
        case 19: {
            // An eight-point star of two squares, with an open centre, as in tile work.
            const Shape a = Polygon(RegularPolygon(c, 4, s * 0.46f, 0.0f));
            const Shape b = Polygon(RegularPolygon(c, 4, s * 0.46f, Pi / 4.0f));
            fill(Subtract(Union(a, b), Polygon(RegularPolygon(c, 8, s * 0.16f, Pi / 8.0f))));
            break;
        }
        case 20: fill(Union(Circle(at(0.08f, -0.12f), s * 0.28f), Polygon({at(-0.2f, -0.08f), at(-0.12f, 0.4f), at(0.34f, -0.06f)})));
                 fill(Circle(at(0.08f, -0.12f), s * 0.1f), Shade); break;
        case 21: fill(Union(RoundPolygon({at(-0.42f, -0.28f), at(-0.42f, 0.22f), at(-0.2f, 0.0f), at(0.0f, 0.32f), at(0.2f, 0.0f), at(0.42f, 0.22f), at(0.42f, -0.28f)}, s * 0.03f),
                            Union({Circle(at(-0.42f, 0.26f), s * 0.07f), Circle(at(0.0f, 0.36f), s * 0.07f), Circle(at(0.42f, 0.26f), s * 0.07f)})));
                 fill(RoundRect({c.x - s * 0.42f, c.y - s * 0.28f, c.x + s * 0.42f, c.y - s * 0.18f}, 0.0f), Shade); break;
        case 22: fill(Union({Ellipse(c, s * 0.26f, s * 0.2f), Polygon({at(-0.22f, 0.0f), at(-0.46f, 0.18f), at(-0.46f, -0.18f)}),
                             Polygon({at(0.22f, 0.0f), at(0.46f, 0.18f), at(0.46f, -0.18f)})}));
                 canvas.Fill(Segment(at(-0.1f, -0.16f), at(0.06f, 0.18f), s * 0.06f), Shade); break;
        case 23: fill(Circle(at(0, 0.14f), s * 0.3f)); fill(Segment(at(0, -0.12f), at(0, -0.46f), s * 0.07f));
                 canvas.Fill(Arc(at(0, 0.14f), s * 0.16f, 0.0f, Pi * 1.5f, s * 0.06f), Shade); break;
        case 24: fill(Ellipse(at(0, 0.1f), s * 0.28f, s * 0.34f)); fill(Polygon({at(-0.06f, -0.26f), at(0.06f, -0.26f), at(0, -0.2f)}));
                 fill(Polyline({at(0, -0.26f), at(-0.04f, -0.36f), at(0.04f, -0.46f)}, s * 0.03f)); break;
        case 25: fill(RoundRect({c.x - s * 0.22f, c.y - s * 0.3f, c.x + s * 0.22f, c.y + s * 0.26f}, s * 0.14f));
                 fill(RoundRect({c.x - s * 0.12f, c.y + s * 0.26f, c.x + s * 0.12f, c.y + s * 0.34f}, 0.0f));
                 fill(RoundRect({c.x - s * 0.12f, c.y - s * 0.38f, c.x + s * 0.12f, c.y - s * 0.3f}, 0.0f));
                 fill(Arc(at(0, 0.34f), s * 0.08f, 0.0f, Pi, s * 0.04f));
                 canvas.Fill(RoundRect({c.x - s * 0.08f, c.y - s * 0.2f, c.x + s * 0.08f, c.y + s * 0.16f}, s * 0.06f), Shade); break;
        // The clip box keeps the part of the circle above -0.04, making a flat-bottomed dome. The
        // strands below start at -0.02, inside it, so no gap shows.
        case 26: fill(Intersect(Circle(at(0, 0.04f), s * 0.34f), RoundRect({c.x - s, c.y - s * 0.04f, c.x + s, c.y + s}, 0.0f)));
                 for (int i = 0; i < 4; ++i) {
                     const float x = -0.24f + 0.16f * static_cast<float>(i);
                     fill(Polyline({at(x, -0.02f), at(x - 0.05f, -0.18f), at(x + 0.03f, -0.3f), at(x - 0.03f, -0.44f)}, s * 0.05f));
                 }
                 break;
        case 27: fill(Union(Ellipse(at(-0.06f, 0), s * 0.32f, s * 0.2f), Polygon({at(0.2f, 0), at(0.44f, 0.2f), at(0.44f, -0.2f)})));
                 fill(Circle(at(-0.22f, 0.05f), s * 0.04f), Shade); break;
        case 28: {
            const Shape vane = Intersect(Circle(at(-0.26f, -0.1f), s * 0.5f), Circle(at(0.26f, 0.1f), s * 0.5f));
            // A Shape pairs a function of the sampled point with a bounding box. Turning the
            // sample about c by 0.6 radians turns the picture by 0.6 the other way. The box has to
            // hold the turned outline: the vane reaches about 0.42 of s from c, so a half-width of
            // 0.5 is enough at any angle.
            const Shape turned{[vane, c](P p) { return vane(c + Rotate(p - c, 0.6f)); }, Box{c.x - s * 0.5f, c.y - s * 0.5f, c.x + s * 0.5f, c.y + s * 0.5f}};
            fill(turned);
            canvas.Fill(Segment(at(-0.3f, -0.4f), at(0.3f, 0.4f), s * 0.04f), Shade);
            break;
        }
        case 29: fill(RoundRect({c.x - s * 0.3f, c.y + s * 0.06f, c.x - s * 0.08f, c.y + s * 0.34f}, s * 0.03f));
                 fill(Polygon({at(0.06f, 0.36f), at(0.36f, 0.26f), at(0.2f, 0.04f)}));
                 fill(Circle(at(-0.16f, -0.24f), s * 0.1f));
                 fill(Segment(at(0.08f, -0.36f), at(0.34f, -0.12f), s * 0.09f)); break;
        // Alpha falls from 1 at the centre through 0.6 at 0.4 of the radius to 0 at the rim, so
        // the glow ends without a visible edge.
        case 30: canvas.Fill(Circle(c, s * 0.46f), Radial(c, s * 0.46f, {{0.0f, White}, {0.4f, WithAlpha(White, 0.6f)}, {1.0f, WithAlpha(White, 0.0f)}})); break;
        // A shooting star is drawn stretched along the cell's height and turned so that the cell's
        // bottom leads: the bright head sits at the bottom, the tail fades out towards the top.
        case 31: canvas.Fill(Segment(at(0, 0.44f), at(0, -0.38f), s * 0.12f),
                             Linear(at(0, 0.44f), at(0, -0.38f), {{0.0f, WithAlpha(White, 0.0f)}, {1.0f, White}}));
                 fill(Circle(at(0, -0.38f), s * 0.09f)); break;
        default: break;
    }
}

// Props stand on the bottom of their cell, centred; white silhouettes the backdrop tints.
void Prop(Canvas& canvas, int prop, float x0, float y0) {
    const float s = static_cast<float>(PropCell);
    // Unlike in Motif, (0, 0) is the cell's lower left corner and (1, 1) its upper right, so v = 0
    // is the ground.
    auto at = [&](float u, float v) { return P{x0 + u * s, y0 + v * s}; };
    auto box = [&](float u0, float v0, float u1, float v1, float r = 0.0f) { return RoundRect({x0 + u0 * s, y0 + v0 * s, x0 + u1 * s, y0 + v1 * s}, r * s); };
    // Parts may overlap freely: they are united and filled once at the end, which gives one
    // silhouette without seams.
    std::vector<Shape> parts;
    switch (prop) {
        case 0:  // pagoda: three roofs narrowing upwards
            for (int i = 0; i < 3; ++i) {
                const float y = 0.12f + 0.26f * static_cast<float>(i), w = 0.42f - 0.09f * static_cast<float>(i);
                parts.push_back(box(0.5f - w * 0.6f, y - 0.12f, 0.5f + w * 0.6f, y + 0.02f));
                parts.push_back(Polygon({at(0.5f - w, y), at(0.5f + w, y), at(0.5f + w * 0.55f, y + 0.09f), at(0.5f - w * 0.55f, y + 0.09f)}));
            }
            parts.push_back(box(0.485f, 0.72f, 0.515f, 0.9f));
            parts.push_back(box(0.3f, 0.0f, 0.7f, 0.04f));
            break;
        case 1:  // torii gate
            parts = {box(0.26f, 0.0f, 0.34f, 0.7f), box(0.66f, 0.0f, 0.74f, 0.7f), box(0.18f, 0.56f, 0.82f, 0.62f),
                     Polygon({at(0.1f, 0.72f), at(0.9f, 0.72f), at(0.94f, 0.8f), at(0.06f, 0.8f)}), box(0.47f, 0.62f, 0.53f, 0.72f)};
            break;
        case 2:  // palm
            parts.push_back(Polyline({at(0.5f, 0.0f), at(0.47f, 0.3f), at(0.5f, 0.55f), at(0.56f, 0.72f)}, 0.06f * s));
            // Fronds droop from the crown, each a chain of segments that thins towards its tip.
            for (int i = 0; i < 6; ++i) {
                // The angles run from 0.02 Pi to 0.97 Pi, about 4 to 175 degrees, which fans the
                // six fronds over the upper half.
                const float a = Pi * (0.02f + 0.19f * static_cast<float>(i));
                const P base = at(0.56f, 0.74f);
                const P dir{std::cos(a), std::sin(a)};
                const float length = 0.34f * s;
                P previous = base;
                for (int k = 1; k <= 6; ++k) {
                    const float t = static_cast<float>(k) / 6.0f;
                    // The distance grows with t and the fall with t squared, so a frond leaves the
                    // crown nearly straight and bends down towards its tip, where the fall is 0.22
                    // of the cell. Starting each piece at the previous end keeps the chain
                    // unbroken.
                    const P next = base + dir * (length * t) + P{0.0f, -0.22f * s * t * t};
                    parts.push_back(Segment(previous, next, 0.09f * s * (1.0f - 0.7f * t)));
                    previous = next;
                }
            }
            parts.push_back(Circle(at(0.56f, 0.74f), 0.05f * s));
            break;
        case 3:  // coral fan
            parts.push_back(Subtract(Intersect(Circle(at(0.5f, 0.3f), 0.44f * s), box(0.0f, 0.3f, 1.0f, 1.0f)), Circle(at(0.5f, 0.3f), 0.08f * s)));
            parts.push_back(box(0.45f, 0.0f, 0.55f, 0.34f, 0.02f));
            break;
        case 4:  // branching coral
            // Every branch starts on a line listed before it, such as the second at (0.5, 0.4) on
            // the trunk, so the union has no breaks.
            parts = {Polyline({at(0.5f, 0.0f), at(0.5f, 0.4f), at(0.36f, 0.62f), at(0.3f, 0.86f)}, 0.07f * s),
                     Polyline({at(0.5f, 0.4f), at(0.66f, 0.6f), at(0.7f, 0.8f)}, 0.07f * s),
                     Polyline({at(0.36f, 0.62f), at(0.2f, 0.7f)}, 0.06f * s), Polyline({at(0.66f, 0.6f), at(0.82f, 0.62f)}, 0.06f * s),
                     Polyline({at(0.5f, 0.2f), at(0.66f, 0.32f)}, 0.06f * s)};
            break;
        case 5:  // kelp: tall wavy ribbons
            parts = {Polyline({at(0.4f, 0.0f), at(0.34f, 0.25f), at(0.44f, 0.5f), at(0.36f, 0.75f), at(0.42f, 0.96f)}, 0.08f * s),
                     Polyline({at(0.6f, 0.0f), at(0.66f, 0.22f), at(0.56f, 0.46f), at(0.64f, 0.68f), at(0.58f, 0.84f)}, 0.07f * s),
                     Ellipse(at(0.3f, 0.4f), 0.07f * s, 0.04f * s), Ellipse(at(0.72f, 0.5f), 0.07f * s, 0.04f * s)};
            break;
        case 6:  // seaweed: short tufts
            for (int i = 0; i < 5; ++i) {
                // (i * 3) % 4 gives 0, 3, 2, 1, 0, so the heights are 0.3, 0.66, 0.54, 0.42 and
                // 0.3: uneven, yet the same on every run.
                const float u = 0.2f + 0.15f * static_cast<float>(i), h = 0.3f + 0.12f * static_cast<float>((i * 3) % 4);
                parts.push_back(Polyline({at(u, 0.0f), at(u - 0.04f, h * 0.5f), at(u + 0.03f, h)}, 0.05f * s));
            }
            break;
        case 7:  // lighthouse
            parts = {Polygon({at(0.38f, 0.0f), at(0.62f, 0.0f), at(0.57f, 0.7f), at(0.43f, 0.7f)}), box(0.4f, 0.7f, 0.6f, 0.82f),
                     Polygon({at(0.38f, 0.82f), at(0.62f, 0.82f), at(0.5f, 0.94f)}), box(0.34f, 0.68f, 0.66f, 0.72f),
                     Polygon({at(0.6f, 0.78f), at(0.98f, 0.86f), at(0.98f, 0.7f)})};
            break;
        case 8:  // windmill
            parts = {Polygon({at(0.38f, 0.0f), at(0.62f, 0.0f), at(0.56f, 0.56f), at(0.44f, 0.56f)}), Circle(at(0.5f, 0.6f), 0.06f * s)};
            for (int i = 0; i < 4; ++i) {
                const float a = Pi * 0.25f + static_cast<float>(i) * Pi * 0.5f;
                const P dir{std::cos(a), std::sin(a)};
                const P hub = at(0.5f, 0.6f);
                parts.push_back(Polygon({hub + dir * (0.06f * s), hub + dir * (0.38f * s) + Rotate(dir, Pi * 0.5f) * (0.08f * s),
                                         hub + dir * (0.38f * s), hub + dir * (0.06f * s) + Rotate(dir, Pi * 0.5f) * (0.03f * s)}));
            }
            break;
        case 9:  // camel
            parts = {Ellipse(at(0.5f, 0.42f), 0.24f * s, 0.12f * s), Circle(at(0.42f, 0.52f), 0.1f * s), Circle(at(0.58f, 0.52f), 0.1f * s),
                     Polyline({at(0.72f, 0.44f), at(0.8f, 0.62f), at(0.86f, 0.64f)}, 0.06f * s), Ellipse(at(0.88f, 0.64f), 0.06f * s, 0.035f * s),
                     box(0.32f, 0.0f, 0.36f, 0.4f), box(0.4f, 0.0f, 0.44f, 0.4f), box(0.58f, 0.0f, 0.62f, 0.4f), box(0.66f, 0.0f, 0.7f, 0.4f),
                     Polyline({at(0.27f, 0.44f), at(0.22f, 0.3f)}, 0.025f * s)};
            break;
        case 10:  // sailboat
            // The sails stop 0.02 short of the mast on either side; in a silhouette of one colour
            // those gaps are what tells them apart.
            parts = {Polygon({at(0.18f, 0.1f), at(0.82f, 0.1f), at(0.72f, 0.0f), at(0.28f, 0.0f)}), box(0.49f, 0.1f, 0.52f, 0.9f),
                     Polygon({at(0.54f, 0.88f), at(0.54f, 0.16f), at(0.84f, 0.16f)}), Polygon({at(0.47f, 0.76f), at(0.47f, 0.18f), at(0.22f, 0.18f)})};
            break;
        case 11:  // rock arch
            // The opening reaches down to -0.1 so that it cuts right through the ground line.
            parts = {Subtract(Union(Ellipse(at(0.5f, 0.3f), 0.42f * s, 0.46f * s), box(0.08f, 0.0f, 0.92f, 0.3f)),
                              Union(Ellipse(at(0.5f, 0.18f), 0.18f * s, 0.28f * s), box(0.32f, -0.1f, 0.68f, 0.18f)))};
            // The outer ellipse goes down to 0.3 - 0.46 = -0.16, below the cell, so the arch is
            // trimmed to stand on v = 0.
            parts[0] = Intersect(parts[0], box(0.0f, 0.0f, 1.0f, 1.0f));
            break;
        case 12:  // cypress
            parts = {Union(Ellipse(at(0.5f, 0.5f), 0.12f * s, 0.42f * s), Polygon({at(0.42f, 0.7f), at(0.5f, 0.98f), at(0.58f, 0.7f)})),
                     box(0.47f, 0.0f, 0.53f, 0.12f)};
            break;
        case 13:  // mushroom
            // Clipping the ellipse at its own centre height of 0.42 leaves a dome, and the rounded
            // bar laid over the cut softens the brim.
            parts = {Intersect(Ellipse(at(0.5f, 0.42f), 0.36f * s, 0.3f * s), box(0.0f, 0.42f, 1.0f, 1.0f)), box(0.14f, 0.4f, 0.86f, 0.46f, 0.03f),
                     box(0.42f, 0.0f, 0.58f, 0.42f, 0.04f)};
            break;
        case 14:  // cactus
            // Each arm is an upright and a crosspiece sharing a corner. The crosspieces run into
            // the trunk, which spans 0.42 to 0.58: the left one ends at 0.46 and the right one
            // starts at 0.54.
            parts = {box(0.42f, 0.0f, 0.58f, 0.8f, 0.08f), box(0.22f, 0.34f, 0.32f, 0.62f, 0.05f), box(0.22f, 0.34f, 0.46f, 0.44f, 0.05f),
                     box(0.68f, 0.42f, 0.78f, 0.7f, 0.05f), box(0.54f, 0.42f, 0.78f, 0.52f, 0.05f)};
            break;
        case 15:  // tower with a dome
            // The circle's centre is level with the top of the walls, so clipping at 0.66 leaves a
            // half dome ending at 0.8. The spire begins at 0.78 to overlap it.
            parts = {box(0.38f, 0.0f, 0.62f, 0.66f), box(0.34f, 0.6f, 0.66f, 0.66f), Intersect(Circle(at(0.5f, 0.66f), 0.14f * s), box(0.0f, 0.66f, 1.0f, 1.0f)),
                     Polygon({at(0.47f, 0.78f), at(0.5f, 0.96f), at(0.53f, 0.78f)})};
            break;
        default: break;
    }
    canvas.Fill(Union(parts), White);
}

}  // namespace

void DrawPatterns(ArtSet& art) {
    // Each picture is drawn on a cell of its own first, so nothing spills into a neighbour.
    Canvas motifs(8 * MotifCell, 4 * MotifCell);
    for (int m = 0; m < 32; ++m) {
        // Motif 10 gets column 2 and row 1, and is copied to x 256, y 256.
        const int column = m % 8, row = m / 8;
        Canvas cell(MotifCell, MotifCell);
        // 0.84 of 128 is about 107.5, which keeps some 10 pixels clear on each side of the motif's
        // square.
        Motif(cell, m, {MotifCell * 0.5f, MotifCell * 0.5f}, static_cast<float>(MotifCell) * 0.84f);
        // Row 0 is the top row of the picture; the canvas counts rows from the bottom.
        motifs.Draw(cell, column * MotifCell, (3 - row) * MotifCell);
    }
    art.Add("motifs", MotifTexture, std::move(motifs), {0.5f, 0.5f}, UiPixelsPerUnit);

    art.props = Canvas(4 * PropCell, 4 * PropCell);
    // Prop 6, the seaweed, gets column 2 and row 1, and is copied to x 512, y 512.
    for (int p = 0; p < 16; ++p) {
        const int column = p % 4, row = p / 4;
        Canvas cell(PropCell, PropCell);
        Prop(cell, p, 0.0f, 0.0f);
        art.props.Draw(cell, column * PropCell, (3 - row) * PropCell);
    }
}

}  // namespace Brimwell::ArtBaker
