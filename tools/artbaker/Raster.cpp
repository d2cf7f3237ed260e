/*
 * Builds art as nested distance closures and rasterises them pixel by pixel into RGBA bytes. A
 * shape factory captures its parameters in a function and pairs it with a box; combinators wrap
 * those functions in new ones, so no pixel is computed until a canvas method samples the result.
 * Fill, Glow and FillMask turn a distance or mask value into coverage and pass it to Blend, so
 * call order is layer order. Alpha copies the coverage out as a mask that the mask filters can
 * alter and FillMask or MultiplyAlpha can take back. ToBytes comes last: it undoes the
 * premultiplication and bleeds colour outwards with Dilate.
 */
#include "tools/artbaker/Raster.h"

#include <stdexcept>

namespace Brimwell::ArtBaker {

namespace {

// A NaN comes out as 0: comparisons with NaN are false, so std::max returns its first argument.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::invalid_argument("not a hexadecimal digit");
}

// Needs at least one point, because the first one seeds the box. Seeding with zeros instead would
// pull the origin into every result.
Box BoundsOf(const std::vector<P>& points) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const P& p : points) b = b.Union({p.x, p.y, p.x, p.y});
    return b;
}

float SegmentDistance(P p, P a, P b) {
    const P pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    // h is how far along a-b the nearest point lies, clamped so that points beyond an end measure
    // to that end. With a (0,0), b (10,0) and p (13,4), 130/100 clamps to 1 and the distance is 5.
    // A zero-length segment takes h = 0 and acts as a single point.
    const float h = len2 > 0.0f ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h);
}

// Stops must be non-empty and in ascending order, since the first stop at or beyond t ends the
// search. Two stops at the same position make a hard step: t exactly there gives the earlier
// colour, anything above it blends from the later one.
Rgba Interpolate(const std::vector<std::pair<float, Rgba>>& stops, float t) {
    if (t <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            const float u = span > 0.0f ? (t - stops[i - 1].first) / span : 1.0f;
            return Mix(stops[i - 1].second, stops[i].second, u);
        }
    }
    return stops.back().second;
}

}  // namespace

