// The procedural background. Pass 0 paints one whole design into a render target from the look's
// properties (blending off: every pixel written, alpha 1). Pass 1 stamps the immediate-mode particle
// quads of a thumbnail: the motif atlas times the vertex colour, blended over pass 0 without touching
// the target's alpha, so a thumbnail never gets see-through holes.
//
// Coordinates. A target pixel (px, py) is the design point _View.xy + (px, py) * _View.zw / _Target.xy
// on the 1080 x 2400 design canvas, y up from the bottom. Everything below is in design units unless
// it says otherwise; hashes are integer hashes of design-space cells, so a look is the same picture at
// every target size and on every device. Colours are used as written (gamma space).
//
// How each feature is drawn, in painting order:
// - Sky: four stops by the distance from the top edge: _SkyTop at 0, _SkyMid at _SkyStops.x, _SkyLow
//   at _SkyStops.y, _SkyBottom at the bottom edge; linear between stops.
// - Stars (_Stars = cell, chance, size, brightness): one candidate per square cell; a cell whose hash
//   is below the chance holds a round star of diameter 0.4..1 x size at a hashed place, with a soft
//   rim and a faint cross glint on the larger ones, in _StarsColor x brightness. Stars live above
//   _StarsBand.x and fade in over the _StarsBand.y units above it.
// - Noise band (_Noise = kind, scale, strength, seed; _NoiseBand = centre y, half height, waviness):
//   the band's centre line waves by `waviness` units across the canvas; its mask falls off smoothly to
//   0 at the half height. Kind 1 is clouds (soft fractal puffs, lit on top), kind 2 an aurora (tall
//   curtains streaked upward, bright at their lower hem), kind 3 a nebula (ridged fractal veils).
//   Colour runs from _NoiseA to _NoiseB with a second noise field; `strength` is the peak opacity.
// - Rays (_Rays = count, strength, sharpness, reach) fan out from _RaysOrigin: count beams around the
//   origin, each cos^sharpness across, fading with distance over `reach`; added in _RaysColor.
// - Glows (_Glow, _Glow2 = x, y, radius, alpha): a gaussian disc mixed toward its colour.
// - Body (_Body = x, y, radius, kind). Sun: a disc brightening to its centre, with a halo in
//   _BodyColor2 out to radius x _BodyExtra.x at peak _BodyExtra.y. Moon: a disc with soft maria,
//   cut by a second disc shifted up and to the right by 1.6 x cut x radius (_BodyExtra.w), with a halo
//   of 3 radii at _BodyExtra.y. Planet: a banded disc lit from the upper left, and an elliptical ring
//   of radius _BodyExtra.x and width _BodyExtra.y (both in radii) squashed to _BodyExtra.z and tilted,
//   whose back half is hidden behind the disc. Rainbow: an arc of radius `radius` and width
//   _BodyExtra.z running red (outside) to violet (inside), at opacity _BodyColor.a, fading out below
//   its centre's height.
// - Bokeh: up to _BokehCount soft discs (x, y, radius, alpha) in _BokehColor, each with a brighter
//   rim; a pixel outside every circle is left exactly as it was.
// - Pattern (_Pattern = cell width, cell height, jitter, size): one motif per cell, moved up to
//   `jitter` by a hash, turned by up to +-_PatternLook.z degrees, the motif picked by hash among the
//   first _PatternLook.w of _PatternMotifs; opacity runs from _PatternLook.x at the top to .y at the
//   bottom; tinted _PatternColor.rgb; the hash seed is _PatternColor.w.
// - Sprinkle (_Sprinkle = cell, chance, size, opacity; _SprinkleBand = from y, to y, size jitter,
//   motif count): as the pattern, but only cells whose hash is below the chance hold a motif, of
//   size x (1 - jitter x hash), freely turned, inside the band (fading over 120 units at its ends);
//   seed _SprinkleColor.w.
// - Skyline layers j = 0 .. _LayerCount - 1, back to front. The profile row _Layer[j].x is sampled
//   at its texel centre, at u = x / 1080 x repeat + offset (the row repeats across). A profile value
//   h is a height in fractions of 800 units, scaled by _Layer[j].z / 800: the silhouette's edge is
//   BaseY + h x Height.
//   Mode 0 stands on the ground: filled below the edge. Mode 1 hangs: BaseY is measured down from the
//   top edge and the silhouette is filled above 2400 - BaseY - h x Height. Mode 2 floats: an island
//   with a low crown up to BaseY + 0.15 h x Height and a mirrored rock underside tapering down to
//   BaseY - 0.6 h^2 x Height, only where h is above 0.01.
//   Colour: _LayerTop.rgb at the edge to _LayerLow.rgb `depth` (_LayerLow.w) units into the shape,
//   then mixed toward the sky colour behind it by `haze` (_LayerTop.w).
//   Terraces (_LayerWin.z spacing, .w strength): contour bands that follow the edge every `spacing`
//   units, each darker at its foot and lit at its lip.
//   Windows (_LayerOpt.z density, _LayerWin.y highest): a 30 x 42 unit grid that moves with the
//   layer; a cell more than 26 units below the edge, above BaseY + 12 and below BaseY + windowsTop is
//   lit when its hash is below the density, as a small rectangle in _WindowColor.
//   Rim (_LayerOpt.w): a light line about 7 units deep along the edge in _RimColor at that strength.
//   Props (_LayerProp = A + 1, B + 1, spacing, height; _LayerPropOpt = chance, variation, sink, seed;
//   standing layers only): one slot every `spacing` units of the layer's own x; a slot whose hash is
//   below the chance holds prop A, or B (when given) for half of them by a second hash, of height
//   height x (1 +- variation), standing on the silhouette at the slot's centre, sunk by `sink` units.
//   The prop is cell A - 1 of the 4 x 4 props atlas (row 0 at the top), square, its silhouette (the
//   texture's alpha) filled in the layer's colour at that height.
// - Floor (_Floor = kind, p1, p2, p3). Waves (1): a back wave whose crest wanders about p1 and a front
//   wave about p2, amplitude p3; back water _FloorA over what lies behind (at its alpha), front water
//   _FloorB fading to _FloorC at the bottom edge, and a thin crest line on both in _FloorLine. Grid
//   (2): below the horizon p1, ground running _FloorA at the horizon to _FloorB/_FloorC at the
//   bottom, with a perspective grid of lines in _FloorLine converging at (540, p1) and a glow along
//   the horizon. Lake (3): below p1 the scene is painted again at the point mirrored about p1, with a
//   slight ripple, mixed toward _FloorA by its alpha, with faint horizontal glints in _FloorLine.
// - Vignette (_Vignette = edge, bottom, top) in target space: the sides, the bottom and the top darken
//   toward _VignetteColor by the three strengths.
#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() {
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
#fragment
uniform vec4 _View;
uniform vec4 _Target;
uniform sampler2D _Motifs;
uniform sampler2D _Profiles;
uniform sampler2D _Props;
uniform vec4 _SkyTop;
uniform vec4 _SkyMid;
uniform vec4 _SkyLow;
uniform vec4 _SkyBottom;
uniform vec4 _SkyStops;
uniform vec4 _Stars;
uniform vec4 _StarsColor;
uniform vec4 _StarsBand;
uniform vec4 _Noise;
uniform vec4 _NoiseA;
uniform vec4 _NoiseB;
uniform vec4 _NoiseBand;
uniform vec4 _Rays;
uniform vec4 _RaysOrigin;
uniform vec4 _RaysColor;
uniform vec4 _Glow;
uniform vec4 _GlowColor;
uniform vec4 _Glow2;
uniform vec4 _Glow2Color;
uniform vec4 _Body;
uniform vec4 _BodyColor;
uniform vec4 _BodyColor2;
uniform vec4 _BodyExtra;
uniform vec4 _Bokeh[12];
uniform float _BokehCount;
uniform vec4 _BokehColor;
uniform vec4 _Pattern;
uniform vec4 _PatternMotifs;
uniform vec4 _PatternLook;
uniform vec4 _PatternColor;
uniform vec4 _Sprinkle;
uniform vec4 _SprinkleMotifs;
uniform vec4 _SprinkleBand;
uniform vec4 _SprinkleColor;
uniform vec4 _Layer[4];
uniform vec4 _LayerTop[4];
uniform vec4 _LayerLow[4];
uniform vec4 _LayerOpt[4];
uniform float _LayerCount;
uniform vec4 _WindowColor;
uniform vec4 _RimColor;
uniform vec4 _LayerWin[4];
uniform vec4 _LayerProp[4];
uniform vec4 _LayerPropOpt[4];
uniform vec4 _Floor;
uniform vec4 _FloorA;
uniform vec4 _FloorB;
uniform vec4 _FloorC;
uniform vec4 _FloorLine;
uniform vec4 _Vignette;
uniform vec4 _VignetteColor;
out vec4 fragColor;

