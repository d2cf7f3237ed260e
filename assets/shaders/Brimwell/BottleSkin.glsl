// The procedural bottle skin. Every pass paints every pixel of its target with blending off, in
// premultiplied colour: transparent (all zero) where it paints nothing.
//
// Frame. A target pixel is _Canvas.z canvas pixels; the covered area is _Canvas.xy canvas pixels. The
// bottle stands centred in it, its bottom edge _Canvas.w above the area's bottom; p is measured from
// the bottom centre of the bottle, in sprite pixels. The bottle is the plain glass's frame: 172 px wide
// (a tube of half width 86, bottom corners of radius 56), _Geo.x high, the liquid column of the liquid
// renderer inside it (124 px wide, floor 15 px up, bottom radius 40, top at _Geo.y).
//
// Passes. 0 (back) paints what lies behind the liquid: the glass body with its gradient, darker side,
// frost, iridescence, fill pattern and dust, the inner and outer glow, and the wall band. 1 (front)
// paints what lies over it: a thin tint of the glass (so the liquid reads as inside), the pattern and
// dust faintly, front frost, the wall band with its ink outline and bevel, the shine, the rim, the
// collar, the base and the ornaments; it is opaque on the wall band and see-through over the column.
// 2 (preview) is back, the _Liquid entries stacked from the floor (one 100 px slot each, in order)
// and front, composited here.
//
// Styles.
//   Fill: Motifs, a brick grid of motifs (size, spacing, seed turns each); Dots, a staggered grid of
//     discs; Stripes, diagonal bands; Marble, veins of noise in colour 1 over clouds of colour 2 (spacing
//     is the vein scale); Galaxy, nebula clouds of both colours with specks (size is the cloud scale);
//     Bubbles, rings with a gleam at random spots; Waves, sine lines; MotifBands, rows of motifs between
//     thin lines.
//   Wall: Flat, colour A; Gradient, A at the top to B at the bottom; Metal, polished bands of A and B
//     across the band with a bright line; Stripes, diagonal stripes of A and B (period _WallOpt.y);
//     Rainbow, hues running up the bottle; Neon, a hot core of A with an outer glow (_WallOpt.zw) and an
//     inner glow (_GlowColor.w). Bevel lights the outer half and shades the inner half of the band.
//   Rim: Pill, a rounded lip; Thick, a taller flat-topped lip with a highlight; Beads, a row of beads
//     (hues when _RimOpt.x); Crown, a lip with five points of height _Rim.w and gems on the points when
//     _RimOpt.y; Double, two stacked lips; Scallop, a lip with a scalloped lower edge. Metal rims take
//     polished shading.
//   Collar (its bottom _Collar.y + _Collar.z below the top, _Collar.z high): Band, with an accent line;
//     Studs, a band of colour A with studs of the accent; Rope, a twist of A and B; Double, two thin bands.
//   Base: Cup, a cup of height _Base.y holding the bottom; Stand, a foot under the bottle with a ring at
//     height _Base.y.
//   Ornaments: the atlas cell of the motif, tinted, with an ink outline (Outline px), a gloss on the
//     upper half and a drop shadow; a negative size draws the motif flipped left to right.

uniform vec4 _Canvas;
uniform vec4 _Geo;
uniform vec4 _Ink;
uniform sampler2D _Motifs;
uniform vec4 _GlassTop;
uniform vec4 _GlassBottom;
uniform vec4 _GlassOpt;
uniform vec4 _Fill;
uniform vec4 _FillColor;
uniform vec4 _FillColor2;
uniform vec4 _WallA;
uniform vec4 _WallB;
uniform vec4 _WallOpt;
uniform vec4 _GlowColor;
uniform vec4 _Shine;
uniform vec4 _ShineColor;
uniform vec4 _Rim;
uniform vec4 _RimTop;
uniform vec4 _RimMid;
uniform vec4 _RimBottom;
uniform vec4 _RimInk;
uniform vec4 _RimOpt;
uniform vec4 _RimGem;
uniform vec4 _Collar;
uniform vec4 _CollarA;
uniform vec4 _CollarB;
uniform vec4 _CollarC;
uniform vec4 _Base;
uniform vec4 _BaseA;
uniform vec4 _BaseB;
uniform vec4 _Orn[8];
uniform vec4 _OrnB[8];
uniform vec4 _OrnColor[8];
uniform float _OrnCount;
uniform vec4 _Liquid[4];