Rgba Hex(const char* text) {
    const std::string s(text);
    // The length is checked before any digit is read, so the fixed offsets below stay within the
    // string.
    if (s.size() != 7 && s.size() != 9) throw std::invalid_argument("colour text " + s);
    // Two digits make one channel, so "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    // Offsets start at 1 to pass over the '#'.
    auto byte = [&](std::size_t at) { return static_cast<float>(HexDigit(s[at]) * 16 + HexDigit(s[at + 1])) / 255.0f; };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
// t is not clamped, so values outside 0..1 extrapolate past the two colours. Alpha is mixed like
// the other channels.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white target carries c's own alpha, so mixing changes the colour and leaves the opacity
// alone.
Rgba Lighter(Rgba c, float t) { return Mix(c, {1.0f, 1.0f, 1.0f, c.a}, t); }
Rgba Darker(Rgba c, float t) { return Mix(c, {0.0f, 0.0f, 0.0f, c.a}, t); }

Shape Circle(P centre, float radius) {
    return {[=](P p) { return Length(p - centre) - radius; }, {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}};
}

Shape Ellipse(P centre, float rx, float ry) {
    // Scaling by the smaller radius turns the unit-circle value back into approximate pixels. With
    // radii 10 and 5, a point 12 to the right of the centre gives (1.2 - 1) * 5 = 1, though it is
    // 2 pixels from the edge. Both radii must be above zero.
    const float k = std::min(rx, ry);
    return {[=](P p) {
                const P q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
                return (Length(q) - 1.0f) * k;
            },
            {centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry}};
}

Shape RoundRect(Box box, float radius) { return RoundRect(box, radius, radius); }

Shape RoundRect(Box box, float bottomRadius, float topRadius) {
    const P centre{(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f};
    const P half{(box.x1 - box.x0) * 0.5f, (box.y1 - box.y0) * 0.5f};
    return {[=](P p) {
                const P d = p - centre;
                // y points up, so the half above the centre uses the top radius. Each radius
                // should be no more than half the shorter side, so that the corner arcs fit.
                const float r = d.y > 0.0f ? topRadius : bottomRadius;
                // q is measured from the centre of the corner arc. For a 20 x 10 box with radius
                // 3, the box's sharp corner gives q = (3, 3), and 4.24 - 3 = 1.24 puts it outside
                // the rounded shape.
                const P q{std::fabs(d.x) - half.x + r, std::fabs(d.y) - half.y + r};
                const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                return std::min(std::max(q.x, q.y), 0.0f) + Length(outside) - r;
            },
            box};
}

Shape Polygon(std::vector<P> points) {
    // The bounds must be taken before points is moved into the closure, which leaves the parameter
    // without reliable contents.
    const Box bounds = BoundsOf(points);
    return {[points = std::move(points)](P p) {
                // d holds a squared distance throughout the loop, so only one square root is
                // needed at the end.
                float d = Dot(p - points[0], p - points[0]);
                float sign = 1.0f;
                const std::size_t n = points.size();
                // j trails i by one and starts at the last point, which includes the closing edge
                // without repeating the first point in the list.
                for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const P e = points[j] - points[i];
                    const P w = p - points[i];
                    const float len2 = Dot(e, e);
                    const P b = w - e * (len2 > 0.0f ? Clamp01(Dot(w, e) / len2) : 0.0f);
                    d = std::min(d, Dot(b, b));
                    const bool c1 = p.y >= points[i].y, c2 = p.y < points[j].y, c3 = e.x * w.y > e.y * w.x;
                    // Each edge that crosses the horizontal line through p on one side of it flips
                    // the sign, so an odd number of crossings means inside. Pairing >= with <
                    // counts a vertex shared by two edges once. The two mirrored cases handle
                    // rising and falling edges, which is why winding does not matter.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                }
                return sign * std::sqrt(d);
            },
            bounds};
}

Shape RoundPolygon(std::vector<P> points, float radius) { return Grow(Grow(Polygon(std::move(points)), -radius), radius); }

Shape Segment(P a, P b, float width) {
    const float h = width * 0.5f;
    return {[=](P p) { return SegmentDistance(p, a, b) - h; },
            Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.Grow(h)};
}

// A single point has no segment to measure, so the distance stays huge and nothing is painted. An
// empty list is not allowed, because the bounds need a first point.
Shape Polyline(std::vector<P> points, float width) {
    const float h = width * 0.5f;
    const Box bounds = BoundsOf(points).Grow(h);
    return {[points = std::move(points), h](P p) {
                float d = 1e9f;
                for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
                return d - h;
            },
            bounds};
}

// Angles are in radians and `to` should not be less than `from`. For an arc that passes through
// angle 0, let `to` exceed 2 * Pi instead of wrapping it.
Shape Arc(P centre, float radius, float from, float to, float width) {
    const float h = width * 0.5f;
    const float span = to - from;
    const P a = centre + P{std::cos(from), std::sin(from)} * radius;
    const P b = centre + P{std::cos(to), std::sin(to)} * radius;
    return {[=](P p) {
                const P d = p - centre;
                // The angle is made relative to the start and wrapped into 0..2 * Pi, so one
                // comparison with span decides. For an arc from 1.5 * Pi to 2.5 * Pi, a point at
                // angle 0 becomes 0.5 * Pi, which is within the span of Pi.
                float angle = std::atan2(d.y, d.x) - from;
                while (angle < 0.0f) angle += 2.0f * Pi;
                while (angle >= 2.0f * Pi) angle -= 2.0f * Pi;
                if (angle <= span) return std::fabs(Length(d) - radius) - h;
                // Outside the sweep the nearest part is one of the two end points, which gives the
                // stroke its round caps.
                return std::min(Length(p - a), Length(p - b)) - h;
            },
            Box{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}.Grow(h)};
}

Shape Star(P centre, int points, float outer, float inner, float rotation) {
    std::vector<P> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Adding half of Pi puts the first outer corner straight up when rotation is 0. Corners
        // alternate outer and inner, so a five-pointed star has ten corners 36 degrees apart.
        const float angle = rotation + Pi * 0.5f + static_cast<float>(i) * Pi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back(centre + P{std::cos(angle), std::sin(angle)} * r);
    }
    return Polygon(std::move(corners));
}

Shape Ring(P centre, float radius, float width) { return Outline(Circle(centre, radius), width); }

Shape Union(Shape a, Shape b) {
    const Box bounds = a.bounds.Union(b.bounds);
    return {[a = std::move(a), b = std::move(b)](P p) { return std::min(a(p), b(p)); }, bounds};
}

// Needs at least one shape. Each step wraps the previous result, so a sample passes through a
// chain of calls as long as the list.
Shape Union(std::vector<Shape> shapes) {
    Shape result = shapes[0];
    for (std::size_t i = 1; i < shapes.size(); ++i) result = Union(result, shapes[i]);
    return result;
}

Shape Intersect(Shape a, Shape b) {
    // Shapes whose boxes do not overlap give an inverted box here, with x0 above x1 or y0 above
    // y1.
    const Box bounds{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0), std::min(a.bounds.x1, b.bounds.x1),
                     std::min(a.bounds.y1, b.bounds.y1)};
    return {[a = std::move(a), b = std::move(b)](P p) { return std::max(a(p), b(p)); }, bounds};
}