// Design units per target pixel: edges are smoothed over about one pixel whatever the target size.
float unitsPerPixel;

uint Mix(uint x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A value in [0, 1) for an integer cell, a seed and a channel.
float Hash(ivec2 cell, float seed, uint channel) {
    uint h = Mix(uint(cell.x) * 0x9e3779b9u ^ Mix(uint(cell.y) + 0x85ebca6bu));
    h = Mix(h ^ uint(int(seed)) * 0x27d4eb2du ^ channel * 0x165667b1u);
    return float(h >> 8) / 16777216.0;
}

float ValueNoise(vec2 p, float seed) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 s = f * f * (3.0 - 2.0 * f);
    ivec2 c = ivec2(i);
    float a = Hash(c, seed, 7u);
    float b = Hash(c + ivec2(1, 0), seed, 7u);
    float d = Hash(c + ivec2(0, 1), seed, 7u);
    float e = Hash(c + ivec2(1, 1), seed, 7u);
    return mix(mix(a, b, s.x), mix(d, e, s.x), s.y);
}

float Fractal(vec2 p, float seed) {
    float sum = 0.0;
    float amplitude = 0.5;
    for (int i = 0; i < 5; ++i) {
        sum += amplitude * ValueNoise(p, seed + float(i) * 13.0);
        p = p * 2.03 + vec2(17.1, 9.3);
        amplitude *= 0.5;
    }
    return sum / 0.96875;
}

