#pragma once
// The baker's CPU drawing: shapes as signed distance functions (negative inside, in pixels), paints as
// functions of the position, and a canvas of premultiplied float colour that shapes are composited
// onto with one pixel of anti-aliasing. Coordinates: x to the right, y up, pixel (x, y) covers the
// square [x, x + 1) x [y, y + 1) and is sampled at its centre.
//
// Everything here is plain arithmetic on floats in a fixed order with no threads, so the same calls
// give the same bytes on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brimwell::ArtBaker {

struct P {
    float x = 0.0f;
    float y = 0.0f;
    P operator+(P o) const { return {x + o.x, y + o.y}; }
    P operator-(P o) const { return {x - o.x, y - o.y}; }
    P operator*(float s) const { return {x * s, y * s}; }
};
inline float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float Length(P a) { return std::sqrt(Dot(a, a)); }
inline P Rotate(P a, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {a.x * c - a.y * s, a.x * s + a.y * c};
}
constexpr float Pi = 3.14159265358979f;

// Straight (not premultiplied) colour, 0..1.
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};
// "#RRGGBB" or "#RRGGBBAA".
Rgba Hex(const char* text);
Rgba WithAlpha(Rgba c, float a);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float t);  // towards white
Rgba Darker(Rgba c, float t);   // towards black

struct Box {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    Box Grow(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    Box Union(const Box& o) const { return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)}; }
};

struct Shape {
    std::function<float(P)> distance;
    Box bounds;  // where the distance can be negative
    float operator()(P p) const { return distance(p); }
};

Shape Circle(P centre, float radius);
Shape Ellipse(P centre, float rx, float ry);
// A rectangle with rounded corners: radii of the bottom and top corners apart.
Shape RoundRect(Box box, float radius);
Shape RoundRect(Box box, float bottomRadius, float topRadius);
Shape Polygon(std::vector<P> points);  // any simple polygon, either winding
Shape RoundPolygon(std::vector<P> points, float radius);  // the polygon shrunk then rounded back
Shape Segment(P a, P b, float width);  // a stroke with round caps
Shape Polyline(std::vector<P> points, float width);
Shape Arc(P centre, float radius, float fromRadians, float toRadians, float width);  // counter-clockwise
Shape Star(P centre, int points, float outer, float inner, float rotation = 0.0f);
Shape Ring(P centre, float radius, float width);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape a, float by);  // negative shrinks
Shape Move(Shape a, P by);
Shape Outline(Shape a, float width);  // a band of `width` centred on the edge

using Paint = std::function<Rgba(P)>;
Paint Solid(Rgba c);
// Colour stops along the line from a to b (t 0 at a, 1 at b), clamped beyond.
Paint Linear(P a, P b, std::vector<std::pair<float, Rgba>> stops);
Paint Radial(P centre, float radius, std::vector<std::pair<float, Rgba>> stops);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Paints the shape over what is there; `soft` widens the anti-aliased edge (pixels, >= 1).
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f, float soft = 1.0f);
    void Fill(const Shape& shape, Rgba colour, float opacity = 1.0f, float soft = 1.0f) {
        Fill(shape, Solid(colour), opacity, soft);
    }
    // A soft light that fades from the shape's edge outwards over `radius` pixels (and fills inside).
    void Glow(const Shape& shape, Rgba colour, float radius);
    // Paints `paint` wherever `mask` (0..1 per pixel, same size as the canvas) is set.
    void FillMask(const std::vector<float>& mask, const Paint& paint, float opacity = 1.0f);
    // Composites another canvas over this one with its lower-left corner at (x, y).
    void Draw(const Canvas& source, int x, int y, float opacity = 1.0f);
    // Keeps only what lies inside the shape (anti-aliased).
    void Clip(const Shape& shape);
    // Multiplies every alpha by the mask value (0..1, same size).
    void MultiplyAlpha(const std::vector<float>& mask);

    // Straight-alpha RGBA8, bottom row first; transparent texels take the colour of the nearest
    // painted texels so filtering never pulls in black.
    std::vector<std::uint8_t> ToBytes() const;
    // Premultiplied channel access.
    const float* At(int x, int y) const { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    float* At(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    std::vector<float> Alpha() const;

private:
    void Blend(int x, int y, Rgba c, float coverage);
    int width_ = 0;
    int height_ = 0;
    std::vector<float> pixels_;
};

// Colour bleeding into transparent texels: each fully transparent texel takes the average colour of
// its painted neighbours, repeated outwards `passes` times; alpha stays 0.
void Dilate(std::vector<std::uint8_t>& rgba, int width, int height, int passes);

// A disc-shaped maximum filter on a coverage mask (radius in pixels, may be fractional).
std::vector<float> DilateMask(const std::vector<float>& mask, int width, int height, float radius);
std::vector<float> BlurMask(const std::vector<float>& mask, int width, int height, int radius);
std::vector<float> ShiftMask(const std::vector<float>& mask, int width, int height, int dx, int dy);

}  // namespace Brimwell::ArtBaker