Shape Subtract(Shape a, Shape b) {
    // Removing b can only take area away from a, so a's box still holds the result.
    const Box bounds = a.bounds;
    return {[a = std::move(a), b = std::move(b)](P p) { return std::max(a(p), -b(p)); }, bounds};
}

Shape Grow(Shape a, float by) {
    // Shrinking keeps the old box, which is larger than needed but still encloses the shape.
    const Box bounds = a.bounds.Grow(std::max(by, 0.0f));
    return {[a = std::move(a), by](P p) { return a(p) - by; }, bounds};
}

Shape Move(Shape a, P by) {
    const Box bounds{a.bounds.x0 + by.x, a.bounds.y0 + by.y, a.bounds.x1 + by.x, a.bounds.y1 + by.y};
    // The sample point moves the opposite way: asking about p in the moved shape is asking about p
    // - by in the original.
    return {[a = std::move(a), by](P p) { return a(p - by); }, bounds};
}

// Taking the absolute distance makes the edge itself the middle of the band. A circle of radius 10
// outlined with width 4 covers radii 8 to 12.
Shape Outline(Shape a, float width) {
    const float h = width * 0.5f;
    const Box bounds = a.bounds.Grow(h);
    return {[a = std::move(a), h](P p) { return std::fabs(a(p)) - h; }, bounds};
}

Paint Solid(Rgba c) {
    return [c](P) { return c; };
}

Paint Linear(P a, P b, std::vector<std::pair<float, Rgba>> stops) {
    const P ab = b - a;
    // The lower limit avoids dividing by zero when a and b coincide; t is then 0 everywhere.
    // Otherwise only the part along a-b counts: with a (0,0) and b (10,0), the point (4,7) gives
    // 40/100 = 0.4.
    const float len2 = std::max(Dot(ab, ab), 1e-6f);
    return [=](P p) { return Interpolate(stops, Dot(p - a, ab) / len2); };
}

// t is 0 at the centre and 1 at radius, which must be above zero.
Paint Radial(P centre, float radius, std::vector<std::pair<float, Rgba>> stops) {
    return [=](P p) { return Interpolate(stops, Length(p - centre) / radius); };
}