vec3 Over(vec3 below, vec3 colour, float alpha) {
    return mix(below, colour, clamp(alpha, 0.0, 1.0));
}

float Edge(float distance) {
    // 1 inside (distance < 0), 0 outside, over about one pixel.
    return 1.0 - smoothstep(-unitsPerPixel, unitsPerPixel, distance);
}

vec3 Sky(float y) {
    float t = clamp((2400.0 - y) / 2400.0, 0.0, 1.0);
    float mid = max(_SkyStops.x, 0.0001);
    float low = max(_SkyStops.y, mid + 0.0001);
    if (t < mid) return mix(_SkyTop.rgb, _SkyMid.rgb, t / mid);
    if (t < low) return mix(_SkyMid.rgb, _SkyLow.rgb, (t - mid) / (low - mid));
    return mix(_SkyLow.rgb, _SkyBottom.rgb, (t - low) / max(1.0 - low, 0.0001));
}

vec3 Stars(vec3 col, vec2 p) {
    float cell = _Stars.x;
    if (cell <= 0.0 || _Stars.y <= 0.0) return col;
    float fade = smoothstep(_StarsBand.x, _StarsBand.x + max(_StarsBand.y, 1.0), p.y);
    if (fade <= 0.0) return col;
    ivec2 c = ivec2(floor(p / cell));
    float light = 0.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 k = c + ivec2(dx, dy);
            if (Hash(k, 11.0, 1u) >= _Stars.y) continue;
            vec2 centre = (vec2(k) + vec2(0.15 + 0.7 * Hash(k, 11.0, 2u), 0.15 + 0.7 * Hash(k, 11.0, 3u))) * cell;
            float size = _Stars.z * (0.4 + 0.6 * Hash(k, 11.0, 4u));
            float r = max(size * 0.5, unitsPerPixel * 0.7);
            vec2 d = p - centre;
            float dist = length(d);
            float core = 1.0 - smoothstep(r * 0.35, r, dist);
            float glint = 0.0;
            if (size > _Stars.z * 0.8) {
                glint = (1.0 - smoothstep(0.0, r * 0.25, min(abs(d.x), abs(d.y)))) * (1.0 - smoothstep(r, r * 3.0, dist)) * 0.5;
            }
            light = max(light, max(core, glint) * (0.55 + 0.45 * Hash(k, 11.0, 5u)));
        }
    }
    return col + _StarsColor.rgb * light * _Stars.w * fade;
}