const float HalfWidth = 86.0;
const float BottomRadius = 56.0;
const float ColumnHalf = 62.0;
const float ColumnFloor = 15.0;
const float ColumnRadius = 40.0;
const float Slot = 100.0;

float aa;  // one target pixel in sprite pixels

// ---- helpers

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);
}

float Fbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * Noise(p);
        p = p * 2.03 + vec2(17.1, 9.7);
        a *= 0.5;
    }
    return v;
}

vec3 Hue(float h) { return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0); }

// Coverage of the inside of a signed distance (negative inside), antialiased over one target pixel.
float Fill(float d) { return clamp(0.5 - d / aa, 0.0, 1.0); }

// A vertical tube [-hw, hw] x [y0, y1] whose bottom corners are rounded by r.
float Tube(vec2 p, float hw, float y0, float y1, float r) {
    vec2 q = p - vec2(0.0, (y0 + y1) * 0.5);
    vec2 b = vec2(hw, (y1 - y0) * 0.5);
    float rr = q.y < 0.0 ? r : 0.0;
    vec2 d = abs(q) - b + rr;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - rr;
}

float Box(vec2 p, vec2 c, vec2 b, float r) {
    vec2 d = abs(p - c) - b + r;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
}

float Circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }

// Premultiplied "over".
vec4 Over(vec4 under, vec3 rgb, float a) { return vec4(rgb * a + under.rgb * (1.0 - a), a + under.a * (1.0 - a)); }

// Polished metal: bands of light and dark of the two colours along t (0..1).
vec3 Metal(vec3 light, vec3 dark, float t) {
    float band = 0.5 + 0.5 * cos(t * 6.2831 * 1.5 + 0.6);
    vec3 c = mix(dark, light, band);
    c += vec3(0.45) * smoothstep(0.06, 0.0, abs(t - 0.28));
    return min(c, vec3(1.0));
}

// The motif atlas: 8 columns by 4 rows, row 0 at the top. l is 0..1 over the cell, y up.
float MotifAlpha(float motif, vec2 l) {
    if (l.x < 0.0 || l.y < 0.0 || l.x > 1.0 || l.y > 1.0) return 0.0;
    float m = floor(motif + 0.5);
    float col = mod(m, 8.0);
    float row = floor(m / 8.0);
    vec2 uv = vec2((col + clamp(l.x, 0.02, 0.98)) / 8.0, 1.0 - (row + 1.0 - clamp(l.y, 0.02, 0.98)) / 4.0);
    return textureLod(_Motifs, uv, 0.0).a;
}

// ---- the bottle's parts

float Height() { return _Geo.x; }
float Body(vec2 p) { return Tube(p, HalfWidth, 0.0, Height() - 8.0, BottomRadius); }
float Column(vec2 p) { return Tube(p, ColumnHalf, ColumnFloor, _Geo.y, ColumnRadius); }

vec3 GlassColor(vec2 p) {
    float t = clamp(p.y / Height(), 0.0, 1.0);
    vec3 c = mix(_GlassBottom.rgb, _GlassTop.rgb, t);
    float side = smoothstep(-0.3, 1.0, p.x / HalfWidth);
    c *= mix(1.0, _GlassOpt.x, side) * (1.0 - 0.08 * side);
    if (_GlassOpt.z > 0.0) c = mix(c, Hue(p.x * 0.004 + p.y * 0.0025 + 0.55), _GlassOpt.z * 0.45);
    if (_GlassOpt.y > 0.0) c = mix(c, vec3(1.0), _GlassOpt.y * 0.35);
    return c;
}