// Widening width first makes the whole product size_t arithmetic, so it does not overflow int. All
// zeros is transparent black.
Canvas::Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Source-over compositing: the straight colour is premultiplied here and what lies below keeps the
// remaining share. Red at half coverage over opaque white gives (1, 0.5, 0.5, 1). Coordinates are
// not checked, so callers must stay inside the canvas.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    const float a = Clamp01(c.a * coverage);
    if (a <= 0.0f) return;
    float* d = At(x, y);
    const float keep = 1.0f - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity, float soft) {
    // The edge ramp reaches soft / 2 beyond the shape, so this margin leaves spare room. The upper
    // limits below are exclusive, hence their + 1, and clamping to the canvas keeps Blend in
    // range.
    const Box b = shape.bounds.Grow(soft + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0))), y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)) + 1), y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Coverage is 0.5 on the edge and reaches 0 or 1 at soft / 2 on either side. With soft
            // 4, a point 1 pixel outside gets 0.5 - 0.25 = 0.25. Two shapes filled separately
            // along a shared edge cover 0.75 there, not 1, so join them with Union first if no
            // seam may show.
            const float coverage = Clamp01(0.5f - shape(p) / soft);
            if (coverage > 0.0f) Blend(x, y, paint(p), coverage * opacity);
        }
    }
}

void Canvas::Glow(const Shape& shape, Rgba colour, float radius) {
    const Box b = shape.bounds.Grow(radius + 1.0f);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0))), y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)) + 1), y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = shape(P{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Inside the shape the negative distance becomes 0, so t is 1 and the light is at full
            // strength. radius must be above zero.
            const float t = Clamp01(1.0f - std::max(d, 0.0f) / radius);
            const float falloff = t * t * (3.0f - 2.0f * t);
            // Squaring the smooth curve makes the light drop faster: halfway out, t and falloff
            // are both 0.5 and the coverage is 0.25.
            if (falloff > 0.0f) Blend(x, y, colour, falloff * falloff);
        }
    }
}

void Canvas::FillMask(const std::vector<float>& mask, const Paint& paint, float opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float m = mask[static_cast<std::size_t>(y) * width_ + x];
            if (m > 0.0f) Blend(x, y, paint(P{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), m * opacity);
        }
    }
}

void Canvas::Draw(const Canvas& source, int ox, int oy, float opacity) {
    for (int y = 0; y < source.height_; ++y) {
        const int ty = y + oy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < source.width_; ++x) {
            const int tx = x + ox;
            if (tx < 0 || tx >= width_) continue;
            const float* s = source.At(x, y);
            // The source is already premultiplied, so its colour is scaled by opacity alone below;
            // multiplying by alpha again would darken soft edges. opacity should stay within 0..1,
            // because it is not clamped and keep would go negative above that.
            const float a = s[3] * opacity;
            if (a <= 0.0f) continue;
            float* d = At(tx, ty);
            const float keep = 1.0f - a;
            d[0] = s[0] * opacity + d[0] * keep;
            d[1] = s[1] * opacity + d[1] * keep;
            d[2] = s[2] * opacity + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

// Walks the whole canvas, not just the shape's box, because pixels outside the shape are the ones
// to clear. Clipping twice with the same shape thins its edge: 0.5 becomes 0.25.
void Canvas::Clip(const Shape& shape) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            float* d = At(x, y);
            if (d[3] <= 0.0f) continue;
            const float k = Clamp01(0.5f - shape(P{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
            for (int c = 0; c < 4; ++c) d[c] *= k;
        }
    }
}

// Colour is scaled along with alpha to keep the pixels premultiplied. The loop runs over the
// mask's length, so the mask must not be larger than the canvas.
void Canvas::MultiplyAlpha(const std::vector<float>& mask) {
    for (std::size_t i = 0; i < mask.size(); ++i)
        for (int c = 0; c < 4; ++c) pixels_[i * 4 + c] *= Clamp01(mask[i]);
}

std::vector<float> Canvas::Alpha() const {
    std::vector<float> out(static_cast<std::size_t>(width_) * height_);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = pixels_[i * 4 + 3];
    return out;
}

std::vector<std::uint8_t> Canvas::ToBytes() const {
    std::vector<std::uint8_t> out(pixels_.size());
    auto quantise = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        const std::uint8_t alpha = quantise(a);
        // Alpha below about 0.002 rounds to 0. Skipping it also avoids dividing by zero, and the
        // texel is left for Dilate to colour.
        if (alpha == 0) continue;
        for (int c = 0; c < 3; ++c) out[i + c] = quantise(pixels_[i + c] / a);
        out[i + 3] = alpha;
    }
    // Runs after every painted texel is written, since those are its colour sources. Texels more
    // than eight steps from paint keep colour 0.
    Dilate(out, width_, height_, 8);
    return out;
}

void Dilate(std::vector<std::uint8_t>& rgba, int width, int height, int passes) {
    // A texel counts as a colour source once it is painted or has taken a colour in an earlier pass.
    std::vector<std::uint8_t> known(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] != 0 ? 1 : 0;
    for (int pass = 0; pass < passes; ++pass) {
        // New colours wait in these lists until the scan ends. Writing them at once would let a
        // texel feed its neighbours in the same pass, so colour would smear along the scan
        // direction instead of growing by one ring.
        std::vector<std::size_t> filled;
        std::vector<std::uint8_t> colours;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
                        if (!known[n]) continue;
                        for (int c = 0; c < 3; ++c) sum[c] += rgba[n * 4 + c];
                        ++count;
                    }
                }
                if (count == 0) continue;
                filled.push_back(i);
                // Adding half the count rounds to the nearest value: 255 and 0 give (255 + 1) / 2
                // = 128.
                for (int c = 0; c < 3; ++c) colours.push_back(static_cast<std::uint8_t>((sum[c] + count / 2) / count));
            }
        }
        // Nothing left to fill means that every texel has a colour or that the image has no
        // painted texel at all.
        if (filled.empty()) break;
        for (std::size_t k = 0; k < filled.size(); ++k) {
            for (int c = 0; c < 3; ++c) rgba[filled[k] * 4 + c] = colours[k * 3 + c];
            known[filled[k]] = 1;
        }
    }
}