vec3 NoiseBand(vec3 col, vec2 p) {
    int kind = int(_Noise.x + 0.5);
    if (kind <= 0 || _Noise.z <= 0.0) return col;
    float scale = max(_Noise.y, 1.0);
    float seed = _Noise.w;
    float centre = _NoiseBand.x + _NoiseBand.z * (0.6 * sin(p.x * 0.0041 + seed) + 0.4 * sin(p.x * 0.0097 + seed * 1.7));
    float half_ = max(_NoiseBand.y, 1.0);
    float off = (p.y - centre) / half_;
    float mask = 1.0 - smoothstep(0.0, 1.0, abs(off));
    if (mask <= 0.0) return col;
    vec2 q = p / scale;
    float n;
    float tone = Fractal(q * 0.7 + vec2(31.0, 5.0), seed + 101.0);
    if (kind == 1) {
        // Clouds: puffs with a lit top and a darker underside.
        n = smoothstep(0.36, 0.66, Fractal(q * vec2(1.0, 1.8), seed));
        float lit = smoothstep(0.34, 0.7, Fractal((q + vec2(0.0, 0.06)) * vec2(1.0, 1.8), seed));
        tone = clamp(tone * 0.6 + (n - lit) * -0.8 + 0.4, 0.0, 1.0);
    } else if (kind == 2) {
        // Aurora: curtains of vertical streaks, brightest near their lower hem.
        float curtain = Fractal(vec2(q.x * 1.3, seed * 0.1), seed);
        float streaks = ValueNoise(vec2(q.x * 9.0, q.y * 0.4), seed + 3.0);
        float hem = smoothstep(-1.0, -0.2, off) * (1.0 - smoothstep(-0.2, 1.0, off) * 0.7);
        n = smoothstep(0.35, 0.8, curtain) * (0.5 + 0.5 * streaks) * hem * 1.6;
        tone = clamp(off * 0.5 + 0.5, 0.0, 1.0);
    } else {
        // Nebula: ridged veils.
        float f = Fractal(q, seed);
        float ridge = 1.0 - abs(2.0 * f - 1.0);
        n = smoothstep(0.45, 0.95, ridge) * 0.8 + smoothstep(0.55, 0.9, f) * 0.5;
    }
    vec3 tint = mix(_NoiseA.rgb, _NoiseB.rgb, tone);
    return Over(col, tint, clamp(n, 0.0, 1.0) * mask * _Noise.z);
}

vec3 Rays(vec3 col, vec2 p) {
    if (_Rays.x < 1.0 || _Rays.y <= 0.0) return col;
    vec2 d = p - _RaysOrigin.xy;
    float angle = atan(d.x, -d.y);
    float beam = pow(0.5 + 0.5 * cos(angle * _Rays.x), max(_Rays.z, 1.0));
    float reach = max(_Rays.w, 1.0);
    float fall = 1.0 - smoothstep(0.0, reach, length(d));
    return col + _RaysColor.rgb * beam * fall * _Rays.y;
}

vec3 Glow(vec3 col, vec2 p, vec4 glow, vec3 colour) {
    if (glow.z <= 0.0 || glow.w <= 0.0) return col;
    float d = length(p - glow.xy) / glow.z;
    return Over(col, colour, exp(-d * d * 2.2) * glow.w);
}

float Disc(vec2 p, vec2 centre, float r) {
    return Edge(length(p - centre) - r);
}