// The pattern inside the glass: (colour, alpha).
vec4 Pattern(vec2 p) {
    float kind = floor(_Fill.x + 0.5);
    float size = _Fill.y;
    float spacing = max(_Fill.z, 1.0);
    float alpha = _Fill.w;
    float seed = _FillColor2.w;
    vec3 c1 = _FillColor.rgb;
    vec3 c2 = _FillColor2.rgb;
    if (kind < 0.5) return vec4(0.0);
    if (kind < 1.5 || kind > 7.5) {  // Motifs, MotifBands
        vec2 q = p;
        if (kind > 7.5) {
            float band = floor(q.y / (spacing * 2.0));
            float inBand = mod(q.y, spacing * 2.0);
            float line = smoothstep(1.6, 0.6, abs(inBand - spacing * 1.5 - size * 0.5 - 3.0)) + smoothstep(1.6, 0.6, abs(inBand - spacing * 1.5 + size * 0.5 + 3.0));
            float row = abs(inBand - spacing * 1.5);
            vec2 cell = vec2(floor((q.x + band * spacing * 0.5) / spacing), band);
            vec2 local = vec2(mod(q.x + band * spacing * 0.5, spacing) - spacing * 0.5, inBand - spacing * 1.5);
            float a = row < size ? MotifAlpha(_FillColor.w, local / size + 0.5) : 0.0;
            return vec4(c1, alpha * max(a, line * 0.8));
        }
        float row = floor(q.y / spacing);
        float shift = mod(row, 2.0) * 0.5 * spacing;
        vec2 cell = vec2(floor((q.x + shift) / spacing), row);
        vec2 local = vec2(mod(q.x + shift, spacing), mod(q.y, spacing)) - spacing * 0.5;
        float turn = (Hash(cell + seed) - 0.5) * 1.2;
        local = mat2(cos(turn), -sin(turn), sin(turn), cos(turn)) * local;
        return vec4(c1, alpha * MotifAlpha(_FillColor.w, local / size + 0.5));
    }
    if (kind < 2.5) {  // Dots
        float row = floor(p.y / spacing);
        float shift = mod(row, 2.0) * 0.5 * spacing;
        vec2 local = vec2(mod(p.x + shift, spacing), mod(p.y, spacing)) - spacing * 0.5;
        return vec4(c1, alpha * Fill(length(local) - size * 0.5));
    }
    if (kind < 3.5) {  // Stripes
        float s = mod(p.x + p.y * 0.8, spacing);
        return vec4(c1, alpha * Fill(abs(s - spacing * 0.5) - size * 0.5));
    }
    if (kind < 4.5) {  // Marble
        vec2 q = p / spacing;
        float n = Fbm(q * 0.6 + seed * 3.1);
        float vein = abs(sin((q.x * 0.9 + q.y * 0.5 + n * 5.0) * 1.7));
        float v = smoothstep(0.12, 0.0, vein);
        float cloud = smoothstep(0.45, 0.75, Fbm(q * 0.35 + seed * 7.3 + 5.0));
        vec3 c = mix(c2, c1, v);
        return vec4(c, alpha * max(v, cloud * 0.55));
    }
    if (kind < 5.5) {  // Galaxy
        vec2 q = p / max(size, 1.0);
        float n1 = smoothstep(0.4, 0.8, Fbm(q + seed * 1.7));
        float n2 = smoothstep(0.45, 0.85, Fbm(q * 1.3 + seed * 4.1 + 3.0));
        vec3 c = mix(c1, c2, n2 / max(n1 + n2, 0.001));
        vec2 cell = floor(p / 7.0);
        float star = step(0.93, Hash(cell + seed)) * Fill(length(mod(p, 7.0) - 3.5) - 1.0);
        float a = max(max(n1, n2) * 0.8, star);
        return vec4(mix(c, vec3(1.0), star), alpha * a);
    }
    if (kind < 6.5) {  // Bubbles
        vec2 cell = floor(p / spacing);
        float h = Hash(cell + seed);
        vec2 centre = (cell + 0.25 + 0.5 * vec2(h, Hash(cell + 7.1 + seed))) * spacing;
        float r = size * (0.3 + 0.35 * Hash(cell + 3.3));
        float d = length(p - centre);
        float ring = Fill(abs(d - r) - 1.4);
        float gleam = Fill(length(p - centre - vec2(-0.4, 0.4) * r) - r * 0.22);
        float a = h > 0.25 ? max(ring, gleam) : 0.0;
        return vec4(c1, alpha * a);
    }
    // Waves
    float y = p.y + sin(p.x * 6.2831 / (spacing * 2.2)) * size * 0.45;
    float s = mod(y, spacing);
    return vec4(c1, alpha * Fill(abs(s - spacing * 0.5) - 1.6));
}