std::vector<float> DilateMask(const std::vector<float>& mask, int width, int height, float radius) {
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    // The extra half pixel matches the soft rim of the disc, so the square of offsets holds every
    // tap with a weight above zero.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // For radius 1.5, direct neighbours weigh 1, diagonal ones about 0.59 and those two
            // pixels away 0. From radius 0.5 upwards the centre weighs 1, so no mask value is
            // lowered.
            const float w = Clamp01(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            if (w > 0.0f) taps.push_back({dx, dy, w});
        }
    std::vector<float> out(mask.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                const int nx = x + t.dx, ny = y + t.dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                best = std::max(best, mask[static_cast<std::size_t>(ny) * width + nx] * t.weight);
            }
            out[static_cast<std::size_t>(y) * width + x] = best;
        }
    return out;
}

// Two rounds of a box average, rows then columns, give a tent-like falloff: with radius 1, a lone
// 1 in a row spreads to 1/9, 2/9, 3/9, 2/9, 1/9 along it. Rows write to b and columns back to a,
// because a pass in place would read values it had already blurred.
std::vector<float> BlurMask(const std::vector<float>& mask, int width, int height, int radius) {
    std::vector<float> a = mask, b(mask.size());
    // The divisor stays the full window width even at the border, so pixels beyond the canvas
    // count as 0 and the mask fades there.
    const float n = static_cast<float>(2 * radius + 1);
    for (int round = 0; round < 2; ++round) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float s = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    const int nx = x + k;
                    if (nx >= 0 && nx < width) s += a[static_cast<std::size_t>(y) * width + nx];
                }
                b[static_cast<std::size_t>(y) * width + x] = s / n;
            }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float s = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    const int ny = y + k;
                    if (ny >= 0 && ny < height) s += b[static_cast<std::size_t>(ny) * width + x];
                }
                a[static_cast<std::size_t>(y) * width + x] = s / n;
            }
    }
    return a;
}

std::vector<float> ShiftMask(const std::vector<float>& mask, int width, int height, int dx, int dy) {
    std::vector<float> out(mask.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Looks back to where each pixel came from, so positive offsets move the mask right
            // and up. Pixels with no source inside the canvas stay 0, and whatever leaves the
            // canvas is dropped.
            const int sx = x - dx, sy = y - dy;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            out[static_cast<std::size_t>(y) * width + x] = mask[static_cast<std::size_t>(sy) * width + sx];
        }
    return out;
}

}  // namespace Brimwell::ArtBaker