vec3 Body(vec3 col, vec2 p) {
    int kind = int(_Body.w + 0.5);
    float r = _Body.z;
    if (kind <= 0 || r <= 0.0) return col;
    vec2 c = _Body.xy;
    vec2 d = p - c;
    float dist = length(d);
    if (kind == 1) {
        float haloR = r * max(_BodyExtra.x, 1.0);
        float halo = (1.0 - smoothstep(r, haloR, dist));
        col = Over(col, _BodyColor2.rgb, halo * halo * _BodyExtra.y);
        float disc = Disc(p, c, r);
        vec3 face = mix(_BodyColor.rgb, vec3(1.0), 0.35 * (1.0 - dist / r));
        return Over(col, face, disc);
    }
    if (kind == 2) {
        float halo = 1.0 - smoothstep(r, r * 3.0, dist);
        float cut = _BodyExtra.w;
        vec2 shadow = c + vec2(0.8, 0.6) * 1.6 * cut * r;
        float lit = Disc(p, c, r) * (cut > 0.0 ? 1.0 - Disc(p, shadow, r * 0.98) : 1.0);
        col = Over(col, _BodyColor2.rgb, halo * halo * _BodyExtra.y);
        float maria = smoothstep(0.55, 0.75, Fractal(d / r * 2.2 + 7.0, 5.0)) * 0.18;
        return Over(col, _BodyColor.rgb * (1.0 - maria), lit);
    }
    if (kind == 3) {
        float tilt = _BodyExtra.z;
        float ca = cos(-0.35);
        float sa = sin(-0.35);
        vec2 q = vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
        float squash = max(abs(tilt), 0.05);
        float ringR = r * _BodyExtra.x * 0.5 + r * 0.5;
        float ringW = r * _BodyExtra.y;
        float ringDist = abs(length(vec2(q.x, q.y / squash)) - ringR) - ringW * 0.5;
        float ring = (1.0 - smoothstep(-unitsPerPixel * 2.0, unitsPerPixel * 2.0, ringDist * squash)) * 0.85;
        float band = 0.5 + 0.5 * sin(q.y / r * 9.0 + Fractal(q / r * 3.0, 9.0) * 3.0);
        vec3 face = mix(_BodyColor.rgb * 0.8, _BodyColor.rgb * 1.1, band);
        float light = clamp(dot(normalize(vec2(-0.6, 0.8)), d / r) * 0.5 + 0.6, 0.15, 1.0);
        face *= light;
        float disc = Disc(p, c, r);
        bool back = q.y > 0.0;
        if (back) {
            col = Over(col, _BodyColor2.rgb, ring);
            col = Over(col, face, disc);
        } else {
            col = Over(col, face, disc);
            col = Over(col, _BodyColor2.rgb, ring);
        }
        return col;
    }
    // Rainbow.
    float width = max(_BodyExtra.z, 1.0);
    float inner = r - width * 0.5;
    float t = (dist - inner) / width;
    if (t < 0.0 || t > 1.0) return col;
    vec3 hue = clamp(abs(fract(vec3(0.0, 0.667, 0.333) + (1.0 - t) * 0.8) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    float soft = smoothstep(0.0, 0.12, t) * smoothstep(1.0, 0.88, t);
    float below = smoothstep(c.y - r * 0.5, c.y, p.y);
    return Over(col, hue, soft * below * _BodyColor.a);
}

vec3 Bokeh(vec3 col, vec2 p) {
    int count = int(min(_BokehCount, 12.0) + 0.5);
    for (int i = 0; i < 12; ++i) {
        if (i >= count) break;
        vec4 b = _Bokeh[i];
        if (b.z <= 0.0) continue;
        float d = length(p - b.xy) / b.z;
        if (d >= 1.0) continue;
        float body = 1.0 - smoothstep(0.82, 1.0, d);
        float rim = smoothstep(0.7, 0.92, d) * body;
        col = Over(col, _BokehColor.rgb, (body * 0.75 + rim * 0.6) * b.w);
    }
    return col;
}

// The alpha of motif m at local coordinates l in [0, 1]^2 (0 outside).
float MotifAlpha(float m, vec2 l) {
    if (l.x <= 0.0 || l.y <= 0.0 || l.x >= 1.0 || l.y >= 1.0) return 0.0;
    int motif = int(m + 0.5);
    float column = float(motif % 8);
    float row = float(motif / 8);
    vec2 inset = clamp(l, 0.01, 0.99);
    vec2 uv = vec2((column + inset.x) / 8.0, 1.0 - (row + 1.0) / 4.0 + inset.y / 4.0);
    return texture(_Motifs, uv).a;
}

float PickMotif(vec4 motifs, float count, float h) {
    int i = int(min(floor(h * max(count, 1.0)), 3.0));
    return i == 0 ? motifs.x : i == 1 ? motifs.y : i == 2 ? motifs.z : motifs.w;
}

vec2 Turn(vec2 v, float degrees) {
    float a = radians(degrees);
    float c = cos(a);
    float s = sin(a);
    return vec2(v.x * c + v.y * s, -v.x * s + v.y * c);
}

vec3 Pattern(vec3 col, vec2 p) {
    vec2 cell = _Pattern.xy;
    if (cell.x <= 0.0 || cell.y <= 0.0 || _Pattern.w <= 0.0) return col;
    float opacity = mix(_PatternLook.y, _PatternLook.x, clamp(p.y / 2400.0, 0.0, 1.0));
    if (opacity <= 0.0) return col;
    float seed = _PatternColor.w;
    ivec2 c = ivec2(floor(p / cell));
    float alpha = 0.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 k = c + ivec2(dx, dy);
            vec2 jitter = (vec2(Hash(k, seed, 1u), Hash(k, seed, 2u)) * 2.0 - 1.0) * _Pattern.z;
            vec2 centre = (vec2(k) + 0.5) * cell + jitter;
            float turn = (Hash(k, seed, 3u) * 2.0 - 1.0) * _PatternLook.z;
            float m = PickMotif(_PatternMotifs, _PatternLook.w, Hash(k, seed, 4u));
            vec2 l = Turn(p - centre, turn) / _Pattern.w + 0.5;
            alpha = max(alpha, MotifAlpha(m, l));
        }
    }
    return Over(col, _PatternColor.rgb, alpha * opacity);
}