float Dust(vec2 p) {
    if (_GlassOpt.w <= 0.0) return 0.0;
    vec2 cell = floor(p / 6.0);
    float h = Hash(cell + 13.7);
    if (h > _GlassOpt.w) return 0.0;
    vec2 c = (cell + 0.2 + 0.6 * vec2(Hash(cell + 1.3), Hash(cell + 2.9))) * 6.0;
    return Fill(length(p - c) - 0.6 - 0.8 * Hash(cell + 5.1)) * 0.85;
}

// The wall band's colour at p, with t = 0 at the outer edge and 1 at the inner edge.
vec3 WallColor(vec2 p, float t) {
    float style = floor(_WallA.w + 0.5);
    vec3 a = _WallA.rgb;
    vec3 b = _WallB.rgb;
    float up = clamp(p.y / Height(), 0.0, 1.0);
    vec3 c = a;
    if (style > 0.5 && style < 1.5) c = mix(b, a, up);
    else if (style < 2.5 && style > 1.5) c = Metal(a, b, t * 0.85 + 0.3 * smoothstep(-60.0, 60.0, p.x));
    else if (style < 3.5 && style > 2.5) c = mod(p.y - p.x * 0.6, _WallOpt.y) < _WallOpt.y * 0.5 ? a : b;
    else if (style < 4.5 && style > 3.5) c = Hue(up * 1.1 + p.x * 0.001);
    else if (style > 4.5) c = mix(a, vec3(1.0), 0.65 * smoothstep(0.5, 0.0, abs(t - 0.5)));
    float bevel = _WallOpt.x;
    c *= 1.0 + bevel * 0.35 * (0.5 - t) * (p.x < 0.0 ? 1.2 : 0.8);
    return clamp(c, 0.0, 1.0);
}

bool IsNeon() { return floor(_WallA.w + 0.5) > 4.5; }

// ---- the back

vec4 Back(vec2 p) {
    vec4 acc = vec4(0.0);
    float body = Body(p);
    float width = _Geo.z;
    float strength = _GlassTop.a;
    // The outer glow.
    if (_WallOpt.w > 0.0 && body > 0.0) {
        float g = _WallOpt.w * exp(-body * body / max(_WallOpt.z * _WallOpt.z * 0.5, 1.0));
        acc = Over(acc, _GlowColor.rgb, g);
    }
    float inside = Fill(body);
    if (inside <= 0.0) return acc;
    // Glass, pattern and dust.
    float glassA = clamp(0.1 + 0.13 * strength + _GlassOpt.y * 0.3, 0.0, 0.85);
    vec4 glass = vec4(0.0);
    glass = Over(glass, GlassColor(p), glassA);
    if (_GlassOpt.y > 0.0) glass = Over(glass, vec3(1.0), _GlassOpt.y * 0.25 * Noise(p * 0.5));
    vec4 pat = Pattern(p);
    glass = Over(glass, pat.rgb, pat.a * Fill(body + width));
    glass = Over(glass, _FillColor.rgb, Dust(p));
    // The inner glow along the inside of the wall.
    if (_GlowColor.w > 0.0) {
        float d = -body - width;
        glass = Over(glass, _GlowColor.rgb, _GlowColor.w * 0.7 * exp(-max(d, 0.0) / 10.0) * Fill(body + width));
    }
    // The far side of the wall band.
    float band = Fill(body) * (1.0 - Fill(body + width));
    glass = Over(glass, WallColor(p, clamp(-body / max(width, 1.0), 0.0, 1.0)) * 0.8, band);
    return Over(acc, glass.rgb / max(glass.a, 0.0001), glass.a * inside);
}

// ---- the front

vec4 Rim(vec2 p) {
    float style = floor(_Rim.x + 0.5);
    bool metal = _Rim.y > 0.5;
    float top = Height();
    float d;
    float ink = 2.0;
    if (style < 0.5) d = Box(p, vec2(0.0, top - 10.0), vec2(92.0, 10.0), 9.0);
    else if (style < 1.5) d = Box(p, vec2(0.0, top - 12.0), vec2(96.0, 13.0), 4.0);
    else if (style < 2.5) {
        d = Box(p, vec2(0.0, top - 8.0), vec2(88.0, 6.0), 5.0);
        for (int i = 0; i < 7; ++i) d = min(d, Circle(p, vec2(-78.0 + 26.0 * float(i), top - 9.0), 11.0));
    } else if (style < 3.5) {
        d = Box(p, vec2(0.0, top - 9.0), vec2(92.0, 9.0), 5.0);
        for (int i = 0; i < 5; ++i) {
            float x = -72.0 + 36.0 * float(i);
            float hgt = _Rim.w * (i == 2 ? 1.2 : 1.0);
            vec2 q = p - vec2(x, top - 2.0);
            float tri = max(abs(q.x) * hgt / 16.0 + q.y - hgt, -q.y);
            d = min(d, tri * 0.8);
        }
    } else if (style < 4.5) {
        d = min(Box(p, vec2(0.0, top - 17.0), vec2(90.0, 5.5), 5.0), Box(p, vec2(0.0, top - 5.0), vec2(94.0, 5.5), 5.0));
    } else {
        d = Box(p, vec2(0.0, top - 7.0), vec2(92.0, 7.0), 6.0);
        for (int i = 0; i < 7; ++i) d = min(d, Circle(p, vec2(-78.0 + 26.0 * float(i), top - 14.0), 10.0));
    }
    float cover = Fill(d - ink);
    if (cover <= 0.0) return vec4(0.0);
    float t = clamp((p.y - (top - 24.0)) / (24.0 + max(_Rim.w, 0.0) * (style > 2.5 && style < 3.5 ? 1.0 : 0.0)), 0.0, 1.0);
    vec3 c = t > 0.5 ? mix(_RimMid.rgb, _RimTop.rgb, (t - 0.5) * 2.0) : mix(_RimBottom.rgb, _RimMid.rgb, t * 2.0);
    if (metal) c = Metal(_RimTop.rgb, _RimBottom.rgb, 1.0 - t);
    if (style > 1.5 && style < 2.5) {
        float i = floor((p.x + 91.0) / 26.0);
        vec2 centre = vec2(-78.0 + 26.0 * i, top - 9.0);
        if (_RimOpt.x > 0.5) c = mix(Hue(i / 7.0), vec3(1.0), 0.15);
        c = mix(c, vec3(1.0), 0.7 * Fill(Circle(p, centre + vec2(-4.0, 4.0), 3.0)));
    }
    if (style > 0.5 && style < 1.5) c = mix(c, vec3(1.0), 0.45 * smoothstep(2.0, 0.0, abs(p.y - (top - 5.0))));
    if (style > 2.5 && style < 3.5 && _RimOpt.y > 0.5) {
        for (int i = 0; i < 5; ++i) {
            float x = -72.0 + 36.0 * float(i);
            float hgt = _Rim.w * (i == 2 ? 1.2 : 1.0);
            vec2 centre = vec2(x, top - 2.0 + hgt * 0.55);
            float g = Fill(Circle(p, centre, 5.5));
            float gi = Fill(Circle(p, centre, 7.5));
            c = mix(c, _RimInk.rgb, gi * (1.0 - g));
            c = mix(c, mix(_RimGem.rgb, vec3(1.0), 0.6 * Fill(Circle(p, centre + vec2(-1.8, 1.8), 1.8))), g);
        }
    }
    c = mix(_RimInk.rgb, c, Fill(d));
    return vec4(c, cover);
}