vec3 Sprinkle(vec3 col, vec2 p) {
    float cell = _Sprinkle.x;
    if (cell <= 0.0 || _Sprinkle.y <= 0.0 || _Sprinkle.w <= 0.0) return col;
    float band = smoothstep(_SprinkleBand.x - 1.0, _SprinkleBand.x + 120.0, p.y) *
                 (1.0 - smoothstep(_SprinkleBand.y - 120.0, _SprinkleBand.y + 1.0, p.y));
    if (band <= 0.0) return col;
    float seed = _SprinkleColor.w;
    ivec2 c = ivec2(floor(p / cell));
    float alpha = 0.0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 k = c + ivec2(dx, dy);
            if (Hash(k, seed, 9u) >= _Sprinkle.y) continue;
            vec2 centre = (vec2(k) + vec2(Hash(k, seed, 1u), Hash(k, seed, 2u))) * cell;
            float size = _Sprinkle.z * (1.0 - _SprinkleBand.z * Hash(k, seed, 5u));
            if (size <= 0.0) continue;
            float m = PickMotif(_SprinkleMotifs, _SprinkleBand.w, Hash(k, seed, 4u));
            vec2 l = Turn(p - centre, Hash(k, seed, 3u) * 360.0) / size + 0.5;
            alpha = max(alpha, MotifAlpha(m, l) * (0.6 + 0.4 * Hash(k, seed, 6u)));
        }
    }
    return Over(col, _SprinkleColor.rgb, alpha * _Sprinkle.w * band);
}

float Profile(float row, float u) {
    return texture(_Profiles, vec2(u, (row + 0.5) / 32.0)).r;
}

// Coverage (0..1) of the props of standing layer j at p; `reach` is the layer's own x.
float Props(int j, vec2 p, float reach, float repeatWidth) {
    vec4 prop = _LayerProp[j];
    if (prop.x < 0.5 || prop.z <= 0.0 || prop.w <= 0.0) return 0.0;
    vec4 opt = _LayerPropOpt[j];
    vec4 layer = _Layer[j];
    float repeat_ = max(_LayerOpt[j].y, 0.0001);
    float slot = floor(reach / prop.z);
    float cover = 0.0;
    for (int k = -2; k <= 2; ++k) {
        float s = slot + float(k);
        ivec2 key = ivec2(int(s), j);
        if (Hash(key, opt.w, 21u) >= opt.x) continue;
        float kind = prop.x;
        if (prop.y > 0.5 && Hash(key, opt.w, 22u) < 0.5) kind = prop.y;
        float height = prop.w * (1.0 + opt.y * (Hash(key, opt.w, 23u) * 2.0 - 1.0));
        float centre = (s + 0.5) * prop.z;
        float ground = layer.y + Profile(layer.x, centre / repeatWidth * repeat_) * layer.z - opt.z;
        vec2 l = vec2((reach - centre) / height + 0.5, (p.y - ground) / height);
        if (l.x <= 0.0 || l.x >= 1.0 || l.y <= 0.0 || l.y >= 1.0) continue;
        int index = int(kind + 0.5) - 1;
        vec2 uv = vec2((float(index % 4) + clamp(l.x, 0.005, 0.995)) / 4.0,
                       1.0 - (float(index / 4) + 1.0) / 4.0 + clamp(l.y, 0.005, 0.995) / 4.0);
        cover = max(cover, texture(_Props, uv).a);
    }
    return cover;
}