vec4 Collar(vec2 p) {
    float style = floor(_Collar.x + 0.5);
    if (style < 0.5) return vec4(0.0);
    float y1 = Height() - _Collar.y;
    float y0 = y1 - _Collar.z;
    float mid = (y0 + y1) * 0.5;
    float h = _Collar.z * 0.5;
    bool metal = _Collar.w > 0.5;
    float d = Box(p, vec2(0.0, mid), vec2(HalfWidth + 3.0, h), 3.0);
    if (style > 3.5) d = min(Box(p, vec2(0.0, mid + h * 0.55), vec2(HalfWidth + 3.0, h * 0.42), 2.5), Box(p, vec2(0.0, mid - h * 0.55), vec2(HalfWidth + 3.0, h * 0.42), 2.5));
    float cover = Fill(d - 2.0);
    if (cover <= 0.0) return vec4(0.0);
    float t = clamp((p.y - y0) / max(_Collar.z, 1.0), 0.0, 1.0);
    vec3 c = metal ? Metal(_CollarA.rgb, _CollarB.rgb, 1.0 - t) : mix(_CollarB.rgb, _CollarA.rgb, t);
    if (style < 1.5) c = mix(c, _CollarC.rgb, smoothstep(2.0, 1.0, abs(p.y - mid)) * (metal ? 0.0 : 1.0));
    else if (style < 2.5) {
        float x = mod(p.x + 7.0, 14.0) - 7.0;
        float stud = Fill(length(vec2(x, p.y - mid)) - h * 0.55);
        c = mix(c, mix(_CollarC.rgb, vec3(1.0), 0.5 * Fill(length(vec2(x + 1.5, p.y - mid - 1.5)) - 1.5)), stud);
    } else if (style < 3.5) {
        float s = mod(p.x + (p.y - mid) * 1.2, 10.0);
        c = mix(_CollarA.rgb, _CollarB.rgb, smoothstep(4.0, 6.0, s) * smoothstep(10.0, 8.0, s));
        c *= 1.0 - 0.25 * abs(p.y - mid) / h;
    }
    c = mix(_Ink.rgb, c, Fill(d));
    return vec4(c, cover);
}

vec4 Base(vec2 p) {
    float style = floor(_Base.x + 0.5);
    if (style < 0.5) return vec4(0.0);
    float height = _Base.y;
    bool metal = _Base.z > 0.5;
    float d;
    if (style < 1.5) d = Tube(p, HalfWidth + 5.0, -8.0, height, BottomRadius + 6.0);
    else {
        vec2 q = p - vec2(0.0, -12.0);
        float foot = max(abs(q.x) - (98.0 - q.y * 1.2), abs(q.y - 4.0) - 6.0);
        d = min(foot, Box(p, vec2(0.0, height - 6.0), vec2(HalfWidth + 4.0, 6.0), 3.0));
        d = min(d, Box(p, vec2(0.0, -3.0), vec2(60.0, 5.0), 2.0));
    }
    float cover = Fill(d - 2.0);
    if (cover <= 0.0) return vec4(0.0);
    float t = clamp((p.y + 14.0) / (height + 14.0), 0.0, 1.0);
    vec3 c = metal ? Metal(_BaseA.rgb, _BaseB.rgb, 1.0 - t + p.x * 0.002) : mix(_BaseB.rgb, _BaseA.rgb, t);
    if (style < 1.5) c = mix(c, vec3(1.0), 0.35 * smoothstep(2.5, 0.0, abs(p.y - height + 4.0)));
    c = mix(_Ink.rgb, c, Fill(d));
    return vec4(c, cover);
}

vec4 Ornaments(vec2 p) {
    vec4 acc = vec4(0.0);
    int count = int(_OrnCount + 0.5);
    for (int i = 0; i < 8; ++i) {
        if (i >= count) break;
        vec4 o = _Orn[i];
        float size = abs(o.w);
        if (size < 0.5) continue;
        float outline = _OrnB[i].y;
        vec2 q = p - o.yz;
        if (abs(q.x) > size + outline + 6.0 || abs(q.y) > size + outline + 6.0) continue;
        // A mirrored copy is drawn in a flipped frame, light and shadow included, so it is the exact
        // left-to-right image of its original.
        bool flip = o.w < 0.0;
        if (flip) q.x = -q.x;
        float r = flip ? -_OrnB[i].x : _OrnB[i].x;
        mat2 turn = mat2(cos(r), sin(r), -sin(r), cos(r));
        vec2 toLocal = vec2(1.0);
        vec2 l = (turn * q) * toLocal / size + 0.5;
        float a = MotifAlpha(o.x, l);
        // The ink outline: the motif dilated by Outline pixels.
        float ring = a;
        if (outline > 0.0) {
            for (int k = 0; k < 8; ++k) {
                float ang = float(k) * 0.785398;
                vec2 off = vec2(cos(ang), sin(ang)) * outline;
                ring = max(ring, MotifAlpha(o.x, (turn * (q + off)) * toLocal / size + 0.5));
            }
        }
        float shadow = _OrnB[i].w * 0.35 * MotifAlpha(o.x, (turn * (q + vec2(-2.5, 3.5))) * toLocal / size + 0.5);
        acc = Over(acc, vec3(0.0), shadow * (1.0 - ring));
        acc = Over(acc, _Ink.rgb, ring);
        vec3 c = mix(_OrnColor[i].rgb, _Ink.rgb, _OrnColor[i].w);
        float gloss = _OrnB[i].z * smoothstep(0.35, 0.95, (turn * q).y / size + 0.5) * 0.35;
        c = mix(c, vec3(1.0), gloss);
        acc = Over(acc, c, a);
    }
    return acc;
}

vec4 Front(vec2 p) {
    vec4 acc = vec4(0.0);
    float body = Body(p);
    float width = _Geo.z;
    float inside = Fill(body);
    acc = Over(acc, vec3(0.0), 0.0);
    if (inside > 0.0) {
        float strength = _GlassTop.a;
        vec4 glass = vec4(0.0);
        float interior = Fill(body + width);
        glass = Over(glass, GlassColor(p), clamp(0.04 * strength + _GlassOpt.z * 0.1, 0.0, 0.4) * interior);
        vec4 pat = Pattern(p);
        glass = Over(glass, pat.rgb, pat.a * 0.35 * interior);
        glass = Over(glass, _FillColor.rgb, Dust(p) * 0.5);
        if (_Shine.w > 0.0) glass = Over(glass, mix(GlassColor(p), vec3(1.0), 0.6), _Shine.w * (0.45 + 0.15 * Noise(p * 0.4)) * interior);
        if (_GlowColor.w > 0.0) glass = Over(glass, _GlowColor.rgb, _GlowColor.w * 0.35 * exp(-max(-body - width, 0.0) / 8.0) * interior);
        // The shine: two streaks, the lit edge and a gleam.
        vec3 shine = _ShineColor.rgb;
        float top = _Geo.y - 10.0;
        float along = smoothstep(24.0, 50.0, p.y) * smoothstep(top, top - 30.0, p.y);
        glass = Over(glass, shine, _Shine.x * 0.4 * along * smoothstep(5.0, 1.5, abs(p.x + 48.0)));
        glass = Over(glass, shine, _Shine.x * 0.28 * along * smoothstep(2.5, 0.8, abs(p.x + 36.0)));
        glass = Over(glass, shine, _Shine.y * 0.3 * along * smoothstep(3.0, 0.5, abs(body + width + 2.5)) * step(0.0, -p.x));
        glass = Over(glass, shine, _Shine.z * 0.7 * Fill(Circle(p, vec2(-46.0, Height() * 0.8), 5.0) ));
        glass = Over(glass, shine, _Shine.z * 0.35 * smoothstep(14.0, 4.0, length(p - vec2(-46.0, Height() * 0.8))));
        // The wall band with its ink.
        float bandOuter = Fill(body);
        float band = bandOuter * (1.0 - Fill(body + width));
        glass = Over(glass, WallColor(p, clamp(-body / max(width, 1.0), 0.0, 1.0)), band);
        float inkWidth = _Ink.w;
        if (inkWidth > 0.0) {
            glass = Over(glass, _Ink.rgb, bandOuter * (1.0 - Fill(body + inkWidth)));
            glass = Over(glass, _Ink.rgb, 0.8 * Fill(abs(body + width) - inkWidth * 0.35));
        }
        acc = Over(acc, glass.rgb / max(glass.a, 0.0001), glass.a * inside);
    }
    if (IsNeon() && body > 0.0) {
        // The neon's light lies over everything near the wall.
        acc = Over(acc, _GlowColor.rgb, _WallOpt.w * 0.4 * exp(-body * body / max(_WallOpt.z * _WallOpt.z * 0.3, 1.0)));
    }
    vec4 b = Base(p);
    acc = Over(acc, b.rgb, b.a);
    vec4 c = Collar(p);
    acc = Over(acc, c.rgb, c.a);
    vec4 r = Rim(p);
    acc = Over(acc, r.rgb, r.a);
    vec4 o = Ornaments(p);
    acc = vec4(o.rgb + acc.rgb * (1.0 - o.a), o.a + acc.a * (1.0 - o.a));
    return acc;
}