vec3 Layers(vec3 col, vec2 p) {
    int count = int(min(_LayerCount, 4.0) + 0.5);
    for (int j = 0; j < 4; ++j) {
        if (j >= count) break;
        vec4 layer = _Layer[j];
        vec4 opt = _LayerOpt[j];
        int mode = int(opt.x + 0.5);
        float repeat_ = max(opt.y, 0.0001);
        float u = p.x / 1080.0 * repeat_ + layer.w;
        float h = Profile(layer.x, u);
        float depth = max(_LayerLow[j].w, 1.0);
        float inside;
        float into;  // units from the edge into the shape
        if (mode == 1) {
            float edge = 2400.0 - layer.y - h * layer.z;
            into = p.y - edge;
            inside = Edge(-into);
        } else if (mode == 2) {
            float top = layer.y + 0.15 * h * layer.z;
            float bottom = layer.y - 0.6 * h * h * layer.z;
            into = top - p.y;
            inside = h > 0.01 ? Edge(-into) * Edge(bottom - p.y) : 0.0;
        } else {
            float edge = layer.y + h * layer.z;
            into = edge - p.y;
            inside = Edge(-into);
        }
        // The layer's own x in design units, so slots and windows move with its offset.
        float reach = u / repeat_ * 1080.0;
        float props = mode == 0 ? Props(j, p, reach, 1080.0) : 0.0;
        float cover = max(inside, props);
        if (cover <= 0.0) continue;
        float g = clamp(into / depth, 0.0, 1.0);
        vec3 c = mix(_LayerTop[j].rgb, _LayerLow[j].rgb, props > inside ? 0.0 : g);
        vec4 win = _LayerWin[j];
        if (win.z > 0.0 && inside > 0.0) {
            float band = max(into, 0.0) / win.z;
            float f = fract(band);
            c *= 1.0 - win.w * 0.6 * smoothstep(0.55, 0.98, f);
            c = mix(c, c * 1.25 + 0.04, win.w * (1.0 - smoothstep(0.0, 0.08, f)) * step(1.0, band));
        }
        if (opt.z > 0.0 && mode != 1 && inside > 0.5) {
            vec2 grid = vec2(30.0, 42.0);
            vec2 w = vec2(reach, p.y - layer.y) / grid;
            ivec2 k = ivec2(floor(w));
            vec2 f = fract(w);
            bool allowed = into > 26.0 && p.y > layer.y + 12.0 && p.y < layer.y + win.y;
            if (allowed && Hash(k, float(j) + 40.0, 31u) < opt.z) {
                float lit = step(0.3, f.x) * step(f.x, 0.7) * step(0.3, f.y) * step(f.y, 0.75);
                c = mix(c, _WindowColor.rgb, lit * (0.7 + 0.3 * Hash(k, float(j) + 40.0, 32u)));
            }
        }
        if (opt.w > 0.0 && mode != 1) {
            float rim = (1.0 - smoothstep(0.0, 7.0 + unitsPerPixel, into)) * inside;
            c = mix(c, _RimColor.rgb, rim * opt.w);
        }
        c = mix(c, Sky(p.y), clamp(_LayerTop[j].w, 0.0, 1.0));
        col = mix(col, c, clamp(cover, 0.0, 1.0));
    }
    return col;
}

vec3 Scene(vec2 p) {
    vec3 col = Sky(p.y);
    col = Stars(col, p);
    col = NoiseBand(col, p);
    col = Rays(col, p);
    col = Glow(col, p, _Glow, _GlowColor.rgb);
    col = Glow(col, p, _Glow2, _Glow2Color.rgb);
    col = Body(col, p);
    col = Bokeh(col, p);
    col = Pattern(col, p);
    col = Sprinkle(col, p);
    col = Layers(col, p);
    return col;
}

float WaveCrest(float x, float base, float amplitude, float phase) {
    return base + amplitude * (22.0 * sin(x * 0.0093 + phase) + 11.0 * sin(x * 0.023 + 1.7 * phase) + 5.0 * sin(x * 0.061 + phase));
}