// ---- the preview's liquids

vec4 Liquids(vec2 p) {
    vec4 acc = vec4(0.0);
    if (Column(p) > 0.0) return acc;
    float level = ColumnFloor;
    for (int j = 0; j < 4; ++j) {
        if (_Liquid[j].w < 0.5) continue;
        float top = min(level + Slot, _Geo.y);
        if (p.y >= level - 0.5 && p.y < top + 0.5) {
            float t = (p.y - level) / Slot;
            vec3 c = _Liquid[j].rgb * (0.82 + 0.18 * t);
            c *= 1.0 - 0.18 * smoothstep(20.0, ColumnHalf, abs(p.x));
            c = mix(c, vec3(1.0), 0.3 * smoothstep(3.0, 0.0, abs(p.y - top + 3.0)));
            float cover = Fill(Column(p)) * clamp(top + 0.5 - p.y, 0.0, 1.0) * clamp(p.y - level + 0.5 + (j == 0 ? 100.0 : 0.0), 0.0, 1.0);
            acc = Over(acc, c, cover);
        }
        level = top;
    }
    return acc;
}

vec4 Paint(vec2 p, int pass) {
    if (pass == 0) return Back(p);
    if (pass == 1) return Front(p);
    vec4 acc = Back(p);
    vec4 l = Liquids(p);
    acc = vec4(l.rgb + acc.rgb * (1.0 - l.a), l.a + acc.a * (1.0 - l.a));
    vec4 f = Front(p);
    return vec4(f.rgb + acc.rgb * (1.0 - f.a), f.a + acc.a * (1.0 - f.a));
}

// frag: the target pixel (gl_FragCoord.xy, which only the fragment stage may name).
vec2 BottlePoint(vec2 frag) {
    aa = max(_Canvas.z, 0.0001);
    vec2 q = frag * _Canvas.z;
    return vec2(q.x - _Canvas.x * 0.5, q.y - _Canvas.w);
}

// The output is premultiplied colour, as the engine keeps every render target: transparent texels
// are zero and filtering and mip levels never pull a dark fringe in from them.
vec4 Finish(vec2 p, int pass) {
    vec4 c = Paint(p, pass);
    c.a = clamp(c.a, 0.0, 1.0);
    if (c.a < 0.5 / 255.0) return vec4(0.0);
    return vec4(min(c.rgb, vec3(c.a)), c.a);
}

#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = Finish(BottlePoint(gl_FragCoord.xy), 0); }

#pass 1
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = Finish(BottlePoint(gl_FragCoord.xy), 1); }

#pass 2
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() { fragColor = Finish(BottlePoint(gl_FragCoord.xy), 2); }