vec3 Floor(vec3 col, vec2 p) {
    int kind = int(_Floor.x + 0.5);
    if (kind == 1) {
        float back = WaveCrest(p.x, _Floor.y, _Floor.w, 0.4);
        float front = WaveCrest(p.x + 300.0, _Floor.z, _Floor.w, 2.1);
        float inBack = Edge(p.y - back);
        col = Over(col, _FloorA.rgb, inBack * _FloorA.a);
        col = Over(col, _FloorLine.rgb, (1.0 - smoothstep(0.0, 5.0 + unitsPerPixel, abs(p.y - back + 3.0))) * _FloorLine.a);
        float inFront = Edge(p.y - front);
        float down = clamp((front - p.y) / max(front, 1.0), 0.0, 1.0);
        col = Over(col, mix(_FloorB.rgb, _FloorC.rgb, down), inFront);
        col = Over(col, _FloorLine.rgb, (1.0 - smoothstep(0.0, 5.0 + unitsPerPixel, abs(p.y - front + 3.0))) * _FloorLine.a);
    } else if (kind == 2) {
        float horizon = _Floor.y;
        if (p.y < horizon) {
            float depth = clamp((horizon - p.y) / max(horizon, 1.0), 0.0, 1.0);
            vec3 ground = mix(_FloorA.rgb, mix(_FloorB.rgb, _FloorC.rgb, depth), smoothstep(0.0, 0.6, depth));
            float z = 260.0 / max(horizon - p.y, 0.5);  // distance along the floor
            float across = (p.x - 540.0) * z / 260.0;
            float fz = z * 2.0;
            float fa = across * 6.0 / 110.0;
            float rows = 1.0 - smoothstep(0.0, 1.2, (0.5 - abs(fract(fz) - 0.5)) / max(fwidth(fz), 0.0001));
            float columns = 1.0 - smoothstep(0.0, 1.2, (0.5 - abs(fract(fa) - 0.5)) / max(fwidth(fa), 0.0001));
            float line = max(rows, columns) * smoothstep(0.0, 0.08, depth);
            col = Over(ground, _FloorLine.rgb, line * _FloorLine.a);
        }
        float horizonGlow = exp(-abs(p.y - horizon) / 22.0);
        col = Over(col, _FloorLine.rgb, horizonGlow * 0.55 * _FloorLine.a);
    }
    return col;
}

vec3 Vignette(vec3 col, vec2 uv) {
    float side = pow(abs(uv.x * 2.0 - 1.0), 2.6) * _Vignette.x * 0.7;
    float bottom = pow(1.0 - uv.y, 3.2) * _Vignette.y;
    float top = pow(uv.y, 4.0) * _Vignette.z;
    return Over(col, _VignetteColor.rgb, clamp(side + bottom + top, 0.0, 0.92));
}

void main() {
    vec2 target = max(_Target.xy, vec2(1.0));
    vec2 pixel = gl_FragCoord.xy;
    vec2 p = _View.xy + pixel * _View.zw / target;
    unitsPerPixel = max(_View.z / target.x, 0.0001);
    vec3 col;
    if (int(_Floor.x + 0.5) == 3 && p.y < _Floor.y) {
        float below = _Floor.y - p.y;
        float ripple = sin(below * 0.09 + p.x * 0.004) * min(below * 0.02, 6.0);
        vec2 mirrored = vec2(p.x + ripple, _Floor.y + below * 1.05);
        col = mix(Scene(mirrored), _FloorA.rgb, clamp(_FloorA.a, 0.0, 1.0));
        float glint = smoothstep(0.72, 0.95, ValueNoise(vec2(p.x / 90.0, below / 7.0), 77.0)) *
                      (1.0 - smoothstep(0.0, 700.0, below));
        col = Over(col, _FloorLine.rgb, glint * _FloorLine.a);
        col = Over(col, _FloorLine.rgb, (1.0 - smoothstep(0.0, 3.0 + unitsPerPixel, below)) * _FloorLine.a);
    } else {
        col = Scene(p);
    }
    col = Floor(col, p);
    col = Vignette(col, pixel / target);
    fragColor = vec4(clamp(col, 0.0, 1.0), 1.0);
}
#pass 1
#blend alpha-keep-target
#vertex
#include "Brimwell/Parts/TintVertex.glsli"
#fragment
uniform sampler2D _Motifs;
in vec4 v_Color;
in vec2 v_UV;
out vec4 fragColor;
void main() {
    fragColor = texture(_Motifs, v_UV) * v_Color;
}
